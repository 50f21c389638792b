/*
 * Reads a folder's entries on the background work and hands them over once. The constructor starts
 * the watcher, then submits a job that reads either the file system or the shell's view of a
 * virtual folder and sorts the result. The items and the handler that wants them may come in
 * either order: arrived keeps items nobody has asked for yet, and whenListed keeps a handler whose
 * items are not there yet.
 */
#include "platform/shell/FolderListing.h"

#include <algorithm>

#include "core/Paths.h"
#include "platform/win/Handles.h"

namespace {
constexpr DWORD folderAttribute = FILE_ATTRIBUTE_DIRECTORY;

std::uint64_t later(const FILETIME& a, const FILETIME& b) { return std::max(fileTimeTicks(a), fileTimeTicks(b)); }

// The shell's own view of a virtual folder: names as it shows them, and what a file-system
// item's listing would say of it.
ListedItems readVirtualFolder(const ShellLocation& folder, const StopToken& stop) {
    ListedItems read;
    ComPtr<IShellFolder> shellFolder = folder.bind();
    ComPtr<IEnumIDList> children;
    // EnumObjects may succeed with S_FALSE and give no enumerator, so only S_OK will do. A virtual
    // folder that cannot be opened reads as empty, not as refused.
    if (!shellFolder ||
        shellFolder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
                                 children.put()) != S_OK)
        return read;
    PITEMID_CHILD child = nullptr;
    while (!stop.stopRequested() && children->Next(1, &child, nullptr) == S_OK) {
        const IdList childList(reinterpret_cast<PIDLIST_ABSOLUTE>(child));
        STRRET name{};
        // Both the question and the answer: the call reads which attributes are wanted and writes
        // over them. Other bits may come back too, so the folder bit is masked out below.
        SFGAOF attributes = SFGAO_FOLDER;
        shellFolder->GetDisplayNameOf(child, SHGDN_INFOLDER, &name);
        shellFolder->GetAttributesOf(1, const_cast<PCUITEMID_CHILD*>(&child), &attributes);
        // The shell's word is added to the file attributes: an archive it opens as a folder is a
        // file on disk but counts as a folder here.
        const std::uint32_t folderBit = (attributes & SFGAO_FOLDER) ? folderAttribute : 0;
        WIN32_FIND_DATAW found{};
        if (SUCCEEDED(SHGetDataFromIDListW(shellFolder.get(), child, SHGDFIL_FINDDATA, &found, sizeof found)))
            read.items.add(strRetText(name, child), (std::int64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
                           fileTimeTicks(found.ftLastWriteTime), found.dwFileAttributes | folderBit,
                           later(found.ftCreationTime, found.ftLastAccessTime), fileTimeTicks(found.ftCreationTime));
        else
            read.items.add(strRetText(name, child), 0, 0, folderBit);
        // One for each item added, in the same order, so one number serves both lists. The child's
        // list is relative to the folder and is joined to the folder's own to make it absolute.
        read.virtualItems.emplace_back(ILCombine(folder.idList().get(), child));
    }
    return read;
}
}  // namespace

bool readFolderEntries(const std::wstring& folderPath, ItemTable& items, const StopToken& stop) {
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileExW(extendedLengthPath(folderPath + L"*").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) {
        const DWORD error = GetLastError();
        // The root of an empty drive has not even "." to find and reports file not found, so this
        // counts as read, with no entries.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    unsigned sinceLook = 0;
    do {
        const std::wstring_view name = data.cFileName;
        // continue goes to the loop's condition, so the next entry is still fetched.
        if (name == L"." || name == L"..") continue;
        items.add(name, (std::int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow, fileTimeTicks(data.ftLastWriteTime),
                  data.dwFileAttributes, later(data.ftCreationTime, data.ftLastAccessTime), fileTimeTicks(data.ftCreationTime));
        // Asks about stopping once in 1024 entries, so 3000 entries ask twice. A stop returns true
        // with the entries so far, as it is no refusal.
        if (++sinceLook == 1024) {
            sinceLook = 0;
            if (stop.stopRequested()) return true;
        }
    } while (FindNextFileW(find.get(), &data));
    return true;
}

FolderListing::FolderListing(WorkPool& pool, const ShellLocation& folder, SortColumn column, bool ascending)
    : folderPath_(folder.isFileSystemFolder() ? withTrailingBackslash(folder.path()) : std::wstring()), work_(pool) {
    if (!folderPath_.empty()) {
        watcher_ = std::make_unique<FolderWatcher>();
        watcher_->watch(folderPath_);
    }
    // The job gets copies of all it needs and does not touch this listing, which may be gone while
    // it runs; only the second function uses it.
    work_.submit(
        WorkPool::Priority::Now,
        [folder, path = folderPath_, column, ascending](const StopToken& stop) {
            ListedItems read;
            if (path.empty())
                read = readVirtualFolder(folder, stop);
            else
                read.refused = !readFolderEntries(path, read.items, stop);
            // Sorted in the job, to spare the user-interface thread; a sort changed meanwhile is
            // caught by FolderContents::arrived.
            read.items.sort(column, ascending);
            return read;
        },
        [this](ListedItems items) { arrived(std::move(items)); });
}

void FolderListing::whenListed(std::function<void(ListedItems)> onListed) {
    if (items_) {
        // Moved to a local and cleared first: the handler may destroy this listing, and listed has
        // to be false once the items are taken.
        ListedItems items = std::move(*items_);
        items_.reset();
        onListed(std::move(items));
        return;
    }
    onListed_ = std::move(onListed);
}

void FolderListing::arrived(ListedItems items) {
    if (!onListed_) {
        items_ = std::move(items);
        return;
    }
    // The handler may destroy this listing: it is taken out first.
    const auto onListed = std::exchange(onListed_, nullptr);
    onListed(std::move(items));
}
