// The search's walk over a tree of 1,000,000 files in 10,000 folders beside one bare recursive
// FindFirstFileExW pass of the same tree on one thread; then every name found and streamed into
// a shell list: the time to the first find, the memory per find, and the longest the
// user-interface thread is busy at once meanwhile. The tree (base\search-tree: 100 folders of
// 100 folders of 100 files) is made once and kept; from Linux it takes a minute:
//   python3 -c "import os; b='/tmp/tidewren-bench/search-tree'; [os.makedirs(f'{b}/d{i}/e{j}') or [open(f'{b}/d{i}/e{j}/file{k}.txt','w').close() for k in range(100)] for i in range(100) for j in range(100)]"
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/win/Handles.h"

#include "BenchSupport.h"
#include "platform/shell/FolderSearch.h"
#include "platform/shell/ShellList.h"
#include "platform/win/Ole.h"
#include "platform/win/WorkPool.h"

namespace {
void walkBare(const std::wstring& folder, std::size_t& entries) {
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return;
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        ++entries;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            walkBare(folder + std::wstring(name) + L"\\", entries);
    } while (FindNextFileW(find.get(), &data));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    OleApartment ole;
    WorkPool work;
    const std::wstring tree = benchBaseFolder(argc, argv) + L"\\search-tree\\";
    if (GetFileAttributesW(tree.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("no tree at %ls: make it as the comment at the top says\n", tree.c_str());
        return 1;
    }

    for (int round = 1; round <= 2; ++round) {
        std::size_t entries = 0;
        auto start = Clock::now();
        walkBare(tree, entries);
        const double bare = secondsSince(start);

        start = Clock::now();
        bool done = false;
        FolderSearch search(work, tree, L"no-such-name-anywhere");
        search.onDone = [&] { done = true; };
        pumpUntil([&] { return done; });
        const double walk = secondsSince(start);
        std::printf("round %d: bare recursive FindFirstFileExW %.2f s (%zu entries, %.0f per s); search walk %.2f s "
                    "(%.2f x bare time, %.2f x bare rate)\n",
                    round, bare, entries, entries / bare, walk, walk / bare, bare / walk);
    }

    // One name in nine matches, then every one: the most the list is ever handed.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    for (const wchar_t* text : {L"file1", L"file"}) {
        ShellList list(parent, work);
        const auto start = Clock::now();
        double firstFind = 0;
        list.onFound = [&] {
            if (firstFind == 0 && list.count() > 0) firstFind = secondsSince(start);
        };
        list.search(tree, text);
        const Busy busy = measureBusy([&] { return !list.searching(); }, 600);
        const double all = secondsSince(start);
        const std::size_t found = list.table().size();
        std::printf("\"%ls\": %zu finds in %.2f s, first find after %.3f s, longest user-interface stretch %.1f ms "
                    "(message 0x%04x), %d stretches over 30 ms, %.0f bytes per find in the item table\n",
                    text, found, all, firstFind, busy.longest * 1000, busy.message, busy.over30ms,
                    found ? double(list.table().bytesUsed()) / double(found) : 0.0);
    }
    DestroyWindow(parent);
    return 0;
}
