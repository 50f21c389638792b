#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ItemTable.h"
#include "platform/win/WorkPool.h"

// What one stretch of a search found, in the order found.
struct SearchFinds {
    ItemTable items;
    std::vector<std::uint32_t> folderOf;  // by item, into folders
    std::vector<std::wstring> folders;    // with a trailing backslash
    std::wstring walking;                 // the folder the walk is in when the stretch ends
    std::size_t foldersWalked = 0;        // in this stretch
    // Room made ahead for the table the finds go into, once it is about to outgrow its own;
    // empty otherwise (ItemTable::growInto).
    ItemTable room;
};

// Looks for names matching what the user typed in a folder and everything below it, on the
// background work, one stretch after another so that finds come while the walk goes on.
// Junctions and symbolic links are listed but not entered: a link back up never loops.
// Destroying the search stops the walk. User-interface thread only.
class FolderSearch {
public:
    // folderPath ends in a backslash. The walk begins at once.
    FolderSearch(WorkPool& pool, std::wstring folderPath, std::wstring text);
    ~FolderSearch();
    FolderSearch(const FolderSearch&) = delete;
    FolderSearch& operator=(const FolderSearch&) = delete;

    // Each stretch's finds, then, once, the end of the walk (not after stop()).
    std::function<void(SearchFinds finds)> onFound;
    std::function<void()> onDone;

    bool walking() const { return walking_; }
    void stop();

private:
    struct Walk;
    void walkOn();

    std::shared_ptr<Walk> walk_;  // the one job under way owns it meanwhile
    bool walking_ = true;
    WorkOwner work_;
};
