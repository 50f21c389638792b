/*
 * Lists a folder into an item table, either in place or ahead of time on a worker thread. The one
 * read in progress sits in a single slot as a future; starting another replaces it and taking it
 * empties the slot. The worker touches only its own table and never the slot, so the slot needs no
 * lock as long as one thread uses these functions.
 */
#include "platform/FolderReadAhead.h"

#include <future>
#include <thread>

#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "platform/Handles.h"

namespace {
struct ReadAhead {
    std::wstring folderPath;
    std::future<ItemTable> entries;
};

std::optional<ReadAhead>& pending() {
    static std::optional<ReadAhead> read;
    return read;
}
}  // namespace

void readFolderEntries(const std::wstring& folderPath, ItemTable& items,
                       const std::function<bool(const WIN32_FIND_DATAW& entry)>& accept) {
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileExW(extendedLengthPath(folderPath + L"*").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return;
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (accept && !accept(data)) continue;
        // The high half is widened before the shift, so high 1 and low 0 give 4294967296 bytes.
        items.add(name, (std::int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow, fileTimeTicks(data.ftLastWriteTime),
                  data.dwFileAttributes);
    } while (FindNextFileW(find.get(), &data));
}

void readFolderAhead(const std::wstring& folderPath) {
    std::packaged_task<ItemTable()> read([path = withTrailingBackslash(folderPath)] {
        ItemTable items;
        readFolderEntries(path, items);
        items.sort(SortColumn::Name, true);
        return items;
    });
    // Detached: a read nobody takes runs to its end without holding anyone up.
    pending() = ReadAhead{withTrailingBackslash(folderPath), read.get_future()};
    // The future has to be fetched before this move, which leaves the local task empty.
    std::thread(std::move(read)).detach();
}

std::optional<ItemTable> takeFolderReadAhead(const std::wstring& folderPath) {
    std::optional<ReadAhead> read = std::exchange(pending(), std::nullopt);
    // Both sides end in a backslash here, so a read of "C:\Docs" also serves "c:\docs\".
    if (!read || !equalsIgnoreCaseAscii(read->folderPath, withTrailingBackslash(folderPath))) return std::nullopt;
    try {
        // Waits for the worker if it is still reading, and rethrows what it threw.
        return read->entries.get();
    } catch (const std::exception&) {
        return std::nullopt;  // read again in place, where a failure is reported as any other
    }
}
