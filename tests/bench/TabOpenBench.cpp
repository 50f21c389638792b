// What a user waits for with tabs:
// - opening a tab with a spare pane ready and without one;
// - a start with a folder of 100,000 files as the argument, beside a start with a folder of
//   10 files and the bare enumeration of the big folder in the same run;
// - a start with 1 and with 40 saved tabs: until the window answers and the active tab's
//   list holds its folder, and until every tab's pane is made;
// - the messages the user-interface thread wakes up for each second while the window sits idle,
//   with 1 and with 40 tabs.
// Prints "name: value unit" lines and checks nothing. Run under Wine with:
//   cmake --build --preset win64 --target tab_open_bench
//   scripts/wine-run build/win64/tests/bench/tab_open_bench.exe [folder for the test files]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "BenchSupport.h"
#include "core/TabHistory.h"
#include "platform/win/Handles.h"
#include "platform/win/TextFile.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace {

int spares(MainWindow& window) {
    const PageControl& strip = window.tabStrip();
    int n = 0;
    for (int i = 0; i < strip.sheetCount(); ++i) n += strip.tag(i) == int(SheetState::Spare);
    return n;
}

// Messages the thread takes from its queue per second, over that many seconds of no input.
double wakeUpsPerSecond(double seconds) {
    int messages = 0;
    const auto start = Clock::now();
    for (double left = seconds; left > 0; left = seconds - secondsSince(start)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(left * 1000) + 1, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ++messages;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return messages / seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A folder of n empty files, made once and kept for later runs.
std::wstring folderOf(const std::wstring& base, const std::wstring& name, int n) {
    const std::wstring folder = base + L"\\" + name;
    CreateDirectoryW(base.c_str(), nullptr);
    if (CreateDirectoryW(folder.c_str(), nullptr))
        for (int i = 0; i < n; ++i)
            FileHandle(CreateFileW((folder + L"\\file" + std::to_wstring(i) + L".txt").c_str(), GENERIC_WRITE, 0,
                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    return folder;
}

std::wstring folderOf(const std::wstring& base, int n) { return folderOf(base, L"files-" + std::to_wstring(n), n); }

void spareOpenings() {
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
}

// The moments of one start, in seconds from the making of the main window.
struct StartTimes {
    double shown = 0;       // show() came back: the window answers
    double fillStart = 0;   // the active list's fill began
    double folderDone = 0;  // the pane followed its folder change (tree, path bar, caption)
    double listFilled = 0;  // that, and the active list holds its folder's items
    double allPanes = 0;    // every tab has its pane
};

StartTimes timeStart(std::vector<std::wstring> arguments, int expectedItems, int tabCount) {
    StartTimes t;
    const auto start = Clock::now();
    MainWindow window(std::move(arguments));
    window.show(SW_SHOWNORMAL);
    t.shown = secondsSince(start);
    FolderPane* pane = window.tabs().activePane();
    ShellList& list = pane->list();
    // The pane opens its folder on a later tick: these are in time.
    list.onFillStart = [&] { t.fillStart = secondsSince(start); };
    const auto paneHandler = list.onFolderChanged;
    list.onFolderChanged = [&] {
        paneHandler();
        t.folderDone = secondsSince(start);
    };
    pumpUntil([&] { return list.count() == expectedItems && t.folderDone > 0; });
    t.listFilled = secondsSince(start);
    pumpUntil([&] {
        int built = 0;
        for (const auto& tab : window.tabs().panes()) built += tab.pane != nullptr;
        return built >= tabCount;
    });
    t.allPanes = secondsSince(start);
    list.onFillStart = nullptr;
    list.onFolderChanged = paneHandler;
    return t;
}

void hugeFolderAtStart(const std::wstring& base) {
    const std::wstring small = folderOf(base, 10), huge = folderOf(base, 100000);
    constexpr int rounds = 3;
    std::vector<double> bare, smallStart, hugeStart;
    StartTimes hugeTimes;
    bareEnumeration(huge);  // warm the caches the same way for all
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(bareEnumeration(huge));
        smallStart.push_back(timeStart({small}, 10, 1).listFilled);
        hugeTimes = timeStart({huge}, 100000, 1);
        hugeStart.push_back(hugeTimes.listFilled);
    }
    const double extra = median(hugeStart) - median(smallStart);
    std::printf("bare enumeration of 100000 files (median of %d): %.3f s\n", rounds, median(bare));
    std::printf("start at a folder of 10 files until its tab is done (median of %d): %.3f s\n", rounds,
                median(smallStart));
    std::printf("start at a folder of 100000 files until its tab is done (median of %d): %.3f s\n", rounds,
                median(hugeStart));
    std::printf("the big folder's extra over the bare enumeration: %.3f s = %.2f x\n", extra, extra / median(bare));
    std::printf("  last big start: window shown %.3f s, fill began %.3f s, folder change followed %.3f s, "
                "list full and tab done %.3f s\n",
                hugeTimes.shown, hugeTimes.fillStart, hugeTimes.folderDone, hugeTimes.listFilled);
}

void savedTabsAtStart(const std::wstring& base, const std::wstring& historyFile) {
    std::vector<std::wstring> folders;
    for (int i = 0; i < 40; ++i) folders.push_back(folderOf(base, L"tab-" + std::to_wstring(i), 20));
    constexpr int rounds = 3;
    for (const int count : {1, 40}) {
        // The last line's tab is the active one.
        const std::vector<std::wstring> saved(folders.end() - count, folders.end());
        std::vector<double> shown, filled, all;
        for (int round = 0; round < rounds; ++round) {
            writeTextFile(historyFile, historyFileText(saved));
            const StartTimes t = timeStart({}, 20, count);
            shown.push_back(t.shown);
            filled.push_back(t.listFilled);
            all.push_back(t.allPanes);
        }
        std::printf("start with %d saved tabs (median of %d): window answers %.3f s, active list full %.3f s, "
                    "every pane made %.3f s\n",
                    count, rounds, median(shown), median(filled), median(all));
    }
    for (const int count : {1, 40}) {
        writeTextFile(historyFile, historyFileText(std::vector<std::wstring>(folders.end() - count, folders.end())));
        MainWindow window;
        window.show(SW_SHOWNORMAL);
        pumpUntil([&] {
            int built = 0;
            for (const auto& tab : window.tabs().panes()) built += tab.pane != nullptr;
            return built >= count;
        });
        const auto settle = Clock::now();
        pumpUntil([&] { return secondsSince(settle) > 3; });
        std::printf("idle with %d tabs: %.1f wake-ups per second\n", count, wakeUpsPerSecond(5));
    }
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring base = benchBaseFolder(argc, argv);
    const std::wstring program = benchProgramFolder(base);
    const std::wstring historyFile = program + L"config\\history.dat";
    DeleteFileW(historyFile.c_str());

    AppServices services(program + L"TidewrenExplorer.exe");
    // No greeting of a first run, and the web site is a local port where nothing listens.
    settings().setCommon(L"Application_FirstRun", L"0");
    settings().setCommon(L"WebSite", L"127.0.0.1:9");
    spareOpenings();
    hugeFolderAtStart(base);
    savedTabsAtStart(base, historyFile);
    return 0;
}
