/*
 * Converts between path vectors and the NUL-separated lists the shell uses, and compares paths
 * without regard to case. pathsOfDropBlock checks the header of a drop block against the block's
 * size, then hands the rest to splitNulList as wide or ANSI text.
 */
#include "platform/shell/PathLists.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include <shlobj.h>

#include "core/Paths.h"

namespace pathlists {
namespace {
// Bounded by the block's size: a CF_HDROP from another program is not trusted to end.
template <class Char>
std::vector<std::basic_string<Char>> splitNulList(const BYTE* bytes, SIZE_T size) {
    // Copied into a string first, as the list may start at an address not aligned for Char. An odd
    // last byte of a wide list is left out by the division.
    std::basic_string<Char> all(size / sizeof(Char), Char());
    std::memcpy(all.data(), bytes, all.size() * sizeof(Char));
    std::vector<std::basic_string<Char>> parts;
    // An empty part ends the list: "a\0b\0\0" gives a and b, while "a\0bc" gives only a.
    for (std::size_t start = 0; start < all.size() && all[start] != Char();) {
        const std::size_t stop = all.find(Char(), start);
        if (stop == std::basic_string<Char>::npos) break;  // cut short: the last one is not whole
        parts.push_back(all.substr(start, stop - start));
        start = stop + 1;
    }
    return parts;
}
}  // namespace

bool sameText(const std::wstring& a, const std::wstring& b) {
    // An ordinal comparison, so the result does not change with the user's language.
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> withoutEmpty(const std::vector<std::wstring>& paths) {
    std::vector<std::wstring> out;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(out), [](const std::wstring& p) { return !p.empty(); });
    return out;
}

// Two paths a and b become "a\0b\0\0". The length counts the NULs, so the string holds the whole
// list.
std::wstring nulList(const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const auto& path : paths) {
        list += path;
        list += L'\0';
    }
    list += L'\0';
    return list;
}

bool isSameFolder(const std::wstring& a, const std::wstring& b) {
    // Both sides get the backslash, so "C:\Data" and "c:\data\" are equal.
    return sameText(withTrailingBackslash(a), withTrailingBackslash(b));
}

bool livesIn(const std::wstring& path, const std::wstring& folder) {
    return isSameFolder(getParentFolder(path), folder);
}

std::vector<std::wstring> pathsOfDropBlock(HGLOBAL block) {
    const LockedBytes bytes(block);
    if (!bytes.get() || bytes.size() < sizeof(DROPFILES)) return {};
    DROPFILES header;
    std::memcpy(&header, bytes.get(), sizeof header);
    // The offset comes from the block itself; checked here, it also keeps the subtraction below
    // from wrapping round.
    if (header.pFiles >= bytes.size()) return {};
    const BYTE* list = bytes.get() + header.pFiles;
    const SIZE_T listSize = bytes.size() - header.pFiles;
    if (header.fWide) return splitNulList<wchar_t>(list, listSize);
    // Old programs still put ANSI names here.
    std::vector<std::wstring> paths;
    for (const auto& narrow : splitNulList<char>(list, listSize)) {
        // Starts with one wide character per byte, then shrinks to the count converted. A failed
        // conversion returns 0, so that name is dropped.
        std::wstring path(narrow.size(), L'\0');
        path.resize(std::size_t(MultiByteToWideChar(CP_ACP, 0, narrow.data(), int(narrow.size()), path.data(), int(path.size()))));
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace pathlists
