#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/LineEncoding.h"

// Code page 936, whatever the system's own code page is.
std::string toGbk(std::wstring_view text);
std::wstring fromGbk(std::string_view bytes);
// True when every character of the text survives the trip through GBK.
bool fitsGbk(std::wstring_view text);

// The program's own text files: GBK when every character fits, otherwise UTF-8 with a
// byte-order mark; read either way (UTF-16 with its mark too).
std::wstring decodeTextFile(std::string_view bytes);
std::string encodeTextFile(std::wstring_view text);

// The encoding of a file's bytes, told by their byte-order mark: UTF-8 or UTF-16 with
// theirs, GBK without one. Lines that are no text in it still decode, to something else.
struct TextFileEncoding {
    std::string_view mark;
    LineEncoding lines;
};
TextFileEncoding encodingOf(std::string_view bytes);
// What a GBK file becomes when GBK cannot hold a line of it; it holds every text.
TextFileEncoding utf8Encoding();

// Nothing when the file (or its folder) does not exist; AppError naming the file when it
// exists but cannot be read.
std::optional<std::wstring> readTextFile(const std::wstring& path);

// Writes a new file beside the old one and then puts it in its place, so a crash or a
// full disk never leaves a cut file behind. AppError naming the file on failure; the old
// file is then unchanged.
void writeTextFile(const std::wstring& path, std::wstring_view text);

// What tells one state of a file from another without reading it: a write changes its size or
// its time of last write (within the file system's grain), a replacement its identity.
struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t lastWrite = 0;  // a FILETIME
    std::uint64_t identity = 0;
    bool operator==(const FileStamp&) const = default;
};
// Nothing when the file (or its folder) does not exist; AppError naming it when it cannot be asked.
std::optional<FileStamp> fileStamp(const std::wstring& path);

// The same for bytes.
std::optional<std::string> readFileBytes(const std::wstring& path);
void writeFileBytes(const std::wstring& path, std::string_view bytes);
// The same for a file too big to be held twice: write(put) hands its bytes to put part by part.
void writeFileParts(const std::wstring& path,
                    const std::function<void(const std::function<void(std::string_view)>& put)>& write);
