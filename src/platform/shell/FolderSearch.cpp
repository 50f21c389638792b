#include "platform/shell/FolderSearch.h"

#include <chrono>
#include <deque>

#include "core/NameQuery.h"
#include "core/Paths.h"
#include "platform/shell/FolderListing.h"
#include "platform/win/Handles.h"

namespace {
// Long enough that handing finds over costs little beside the walk, short enough that they
// show while the user watches.
constexpr auto stretch = std::chrono::milliseconds(50);
}  // namespace

struct FolderSearch::Walk {
    NameQuery query;
    std::deque<std::wstring> folders;  // still to walk, breadth first: what is near the top comes first
    // What all stretches found, and the room made for it so far.
    std::size_t found = 0, nameCharacters = 0;
    std::size_t itemRoom = 1 << 16, characterRoom = 1 << 20;

    // One folder's entries: the matching ones kept, the folders below queued.
    void walkFolder(const std::wstring& path, SearchFinds& finds, const StopToken& stop) {
        WIN32_FIND_DATAW data;
        FindHandle find(FindFirstFileExW(extendedLengthPath(path + L"*").c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) return;  // gone, or not ours to read: the walk goes on elsewhere
        std::uint32_t folder = std::uint32_t(-1);
        unsigned sinceLook = 0;
        do {
            const std::wstring_view name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const bool isFolder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
            if (isFolder && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                folders.push_back(path + std::wstring(name) + L'\\');
            if (!query.matches(name)) continue;
            if (folder == std::uint32_t(-1)) {
                folder = std::uint32_t(finds.folders.size());
                finds.folders.push_back(path);
            }
            nameCharacters += name.size();
            finds.items.add(name, (std::int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                            fileTimeTicks(data.ftLastWriteTime), data.dwFileAttributes,
                            std::max(fileTimeTicks(data.ftCreationTime), fileTimeTicks(data.ftLastAccessTime)));
            finds.folderOf.push_back(folder);
            if (++sinceLook == 1024) {
                sinceLook = 0;
                if (stop.stopRequested()) return;
            }
        } while (FindNextFileW(find.get(), &data));
    }

    SearchFinds walkAStretch(const StopToken& stop) {
        SearchFinds finds;
        const auto end = std::chrono::steady_clock::now() + stretch;
        while (!folders.empty() && !stop.stopRequested()) {
            finds.walking = std::move(folders.front());
            folders.pop_front();
            walkFolder(finds.walking, finds, stop);
            ++finds.foldersWalked;
            if (std::chrono::steady_clock::now() >= end) break;
        }
        found += finds.items.size();
        makeRoomAhead(finds);
        return finds;
    }

    // A table that outgrows its memory copies it all at once, and the user-interface thread
    // would wait the most for the system to find the new memory: it is found here instead,
    // before it is needed.
    void makeRoomAhead(SearchFinds& finds) {
        if (found < itemRoom / 4 * 3 && nameCharacters < characterRoom / 4 * 3) return;
        // Half as much again: room left over costs memory for as long as the finds are shown.
        while (found >= itemRoom / 4 * 3) itemRoom += itemRoom / 2;
        while (nameCharacters >= characterRoom / 4 * 3) characterRoom += characterRoom / 2;
        finds.room.reserveWritten(itemRoom, characterRoom);
    }
};

FolderSearch::FolderSearch(WorkPool& pool, std::wstring folderPath, std::wstring text)
    : walk_(std::make_shared<Walk>(Walk{NameQuery(text), {std::move(folderPath)}})), work_(pool) {
    walkOn();
}

FolderSearch::~FolderSearch() = default;

void FolderSearch::walkOn() {
    // One stretch at a time: the next is asked for only once this one is handed over, so the
    // walk's state is never touched by two threads at once.
    work_.submit(
        WorkPool::Priority::Soon, [walk = walk_](const StopToken& stop) { return walk->walkAStretch(stop); },
        [this](SearchFinds finds) {
            const bool more = !walk_->folders.empty();
            walking_ = more;
            if (more) walkOn();
            if (onFound) onFound(std::move(finds));
            if (!more && onDone) onDone();
        });
}

void FolderSearch::stop() {
    walking_ = false;
    work_.cancel();
}
