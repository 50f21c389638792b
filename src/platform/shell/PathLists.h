#pragma once
#include <string>
#include <vector>

#include "platform/win/Win.h"

// What the clipboard, shell-operation and drag-and-drop routines share: paths in the forms
// the shell hands them around, and how those routines compare them. Theirs alone.
namespace pathlists {

std::vector<std::wstring> withoutEmpty(const std::vector<std::wstring>& paths);

// The shell's list form: each path ended by a NUL, the list by another. An empty path
// would end the list early, so callers pass none.
std::wstring nulList(const std::vector<std::wstring>& paths);

// The paths of a CF_HDROP block (wide or ANSI); empty when it holds none.
std::vector<std::wstring> pathsOfDropBlock(HGLOBAL block);

// A global block's bytes, locked for the scope.
class LockedBytes {
public:
    explicit LockedBytes(HGLOBAL block)
        : block_(block), bytes_(static_cast<BYTE*>(GlobalLock(block))), size_(bytes_ ? GlobalSize(block) : 0) {}
    ~LockedBytes() { if (bytes_) GlobalUnlock(block_); }
    LockedBytes(const LockedBytes&) = delete;
    LockedBytes& operator=(const LockedBytes&) = delete;

    BYTE* get() const { return bytes_; }
    SIZE_T size() const { return size_; }

private:
    HGLOBAL block_;
    BYTE* bytes_;
    SIZE_T size_;
};

// Compared as the file system does: without regard to case.
bool sameText(const std::wstring& a, const std::wstring& b);
bool isSameFolder(const std::wstring& a, const std::wstring& b);  // with or without a trailing backslash
bool livesIn(const std::wstring& path, const std::wstring& folder);  // directly, not deeper

}  // namespace pathlists
