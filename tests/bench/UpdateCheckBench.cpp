// What a user feels of the update check while the web site accepts the connection and never
// answers (a server on 127.0.0.1): the longest the user-interface thread is busy at once, for
// the silent check at the start and for a check the user asks for, each from the start or the
// press until its answer is in (the goal is under 30 ms), as the longest time between two turns
// of its message loop and apart the longest time spent handling one turn's messages (on a
// machine whose cores are busy the turns also wait for the processor); how long that is; and
// for the check asked for, the time from its answer's arrival until its message box shows.
// Prints "name: value unit" lines and checks nothing. Run under Wine with:
//   cmake --build --preset win64 --target update_check_bench
//   scripts/wine-run build/win64/tests/bench/update_check_bench.exe [folder for the test files]
// (needs a display).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "BenchSupport.h"
#include "app/AppServices.h"
#include "app/MessageDialog.h"
#include "app/UpdateCheck.h"
#include "platform/win/Ole.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "support/HttpTestServer.h"

namespace {
// Notes when the program's message box comes up (as it is shown, before its own loop runs) and
// answers it from a thread timer, which that loop runs too.
struct BoxAnswerer {
    explicit BoxAnswerer(const MessageDialog& box)
        : dialog(box), timer(SetTimer(nullptr, 0, 1, onTimer)),
          hook(SetWindowsHookExW(WH_CALLWNDPROC, onCall, nullptr, GetCurrentThreadId())) {
        current = this;
    }
    ~BoxAnswerer() {
        UnhookWindowsHookEx(hook);
        KillTimer(nullptr, timer);
        current = nullptr;
    }
    static LRESULT CALLBACK onCall(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && current && !current->shownAt && call->hwnd == current->dialog.handle() &&
            call->message == WM_SHOWWINDOW && call->wParam)
            current->shownAt = Clock::now();
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
        if (current && IsWindowVisible(current->dialog.handle()))
            SendMessageW(current->dialog.dismissButton(), BM_CLICK, 0, 0);
    }

    static inline BoxAnswerer* current = nullptr;
    const MessageDialog& dialog;
    UINT_PTR timer;
    HHOOK hook;
    std::optional<Clock::time_point> shownAt;
};

struct Stretch {
    double longest = 0;          // between two turns while waiting, seconds
    double longestHandling = 0;  // of one turn's messages while waiting, seconds
    double showing = 0;          // the turn that brings the message box up, until it shows; seconds
    double waited = 0;           // seconds
    int turns = 0;
};

// The program's message loop until done(). A turn counts from the end of the one before. The
// turn in which the message box comes up is the answer's, not the waiting's: it counts apart,
// and only until the box shows, as the box's own loop takes over then.
Stretch runLoop(const std::function<bool()>& done, const BoxAnswerer& answerer) {
    Stretch stretch;
    const auto start = Clock::now();
    auto last = start;
    MSG msg;
    while (!done() && secondsSince(start) < 120) {
        MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        const auto woke = Clock::now();
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const auto now = Clock::now();
        const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
        if (answerer.shownAt && *answerer.shownAt > last) {
            stretch.showing = seconds(*answerer.shownAt - std::min(woke, *answerer.shownAt));
        } else {
            stretch.longest = std::max(stretch.longest, seconds(now - last));
            stretch.longestHandling = std::max(stretch.longestHandling, seconds(now - woke));
        }
        last = now;
        ++stretch.turns;
    }
    stretch.waited = secondsSince(start);
    return stretch;
}

void print(const char* name, const Stretch& s) {
    std::printf("%s_longest_ui_thread_stretch: %.1f ms between two turns of the loop (of %d); %.1f ms handling one "
                "turn's messages\n",
                name, s.longest * 1000, s.turns, s.longestHandling * 1000);
    std::printf("%s_until_its_answer: %.2f s\n", name, s.waited);
    if (s.showing > 0) std::printf("%s_answer_until_its_message_shows: %.1f ms\n", name, s.showing * 1000);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    OleApartment ole;
    const std::wstring base = benchBaseFolder(argc, argv);
    AppServices services(benchProgramFolder(base) + L"TidewrenExplorer.exe");

    HttpTestServer site;
    for (const char* page : {"/upgrade/checkversionl.php", "/upgrade/checkversionu.php", "/upgrade/version.php",
                             "/upgrade/info.php"})
        site.answer(page, {200, "", true});
    settings().setCommon(L"WebSite", site.host());
    settings().setCommon(L"Application_FirstRun", L"0");

    MessageDialog dialog;
    BoxAnswerer answerer(dialog);
    UpdateCheck check;
    check.start();
    print("silent_check_at_start", runLoop([&] { return check.firstCheckDone(); }, answerer));

    check.requestCheck();
    print("check_asked_for", runLoop([&] { return answerer.shownAt.has_value(); }, answerer));
    return 0;
}
