// What a user waits for when resizing the main window: with the easy filter bar shown over a
// folder of many initials and types, the window goes 1440 -> 1000 -> 640 -> 1000 -> 1440 px
// wide, with 1 and with 10 tabs. For each step: the time until every window has painted, how
// often the active list was moved and painted, and how many windows painted more than once.
// Prints "name: value unit" lines and checks nothing. Run under Wine with:
//   cmake --build --preset win64 --target window_resize_bench
//   scripts/wine-run build/win64/tests/bench/window_resize_bench.exe [folder for the test files]
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "BenchSupport.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace {

// Messages seen by the thread's windows, counted per window.
struct Counts {
    std::map<HWND, int> paints;
    HWND list = nullptr;
    int listMoves = 0;
};
Counts* counting = nullptr;

LRESULT CALLBACK onSent(int code, WPARAM wParam, LPARAM lParam) {
    const auto& sent = *reinterpret_cast<CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && counting) {
        if (sent.message == WM_PAINT) ++counting->paints[sent.hwnd];
        if (sent.message == WM_WINDOWPOSCHANGED && sent.hwnd == counting->list &&
            !(reinterpret_cast<WINDOWPOS*>(sent.lParam)->flags & SWP_NOSIZE && reinterpret_cast<WINDOWPOS*>(sent.lParam)->flags & SWP_NOMOVE))
            ++counting->listMoves;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK onTaken(int code, WPARAM wParam, LPARAM lParam) {
    const auto& taken = *reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && counting && taken.message == WM_PAINT) ++counting->paints[taken.hwnd];
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Until the queue has run dry and every window has painted.
void settle(HWND window) {
    for (int quiet = 0; quiet < 3;) {
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        MSG msg;
        bool any = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            any = true;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        GdiFlush();
        quiet = any ? 0 : quiet + 1;
    }
}

// 60 initials and 40 types: the easy filter bar's rows wrap when the window is narrow.
std::wstring mixedFolder(const std::wstring& base) {
    const std::wstring folder = base + L"\\resize-mixed";
    CreateDirectoryW(base.c_str(), nullptr);
    if (CreateDirectoryW(folder.c_str(), nullptr)) {
        const std::wstring initials = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789中文資料夾照片音乐视频图表文档歌曲电影书本信件表格";
        for (std::size_t i = 0; i < initials.size(); ++i)
            for (int k = 0; k < 4; ++k)
                FileHandle(CreateFileW((folder + L"\\" + initials[i] + L"file" + std::to_wstring(k) + L".t" +
                                        std::to_wstring((i * 4 + std::size_t(k)) % 40))
                                           .c_str(),
                                       GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    return folder;
}

void resizes(const std::wstring& folder, int tabCount) {
    MainWindow window;
    window.show(SW_SHOWNORMAL);
    SetWindowPos(window.handle(), nullptr, 0, 0, 1440, 900, SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < tabCount; ++i) window.tabs().openTab(FolderTarget::atPath(folder));
    pumpUntil([&] {
        for (const auto& tab : window.tabs().panes())
            if (!tab.pane || tab.pane->list().listing() || tab.pane->list().path().empty()) return false;
        return int(window.tabs().panes().size()) > tabCount;
    });
    FolderPane& pane = *window.tabs().activePane();
    pane.showEasyFilterBar();
    settle(window.handle());

    Counts counts;
    counts.list = pane.list().listView();
    const HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, onSent, nullptr, GetCurrentThreadId());
    const HHOOK taken = SetWindowsHookExW(WH_GETMESSAGE, onTaken, nullptr, GetCurrentThreadId());
    for (const int width : {1000, 640, 1000, 1440}) {
        counts = {{}, counts.list, 0};
        counting = &counts;
        const auto start = Clock::now();
        SetWindowPos(window.handle(), nullptr, 0, 0, width, 900, SWP_NOZORDER | SWP_NOACTIVATE);
        const double laidOut = secondsSince(start);
        settle(window.handle());
        const double seconds = secondsSince(start);
        counting = nullptr;
        int paints = 0, repainted = 0;
        for (const auto& [hwnd, n] : counts.paints) {
            paints += n;
            repainted += n > 1;
        }
        std::printf("%d tab(s), resize to %4d px: %.3f s until painted (laid out in %.3f s); list moved %d and "
                    "painted %d times; %d paints of %d windows, %d windows painted more than once\n",
                    tabCount, width, seconds, laidOut, counts.listMoves, counts.paints[counts.list], paints,
                    int(counts.paints.size()), repainted);
    }
    UnhookWindowsHookEx(sent);
    UnhookWindowsHookEx(taken);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring base = benchBaseFolder(argc, argv);
    const std::wstring program = benchProgramFolder(base);
    DeleteFileW((program + L"config\\history.dat").c_str());

    AppServices services(program + L"TidewrenExplorer.exe");
    // No greeting of a first run, and the web site is a local port where nothing listens.
    settings().setCommon(L"Application_FirstRun", L"0");
    settings().setCommon(L"WebSite", L"127.0.0.1:9");
    const std::wstring folder = mixedFolder(base);
    for (const int tabs : {1, 10}) resizes(folder, tabs);
    return 0;
}
