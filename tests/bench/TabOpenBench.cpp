// How long opening a tab takes with a spare pane ready and without one, and how long a tab
// at a folder of 100,000 files takes to show them. Prints "name: value unit" lines and
// checks nothing. Run under Wine with:
//   cmake --build --preset win64 --target tab_open_bench
//   scripts/wine-run build/win64/tests/bench/tab_open_bench.exe [folder for the test files]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "platform/Handles.h"

namespace {
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void pumpUntil(const std::function<bool()>& done) {
    const auto start = Clock::now();
    MSG msg;
    while (!done() && secondsSince(start) < 60) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(1);
    }
}

int spares(MainWindow& window) {
    const PageControl& strip = window.tabStrip();
    int n = 0;
    for (int i = 0; i < strip.pageCount(); ++i) n += strip.tag(i) == int(SheetState::Spare);
    return n;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::wstring folderOf(const std::wstring& base, int n) {
    const std::wstring folder = base + L"\\files-" + std::to_wstring(n);
    CreateDirectoryW(base.c_str(), nullptr);
    if (CreateDirectoryW(folder.c_str(), nullptr))
        for (int i = 0; i < n; ++i)
            FileHandle(CreateFileW((folder + L"\\file" + std::to_wstring(i) + L".txt").c_str(), GENERIC_WRITE, 0,
                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    return folder;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring base = argc > 1 ? argv[1] : std::wstring(temp) + L"tidewren-bench";
    const std::wstring program = base + L"\\program\\";
    CreateDirectoryW(base.c_str(), nullptr);
    CreateDirectoryW(program.c_str(), nullptr);
    CreateDirectoryW((program + L"config").c_str(), nullptr);
    DeleteFileW((program + L"config\\history.dat").c_str());

    AppServices services(program + L"TidewrenExplorer.exe");
    // No greeting of a first run, and the web site is a local port where nothing listens.
    settings().setCommon(L"Application_FirstRun", L"0");
    settings().setCommon(L"WebSite", L"127.0.0.1:9");
    MainWindow window;
    window.show(SW_SHOWNORMAL);  // the first tab
    TabManager& tabs = window.tabs();

    constexpr int rounds = 5;
    std::vector<double> direct, revealed;
    for (int round = 0; round < rounds; ++round) {
        // Right after an opening no spare is ready yet: the pane is made on the spot.
        auto start = Clock::now();
        tabs.openTab(FolderTarget::blank());
        direct.push_back(secondsSince(start));
        pumpUntil([&] { return spares(window) == 1; });
        start = Clock::now();
        tabs.openTab(FolderTarget::blank());
        revealed.push_back(secondsSince(start));
    }
    std::printf("open blank tab, pane made on the spot (median of %d): %.4f s\n", rounds, median(direct));
    std::printf("open blank tab, spare revealed (median of %d): %.4f s\n", rounds, median(revealed));
    std::printf("spare speed-up: %.0f x\n", median(direct) / std::max(median(revealed), 1e-6));

    const std::wstring huge = folderOf(base, 100000);
    pumpUntil([&] { return spares(window) == 1; });
    const auto start = Clock::now();
    tabs.openTab(FolderTarget::atPath(huge));
    ShellList& list = tabs.activePane()->list();
    double fillStarted = 0, fillCompleted = 0;
    list.onFillStart = [&] { fillStarted = secondsSince(start); };
    list.onFillComplete = [&] { fillCompleted = secondsSince(start); };
    double linkedFollowed = 0;
    auto paneHandler = list.onFolderChanged;
    list.onFolderChanged = [&] {
        linkedFollowed = secondsSince(start);  // the tree and the other linked controls are done
        paneHandler();
    };
    pumpUntil([&] { return list.count() == 100000; });
    const double shown = secondsSince(start);
    std::printf("open tab at a folder of 100000 files: its timer tick after %.3f s, filled after %.3f s, "
                "the tree there after %.3f s, the pane's folder change done after %.3f s\n",
                fillStarted, fillCompleted, linkedFollowed, shown);
    return 0;
}
