// How fast our shell list fills from huge folders, beside the bare directory enumeration
// of the same folder in the same run; how fast it sorts; what it costs in memory.
// Prints "name: value unit" lines and checks nothing. Run under Wine with:
//   cmake --build --preset win64 --target shell_list_bench
//   scripts/wine-run build/win64/tests/bench/shell_list_bench.exe [folder for the test files]
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/win/Handles.h"

#include <psapi.h>

#include "BenchSupport.h"
#include "platform/win/Ole.h"
#include "platform/shell/ShellList.h"
#include "platform/win/WorkPool.h"

namespace {
std::size_t peakBytes() {
    PROCESS_MEMORY_COUNTERS counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakPagefileUsage;
}

// A folder of n empty files, made once and kept for later runs.
std::wstring folderOf(const std::wstring& base, int n) {
    const std::wstring folder = base + L"\\files-" + std::to_wstring(n);
    CreateDirectoryW(base.c_str(), nullptr);
    if (CreateDirectoryW(folder.c_str(), nullptr)) {
        for (int i = 0; i < n; ++i) {
            const std::wstring name = folder + L"\\file" + std::to_wstring(i) + L".txt";
            FileHandle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        }
    }
    return folder;
}

double bareEnumeration(const std::wstring& folder, std::size_t& entries) {
    const auto start = Clock::now();
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH));
    entries = 0;
    if (find)
        do ++entries;
        while (FindNextFileW(find.get(), &data));
    return secondsSince(start);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    OleApartment ole;
    WorkPool work;
    const std::wstring base = benchBaseFolder(argc, argv);
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);

    for (int n : {10000, 100000}) {
        const std::wstring folder = folderOf(base, n);
        std::size_t entries = 0;
        bareEnumeration(folder, entries);  // warm the caches the same way for both
        const double bare = bareEnumeration(folder, entries);

        ShellList list(parent, work);
        Clock::time_point start;
        double fill = 0;
        list.onFillComplete = [&] { fill = secondsSince(start); };
        start = Clock::now();
        list.setPath(folder);
        pumpUntil([&] { return !list.listing(); });

        auto timeSort = [&](SortColumn column) {
            const auto sortStart = Clock::now();
            list.sortByColumn(column);
            return secondsSince(sortStart);
        };
        const double byName = timeSort(SortColumn::Name);  // the list came sorted by name: this reverses it
        const double bySize = timeSort(SortColumn::Size);

        std::printf("items %d: %d listed\n", n, list.count());
        std::printf("bare FindFirstFileExW %d: %.3f s\n", n, bare);
        std::printf("list fill %d: %.3f s (%.2f x bare)\n", n, fill, bare > 0 ? fill / bare : 0.0);
        std::printf("sort by name %d: %.3f s\n", n, byName);
        std::printf("sort by size %d: %.3f s\n", n, bySize);
        std::printf("list data per item %d: %.0f bytes\n", n, double(list.table().bytesUsed()) / n);
        std::printf("peak memory after %d: %.1f MB\n", n, double(peakBytes()) / (1024 * 1024));
    }
    DestroyWindow(parent);
    return 0;
}
