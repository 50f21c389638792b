#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemTable.h"
#include "platform/shell/FolderWatcher.h"
#include "platform/shell/IdList.h"
#include "platform/shell/ShellLocation.h"
#include "platform/win/WorkPool.h"

// A file time as the item table keeps it.
inline std::uint64_t fileTimeTicks(const FILETIME& time) {
    return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// What one reading of a folder found.
struct ListedItems {
    ItemTable items;                  // sorted as asked
    std::vector<IdList> virtualItems;  // by item, for a virtual folder only
    bool refused = false;              // the folder would not be read (access denied, in use)
};

// Adds the folder's entries but "." and ".." (folderPath ends in a backslash), until asked to
// stop. A missing folder adds nothing; false when the folder would not be read (access denied,
// held by another program).
bool readFolderEntries(const std::wstring& folderPath, ItemTable& items, const StopToken& stop = {});

// One reading of a folder on the background work, begun as soon as the folder is known. A tab
// about to open begins one before its pane exists (the reading overlaps the making of the
// windows) and hands it over; whoever holds it takes the items once. The folder is watched from
// before the reading, so that what changes after it is not missed. Destroying it drops the
// reading. User-interface thread only.
class FolderListing {
public:
    FolderListing(WorkPool& pool, const ShellLocation& folder, SortColumn column, bool ascending);
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // The file-system path read ("" for a virtual folder), with a trailing backslash.
    const std::wstring& folderPath() const { return folderPath_; }
    // onListed gets the items once they are there: at once when they are already.
    void whenListed(std::function<void(ListedItems)> onListed);
    // The items are there and not yet taken.
    bool listed() const { return items_.has_value(); }
    // The folder's watcher, running since the reading began; none for a virtual folder.
    std::unique_ptr<FolderWatcher> takeWatcher() { return std::move(watcher_); }

private:
    void arrived(ListedItems items);

    std::wstring folderPath_;
    std::optional<ListedItems> items_;
    std::function<void(ListedItems)> onListed_;
    std::unique_ptr<FolderWatcher> watcher_;
    WorkOwner work_;
};
