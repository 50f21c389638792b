#pragma once
#include <string>
#include <vector>

#include "platform/win/Handles.h"

// Watches one folder for entries that any program creates, removes, renames or changes.
// Nothing runs in the background: the owner polls from a timer on its own thread.
class FolderWatcher {
public:
    struct Change {
        enum class Kind { Added, Removed, Modified, RenamedFrom, RenamedTo };
        Kind kind;
        std::wstring name;  // relative to the folder
    };

    FolderWatcher() = default;
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // False when the folder cannot be watched (virtual, gone, no rights); the owner then
    // simply gets no changes.
    bool watch(const std::wstring& folder);
    void stop();
    bool watching() const { return bool(directory_); }

    // The changes seen since the last poll, in order. `overflowed` tells that changes were
    // lost (too many at once): the owner must list the folder again.
    std::vector<Change> poll(bool& overflowed);

private:
    bool startRead();

    FileHandle directory_;
    KernelHandle event_;
    OVERLAPPED overlapped_{};
    std::vector<DWORD> buffer_;  // DWORD-aligned, as the notification records need
};
