#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ItemTable.h"
#include "platform/shell/FolderListing.h"
#include "platform/shell/FolderSearch.h"
#include "platform/shell/FolderWatcher.h"
#include "platform/shell/ShellLocation.h"
#include "platform/win/WorkPool.h"

// The contents of the folder a list shows, apart from any window: the items of its last
// listing (read on the background work), which of them a filter lets through, their sort, and
// the changes the folder's watcher reports, taken in as they come. User-interface thread only.
class FolderContents {
public:
    explicit FolderContents(WorkPool& pool);
    ~FolderContents() { letGo(); }
    FolderContents(const FolderContents&) = delete;
    FolderContents& operator=(const FolderContents&) = delete;

    // Another folder: its items go at once; read() then begins reading it, and the new items
    // come with onListed. A reading of that folder already begun (a new tab's read-ahead) is
    // taken over.
    void open(const ShellLocation& folder);
    void read(std::shared_ptr<FolderListing> readAhead = nullptr);
    // The same folder read again; its items stay until the new ones come.
    void relist();
    // Finds instead of a folder's items: names matching text in the folder and everything below
    // it. The items go at once and the finds come as the walk goes on (onFound); they are not
    // watched, since they lie in many folders.
    void search(const ShellLocation& folder, const std::wstring& text);
    bool isSearch() const { return !searchText_.empty(); }
    const std::wstring& searchText() const { return searchText_; }
    // The walk goes on.
    bool searching() const { return search_ && search_->walking(); }
    // The walk ends where it is; what it found stays.
    void stopSearch();
    // The folder the walk was in last.
    const std::wstring& searchWalking() const { return searchWalking_; }
    // Finds came, or the walk ended.
    std::function<void()> onFound;
    // A reading is under way.
    bool listing() const { return listing_ != nullptr; }
    // The last reading was refused: access denied, or the folder held by another program.
    bool refused() const { return refused_; }

    const ShellLocation& folder() const { return folder_; }
    // With a trailing backslash; "" for a virtual folder.
    const std::wstring& folderPath() const { return folderPath_; }
    const ItemTable& items() const { return items_; }
    std::wstring itemPath(std::size_t item) const;  // "" for a virtual item without one
    // The file-system folder an item is in, with a trailing backslash: the folder's own path, or
    // where a search found the item.
    const std::wstring& itemFolder(std::size_t item) const;
    IdList itemIdList(std::size_t item) const;     // absolute
    // The item of that name, letter case aside.
    std::optional<std::size_t> itemOfName(std::wstring_view name) const;

    // Which items are shown (all when unset); asked again for every item at each applyFilter
    // and listing, and for each item that comes or changes.
    std::function<bool(std::size_t item)> shows;
    void applyFilter();
    void sort(SortColumn column, bool ascending);

    // A file or folder made or renamed by the program itself, looked up on disk; none when it is
    // not there or deeper.
    std::optional<std::size_t> addFromDisk(const std::wstring& name);
    // 0 when done; otherwise the system's error (the name is taken, the file is gone or in use).
    DWORD rename(std::size_t item, const std::wstring& newName);

    // What happened to the items since the last look.
    struct Changes {
        std::vector<std::size_t> removed;  // items as numbered before, ascending
        bool any = false;                  // items came, went or changed
        bool subfolders = false;           // folders among them
        bool vanished = false;             // the folder itself is gone
    };
    // Takes in what the watcher saw; a burst too big to look up name by name, or one the watcher
    // lost count of, has the folder read again.
    Changes takeChanges();
    // Those of the items no longer on disk are forgotten: a search's finds are not watched.
    Changes forgetMissing(const std::vector<std::size_t>& items);

    // A reading ended: the items are the new ones; before are the ones they replace (none for
    // another folder).
    std::function<void(const ItemTable& before)> onListed;

private:
    void begin(std::shared_ptr<FolderListing> listing, bool sameFolder);
    // Stops waiting for the reading under way.
    void letGo();
    void arrived(ListedItems read, bool sameFolder);
    void found(SearchFinds finds);
    void showOrHide(std::size_t item) { items_.place(item, !shows || shows(item)); }
    // The item of that name as the disk has it now, known as `known` when listed already.
    std::optional<std::size_t> lookUp(const std::wstring& name, std::optional<std::size_t> known);

    WorkPool& pool_;
    ShellLocation folder_;
    std::wstring folderPath_;
    bool folderIsLocal_ = true;
    ItemTable items_;
    std::vector<IdList> virtualItems_;  // by item, for virtual folders only
    bool refused_ = false;
    std::shared_ptr<FolderListing> listing_;
    std::unique_ptr<FolderWatcher> watcher_;  // since the reading of the items held began
    std::wstring searchText_;
    std::unique_ptr<FolderSearch> search_;
    std::wstring searchWalking_;
    std::vector<std::wstring> searchFolders_;
    std::vector<std::uint32_t> itemFolders_;  // by item, into searchFolders_
};
