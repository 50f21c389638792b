/*
 * Keeps the items of one folder, or the finds of a search, and brings them up to date. open
 * empties everything; read or relist then waits for a FolderListing, whose items pass through
 * arrived to onListed, while search fills the same table stretch by stretch through found. Between
 * readings, takeChanges asks the watcher which names changed and looks them up on disk. Items go
 * by number: itemFolders_ in a search and virtualItems_ in a virtual folder are indexed like
 * items_, so they have to stay in step with it.
 */
#include "platform/shell/FolderContents.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/AsciiCase.h"
#include "core/Paths.h"

namespace {
// More names than this in one look are not looked up one by one on this thread: the folder is
// read again on the background work instead.
constexpr std::size_t lookUpLimit = 256;

// Names as the file system matches them: letter case aside.
std::wstring nameKey(std::wstring_view name) {
    std::wstring key(name);
    if (!key.empty()) CharUpperBuffW(key.data(), DWORD(key.size()));
    return key;
}

bool sameName(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE) == CSTR_EQUAL;
}
}  // namespace

FolderContents::FolderContents(WorkPool& pool) : pool_(pool) {}

void FolderContents::open(const ShellLocation& folder) {
    watcher_.reset();
    folder_ = folder;
    folderPath_ = folder_.isFileSystemFolder() ? withTrailingBackslash(folder_.path()) : std::wstring();
    // A path such as "\\server\share\" counts as remote without asking; for "C:\Work\" the drive
    // type of "C:\" decides. takeChanges uses this to choose how often it may touch the folder.
    folderIsLocal_ =
        !folderPath_.starts_with(L"\\\\") && GetDriveTypeW(folderPath_.substr(0, 3).c_str()) != DRIVE_REMOTE;
    items_.clear();
    virtualItems_.clear();
    refused_ = false;
    letGo();
    search_.reset();
    searchText_.clear();
    searchWalking_.clear();
    searchFolders_.clear();
    itemFolders_.clear();
}

void FolderContents::read(std::shared_ptr<FolderListing> readAhead) {
    // A read-ahead is used only when its path is this folder's. Virtual folders all have the path
    // "", which cannot tell them apart, so they are read anew.
    if (!readAhead || !equalsIgnoreCaseAscii(readAhead->folderPath(), folderPath_) || folderPath_.empty())
        readAhead = std::make_shared<FolderListing>(pool_, folder_, items_.sortColumn(), items_.ascending());
    // Taken before begin, which gives the listing away and may deliver its items at once.
    watcher_ = readAhead->takeWatcher();
    begin(std::move(readAhead), false);
}

void FolderContents::relist() {
    // The watcher in use stays, so changes seen during the reading wait in it for the next
    // takeChanges.
    begin(std::make_shared<FolderListing>(pool_, folder_, items_.sortColumn(), items_.ascending()), true);
}

void FolderContents::search(const ShellLocation& folder, const std::wstring& text) {
    // open leaves no watcher and no items. With an empty text or a virtual folder it ends there,
    // and isSearch stays false.
    open(folder);
    if (folderPath_.empty() || text.empty()) return;
    searchText_ = text;
    searchWalking_ = folderPath_;
    search_ = std::make_unique<FolderSearch>(pool_, folderPath_, text);
    search_->onFound = [this](SearchFinds finds) { found(std::move(finds)); };
    search_->onDone = [this] {
        if (onFound) onFound();
    };
}

void FolderContents::stopSearch() {
    if (!searching()) return;
    // A stopped walk does not call onDone, so the end is told here.
    search_->stop();
    if (onFound) onFound();
}

void FolderContents::found(SearchFinds finds) {
    // Folder numbers in the finds start at 0 for each stretch: with 5 folders held already, the
    // stretch's folder 1 becomes 6.
    const auto base = std::uint32_t(searchFolders_.size());
    for (std::wstring& folder : finds.folders) searchFolders_.push_back(std::move(folder));
    if (!finds.walking.empty()) searchWalking_ = std::move(finds.walking);
    items_.growInto(std::move(finds.room));
    // Doubling keeps later stretches from copying the vector each time: with room for 1000, 900
    // held and 300 coming, it reserves 2300.
    if (itemFolders_.capacity() < items_.size() + finds.items.size()) itemFolders_.reserve(2 * itemFolders_.capacity() + finds.items.size());
    const ItemTable& come = finds.items;
    // Shown last, in the order found, as they come; one pass of the filter for the stretch.
    for (std::size_t i = 0; i < come.size(); ++i) {
        items_.add(come.name(i), come.size(i), come.writeTime(i), come.attributes(i), come.touchTime(i));
        itemFolders_.push_back(base + finds.folderOf[i]);
    }
    // Asked only once itemFolders_ covers the new items, so that a filter may call itemFolder or
    // itemPath.
    if (shows && come.size() > 0) items_.showOnly(shows);
    if (onFound) onFound();
}

void FolderContents::begin(std::shared_ptr<FolderListing> listing, bool sameFolder) {
    // The earlier reading is let go first, or its items could still arrive and replace those of
    // the new one.
    letGo();
    listing_ = std::move(listing);
    // listing_ has to be set by now: a listing that is already complete calls arrived from inside
    // whenListed, and arrived takes it out of listing_.
    listing_->whenListed([this, sameFolder](ListedItems read) { arrived(std::move(read), sameFolder); });
}

void FolderContents::letGo() {
    // The listing is shared and may outlive this reference, while the handler begin gave it points
    // at this object.
    if (listing_) listing_->forgetWaiting();
    listing_.reset();
}

void FolderContents::arrived(ListedItems read, bool sameFolder) {
    // listing_ is empty from here on, so onListed sees no reading under way and may begin another;
    // done keeps the old listing alive until this returns.
    const auto done = std::move(listing_);
    // The sort may have changed since the reading began, so it is read off the old table before
    // that is replaced, and applied below if the new items came sorted otherwise.
    const SortColumn column = items_.sortColumn();
    const bool ascending = items_.ascending();
    ItemTable before = std::exchange(items_, std::move(read.items));
    if (!sameFolder) before.clear();
    virtualItems_ = std::move(read.virtualItems);
    refused_ = read.refused;
    if (items_.sortColumn() != column || items_.ascending() != ascending) items_.sort(column, ascending);
    applyFilter();
    if (onListed) onListed(before);
}

void FolderContents::applyFilter() {
    if (shows)
        items_.showOnly(shows);
    else
        items_.showAll();
}

void FolderContents::sort(SortColumn column, bool ascending) { items_.sort(column, ascending); }

const std::wstring& FolderContents::itemFolder(std::size_t item) const {
    return isSearch() ? searchFolders_[itemFolders_[item]] : folderPath_;
}

std::wstring FolderContents::itemPath(std::size_t item) const {
    // A search never has an empty folderPath_, so only items of a virtual folder go on to
    // virtualItems_.
    if (!folderPath_.empty()) return itemFolder(item) + std::wstring(items_.name(item));
    return pathOfIdList(virtualItems_[item].get());
}

IdList FolderContents::itemIdList(std::size_t item) const {
    if (folderPath_.empty()) return virtualItems_[item];
    PIDLIST_ABSOLUTE parsed = nullptr;
    if (FAILED(SHParseDisplayName(itemPath(item).c_str(), nullptr, &parsed, 0, nullptr))) return IdList();
    return IdList(parsed);
}

std::optional<std::size_t> FolderContents::itemOfName(std::wstring_view name) const {
    // Goes through all items and gives the first match; in a search, several folders may hold the
    // same name.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (sameName(items_.name(i), name)) return i;
    return std::nullopt;
}

std::optional<std::size_t> FolderContents::lookUp(const std::wstring& name, std::optional<std::size_t> known) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(extendedLengthPath(folderPath_ + name).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    const std::int64_t size = (std::int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const std::uint64_t created = fileTimeTicks(data.ftCreationTime);
    const std::uint64_t touched = std::max(created, fileTimeTicks(data.ftLastAccessTime));
    std::size_t item;
    if (known) {
        // A known item keeps its number and only its facts change; a new one gets the number add
        // returns.
        item = *known;
        items_.setFacts(item, size, fileTimeTicks(data.ftLastWriteTime), data.dwFileAttributes, touched, created);
    } else {
        item = items_.add(name, size, fileTimeTicks(data.ftLastWriteTime), data.dwFileAttributes, touched, created);
    }
    // Comes after the facts are stored, since the filter may judge by them.
    showOrHide(item);
    return item;
}

std::optional<std::size_t> FolderContents::addFromDisk(const std::wstring& name) {
    if (folderPath_.empty() || isSearch() || name.find(L'\\') != std::wstring::npos) return std::nullopt;
    // An item already listed is refreshed, not added twice, so it does no harm when the watcher
    // reports the same name later.
    return lookUp(name, itemOfName(name));
}

DWORD FolderContents::rename(std::size_t item, const std::wstring& newName) {
    if (folderPath_.empty()) return ERROR_NOT_SUPPORTED;
    if (!MoveFileW(extendedLengthPath(itemPath(item)).c_str(), extendedLengthPath(itemFolder(item) + newName).c_str()))
        return GetLastError();
    // The table follows only once the disk has changed. When the watcher then reports both names,
    // the old one matches no item and the new one is merely refreshed.
    items_.rename(item, newName);
    return ERROR_SUCCESS;
}

FolderContents::Changes FolderContents::takeChanges() {
    Changes changes;
    if (listing_) return changes;  // the reading under way sees them, or the next look does
    if (!watcher_) return changes;  // a virtual folder
    bool overflowed = false;
    // Read before poll, which may end the watch; the change from watching to not watching is what
    // prompts a look at a network folder.
    const bool wasWatching = watcher_->watching();
    const auto seen = watcher_->poll(overflowed);
    // Not every system tells a watch that its folder went, so a local folder is looked at
    // every time (one cheap call); a network folder only when its watch ends, since asking
    // a lost server stalls.
    const bool look = folderIsLocal_ || (wasWatching && !watcher_->watching());
    if (!folderPath_.empty() && look &&
        GetFileAttributesW(extendedLengthPath(folderPath_).c_str()) == INVALID_FILE_ATTRIBUTES) {
        // The items stay as they are and any stays false: this flag alone tells of it.
        changes.vanished = true;
        return changes;
    }
    // Each name's last word counts: gone, or to be looked up on disk.
    using Kind = FolderWatcher::Change::Kind;
    std::unordered_map<std::wstring, std::pair<std::wstring, bool>> last;  // key -> name, still there
    for (const auto& change : seen) {
        if (change.name.find(L'\\') != std::wstring::npos) continue;  // deeper
        const bool there = change.kind != Kind::Removed && change.kind != Kind::RenamedFrom;
        last.insert_or_assign(nameKey(change.name), std::pair{change.name, there});
    }
    // Only names still there cost a disk call. With 5000 gone and 20 there, 20 are looked up and
    // nothing is read again; 256 are still looked up, 257 are not.
    const auto toLookUp = std::count_if(last.begin(), last.end(), [](const auto& entry) { return entry.second.second; });
    if (overflowed || std::size_t(toLookUp) > lookUpLimit) {
        relist();
        return changes;
    }
    if (last.empty()) return changes;
    changes.any = true;

    std::unordered_set<std::wstring> goneKeys;
    for (const auto& [key, entry] : last)
        if (!entry.second) goneKeys.insert(key);
    if (!goneKeys.empty()) {
        // All numbers are gathered before anything is removed, so they come out ascending and in
        // the old numbering that Changes promises.
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (goneKeys.contains(nameKey(items_.name(i)))) changes.removed.push_back(i);
        // isFolder has to be asked before remove, while these numbers still fit the table.
        for (std::size_t i : changes.removed) changes.subfolders = changes.subfolders || items_.isFolder(i);
        items_.remove(changes.removed);
    }
    // Many names are found through an index, a few by going through the items.
    std::unordered_map<std::wstring, std::size_t> index;
    // Built after the removals, which moved the numbers. Items added below need no entry, since
    // each key occurs once in last.
    if (toLookUp > 16)
        for (std::size_t i = 0; i < items_.size(); ++i) index.emplace(nameKey(items_.name(i)), i);
    for (const auto& [key, entry] : last) {
        if (!entry.second) continue;
        std::optional<std::size_t> known;
        if (index.empty()) {
            known = itemOfName(entry.first);
        } else if (const auto found = index.find(key); found != index.end()) {
            known = found->second;
        }
        // A name that came and went between two looks is neither found nor known, and the items
        // stay as they are.
        if (const auto item = lookUp(entry.first, known)) {
            changes.subfolders = changes.subfolders || items_.isFolder(*item);
        } else if (known) {
            // Said to be there, but gone again by now; numbered as before this look.
            std::size_t old = *known;
            // Turns a present number back into the old one, which needs removed ascending: with 2
            // and 5 removed, present item 4 steps to 5, then to 6. The insertion below keeps that
            // order.
            for (std::size_t removed : changes.removed) old += removed <= old;
            changes.subfolders = changes.subfolders || items_.isFolder(*known);
            items_.remove(*known);
            changes.removed.insert(std::upper_bound(changes.removed.begin(), changes.removed.end(), old), old);
            index.clear();  // its numbers moved
            if (toLookUp > 16)
                for (std::size_t i = 0; i < items_.size(); ++i) index.emplace(nameKey(items_.name(i)), i);
        }
    }
    return changes;
}

FolderContents::Changes FolderContents::forgetMissing(const std::vector<std::size_t>& items) {
    Changes changes;
    // The items may come in any order, but none twice: each entry here takes one item out.
    for (std::size_t item : items)
        if (GetFileAttributesW(extendedLengthPath(itemPath(item)).c_str()) == INVALID_FILE_ATTRIBUTES)
            changes.removed.push_back(item);
    if (changes.removed.empty()) return changes;
    std::sort(changes.removed.begin(), changes.removed.end());
    changes.any = true;
    for (std::size_t item : changes.removed) changes.subfolders = changes.subfolders || items_.isFolder(item);
    // Goes from the back, so that an erasure does not move the entries still to go: with 2 and 5,
    // erasing 2 first would put 5 at 4.
    if (isSearch())
        for (auto gone = changes.removed.rbegin(); gone != changes.removed.rend(); ++gone)
            itemFolders_.erase(itemFolders_.begin() + std::ptrdiff_t(*gone));
    items_.remove(changes.removed);
    return changes;
}
