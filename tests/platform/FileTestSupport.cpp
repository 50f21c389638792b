/*
 * Builds the raw bytes of texts and file lists for the clipboard and for data objects, and lists a
 * folder's content for comparison. A file list is a DROPFILES header, the NUL-terminated paths and
 * one more NUL, in wide or ANSI characters.
 */
#include "FileTestSupport.h"

#include <algorithm>
#include <filesystem>

#include <shlobj.h>

namespace filetest {

std::string bytesOf(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }
std::string bytesOf(const std::wstring& text) { return bytesOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t)); }

std::string dropFilesBytes(const Paths& paths, bool wide) {
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = wide;
    std::string bytes = bytesOf(&header, sizeof header);
    for (const auto& path : paths) {
        if (wide) {
            bytes += bytesOf(path);
            continue;
        }
        // Two bytes are reserved per UTF-16 unit, then cut to the length written: five ASCII
        // characters use 5 of 11 bytes.
        std::string narrow(path.size() * 2 + 1, '\0');
        narrow.resize(std::size_t(WideCharToMultiByte(CP_ACP, 0, path.c_str(), int(path.size()), narrow.data(),
                                                      int(narrow.size()), nullptr, nullptr)));
        bytes += narrow + '\0';
    }
    bytes.append(wide ? sizeof(wchar_t) : 1, '\0');
    return bytes;
}

Paths namesIn(const std::wstring& folder) {
    Paths names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace filetest
