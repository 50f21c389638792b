#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ItemTable.h"
#include "platform/Win.h"

// Reading a folder of many thousand entries takes as long as the disk needs. A folder about
// to be shown is read on a worker thread as soon as it is known, so that the reading overlaps
// the making of the windows that will show it. Called from the user-interface thread only.

// A file time as the item table keeps it.
inline std::uint64_t fileTimeTicks(const FILETIME& time) {
    return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Adds the folder's entries but "." and ".." (folderPath ends in a backslash); accept, when
// given, is asked for each entry. An unreadable or missing folder adds nothing.
void readFolderEntries(const std::wstring& folderPath, ItemTable& items,
                       const std::function<bool(const WIN32_FIND_DATAW& entry)>& accept = nullptr);

// Begins reading the folder, sorted by name ascending. Only the next fill takes it: see
// takeFolderReadAhead.
void readFolderAhead(const std::wstring& folderPath);
// The read begun for this folder (letter case aside), once it is done. Any read begun is
// handed out or dropped here, so no later fill can take a stale one.
std::optional<ItemTable> takeFolderReadAhead(const std::wstring& folderPath);
