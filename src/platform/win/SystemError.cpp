/*
 * Turns Windows error codes into text for the user. systemMessage fetches and tidies the system's
 * wording; the two makers of file errors call it with the path as subject and put the result into
 * the program's sentence as well as into the FileError.
 */
#include "platform/win/SystemError.h"

#include "core/FailureText.h"

std::wstring systemMessage(DWORD code, std::wstring_view subject) {
    wchar_t* buffer = nullptr;
    // Without FORMAT_MESSAGE_IGNORE_INSERTS, a message with "%1" would want arguments that are not
    // given here.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                   reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer, n);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    // The search goes on behind the inserted subject, so a path that itself contains "%1" cannot
    // make the loop endless.
    for (std::size_t at = text.find(L"%1"); at != std::wstring::npos; at = text.find(L"%1", at + subject.size()))
        text.replace(at, 2, subject);
    return text;
}

std::wstring lastErrorText() { return systemMessage(GetLastError()); }

FileError cannotReadError(const std::wstring& path, DWORD code) {
    std::wstring reason = systemMessage(code, path);
    return FileError(cannotReadText(path, reason), path, std::move(reason));
}

FileError cannotWriteError(const std::wstring& path, DWORD code) {
    std::wstring reason = systemMessage(code, path);
    return FileError(cannotWriteText(path, reason), path, std::move(reason));
}
