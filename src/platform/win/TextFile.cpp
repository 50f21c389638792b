/*
 * Reads, writes, decodes and stamps files. Reading runs from readFileBytes through encodingOf,
 * which picks a decoder by the first bytes, to text; writing runs from encodeTextFile, which picks
 * GBK or UTF-8, to writeFileParts, where a temporary file is filled, flushed and moved over the
 * target. A missing file gives an empty optional when reading or stamping, while other failures
 * become a FileError that names the target path, never the temporary one.
 */
#include "platform/win/TextFile.h"


#include "platform/win/Handles.h"
#include "platform/win/SystemError.h"

namespace {
constexpr UINT gbkCodePage = 936;
constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view utf16Bom = "\xFF\xFE";

// Converts in two passes: the first only measures, the second fills a string of that size.
// Characters the code page lacks are replaced without an error, which is why fitsGbk has to
// compare.
std::string narrow(UINT codePage, std::wstring_view text) {
    // The Windows call treats a length of zero as an error, so empty text is answered here; widen
    // does the same.
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring widen(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), out.data(), n);
    return out;
}

bool isMissing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }
}  // namespace

std::string toGbk(std::wstring_view text) { return narrow(gbkCodePage, text); }
std::wstring fromGbk(std::string_view bytes) { return widen(gbkCodePage, bytes); }
// Goes to GBK and back, and compares: an emoji comes back as question marks, so it does not fit.
bool fitsGbk(std::wstring_view text) { return fromGbk(toGbk(text)) == text; }

TextFileEncoding encodingOf(std::string_view bytes) {
    // A file shorter than the mark is no special case: substr gives what there is, and that does
    // not equal the mark.
    if (bytes.substr(0, utf8Bom.size()) == utf8Bom) return utf8Encoding();
    if (bytes.substr(0, utf16Bom.size()) == utf16Bom) return {utf16Bom, wideLines()};
    return {{},
            {fromGbk, [](std::wstring_view text) {
                 // An empty optional tells the caller that this line would lose characters in GBK,
                 // instead of writing the replacements.
                 return fitsGbk(text) ? std::optional<std::string>(toGbk(text)) : std::nullopt;
             }}};
}

TextFileEncoding utf8Encoding() {
    return {utf8Bom,
            {[](std::string_view bytes) { return widen(CP_UTF8, bytes); },
             [](std::wstring_view text) { return std::optional<std::string>(narrow(CP_UTF8, text)); }}};
}

std::wstring decodeTextFile(std::string_view bytes) {
    const TextFileEncoding encoding = encodingOf(bytes);
    // The mark is cut off before decoding, or it would show up as a character at the start of the
    // text.
    return encoding.lines.decode(bytes.substr(encoding.mark.size()));
}

std::string encodeTextFile(std::wstring_view text) {
    if (fitsGbk(text)) return toGbk(text);
    return std::string(utf8Bom) + narrow(CP_UTF8, text);
}

std::optional<FileStamp> fileStamp(const std::wstring& path) {
    // Asking for attributes only lets the stamp be taken even while another program has the file
    // open without sharing it for reading.
    FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD code = GetLastError();
        if (isMissing(code)) return std::nullopt;
        throw cannotReadError(path, code);
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) throw cannotReadError(path, GetLastError());
    // Puts two 32-bit halves together: high 1 and low 5 give 4294967301.
    auto join = [](DWORD high, DWORD low) { return std::uint64_t(high) << 32 | low; };
    return FileStamp{join(info.nFileSizeHigh, info.nFileSizeLow),
                     join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime),
                     join(info.nFileIndexHigh, info.nFileIndexLow)};
}

std::optional<std::string> readFileBytes(const std::wstring& path) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD code = GetLastError();
        if (isMissing(code)) return std::nullopt;
        throw cannotReadError(path, code);
    }
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    for (;;) {
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) throw cannotReadError(path, GetLastError());
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return bytes;
}

std::optional<std::wstring> readTextFile(const std::wstring& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return decodeTextFile(*bytes);
}

void writeFileBytes(const std::wstring& path, std::string_view bytes) {
    writeFileParts(path, [bytes](const std::function<void(std::string_view)>& put) { put(bytes); });
}

void writeFileParts(const std::wstring& path,
                    const std::function<void(const std::function<void(std::string_view)>& put)>& write) {
    // Replacing is not writing: a read-only file must refuse both.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // MoveFileExW below replaces the directory entry and needs no write to the old content, so the
    // attribute is checked up front. A file that does not exist yet passes.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        throw cannotWriteError(path, ERROR_ACCESS_DENIED);
    // Named per process, so two windows of the program never write the same temporary file.
    const std::wstring temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
    {
        // CREATE_ALWAYS overwrites a leftover of the same name. The temporary file lies in the
        // target's folder, so the final move is a rename and not a copy.
        FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) throw cannotWriteError(path, GetLastError());
        // The first failed write is remembered here, not thrown through the caller's write
        // function; later parts are then skipped, and the error is thrown once write has returned.
        DWORD failure = ERROR_SUCCESS;
        try {
            write([&](std::string_view bytes) {
                DWORD written = 0;
                if (failure == ERROR_SUCCESS && !bytes.empty() &&
                    (!WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) ||
                     written != bytes.size()))
                    failure = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
            });
        } catch (...) {
            // The file was opened without sharing, so it must be closed before it can be deleted.
            file.reset();
            DeleteFileW(temporary.c_str());
            throw;
        }
        // Flushed before the move, so that the target's name does not come to stand for content
        // that is not on the disk yet.
        if (failure == ERROR_SUCCESS && !FlushFileBuffers(file.get())) failure = GetLastError();
        if (failure != ERROR_SUCCESS) {
            file.reset();
            DeleteFileW(temporary.c_str());
            throw cannotWriteError(path, failure);
        }
    }
    // The block above has ended, so the handle is closed; the move would fail on a file still open
    // without sharing.
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Kept before DeleteFileW, which may change the thread's last error.
        const DWORD code = GetLastError();
        DeleteFileW(temporary.c_str());
        throw cannotWriteError(path, code);
    }
}

void writeTextFile(const std::wstring& path, std::wstring_view text) { writeFileBytes(path, encodeTextFile(text)); }
