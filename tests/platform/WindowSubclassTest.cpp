/*
 * Checks, on a real window, how a WindowSubclass puts a handler in front of the window's own
 * procedure and takes it away again. Private messages go in through the fixture. The answer that
 * comes back, together with the log the window procedure keeps in a global vector, shows who
 * handled a message and in what order. A handler passes a message on with DefSubclassProc, or
 * keeps it by returning without that call. The log outlives a single test, so it is cleared before
 * its contents are compared.
 */
#include "platform/win/WindowSubclass.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "core/AppError.h"
#include "platform/win/OwnedWindow.h"
#include "support/ErrorRecorder.h"

namespace {
constexpr UINT ask = WM_APP;         // the window's own procedure answers 100 + wParam
constexpr UINT askAgain = WM_APP + 1;
constexpr LRESULT ownAnswer = 100;

// What the window's own procedure was sent, in order.
std::vector<std::pair<UINT, WPARAM>> ownSeen;

// Logs the two private messages only, so that whatever else the system sends cannot upset the
// exact comparisons of ownSeen. The wParam in the answer shows whether a handler changed it on the
// way: 1 gives 101, 11 gives 111.
LRESULT CALLBACK ownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ask || message == askAgain) {
        ownSeen.emplace_back(message, wParam);
        return ownAnswer + LRESULT(wParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class WindowSubclassTest : public testing::Test {
protected:
    WindowSubclassTest() {
        registerWindowClass(L"TidewrenSubclassedWindow", ownProc);
        window = CreateWindowExW(0, L"TidewrenSubclassedWindow", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ownSeen.clear();
    }
    ~WindowSubclassTest() override {
        // TheWindowMayGoFirst has already destroyed the window by the time it gets here.
        if (IsWindow(window)) DestroyWindow(window);
    }

    // The window belongs to the calling thread, so SendMessageW returns only after the handlers
    // and the window procedure have run, and the caller can check their traces at once.
    LRESULT send(UINT message, WPARAM wParam = 0) { return SendMessageW(window, message, wParam, 0); }

    HWND window = nullptr;
};
}  // namespace

TEST_F(WindowSubclassTest, TheHandlerSeesMessagesFirstAndSwallowsOrPassesThemOn) {
    // Each case is sent wParam 1. Passed on, it gives 101; the changing handler sends 11 on, gets
    // 111 back and doubles it to 222; the swallowing one answers 7 and leaves the log empty.
    const struct {
        const char* what;
        WindowSubclass::Handler handler;
        LRESULT result;
        std::vector<std::pair<UINT, WPARAM>> ownSees;
    } cases[] = {
        {"passed on", [](HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefSubclassProc(w, m, wp, lp); },
         ownAnswer + 1, {{ask, 1}}},
        {"passed on changed, its result changed",
         [](HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefSubclassProc(w, m, wp + 10, lp) * 2; },
         (ownAnswer + 11) * 2, {{ask, 11}}},
        {"swallowed", [](HWND, UINT, WPARAM, LPARAM) { return LRESULT(7); }, 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ownSeen.clear();
        std::vector<UINT> handlerSaw;
        // Starts at a size the log does not reach here, so a handler that never ran fails the
        // check for 0 below.
        std::size_t ownSeenBefore = 99;
        // Declared after the locals its handler refers to, so it is destroyed before them, and
        // before the next case installs its own.
        const WindowSubclass subclass(window, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == ask) {
                handlerSaw.push_back(m);
                ownSeenBefore = ownSeen.size();
            }
            return c.handler(w, m, wp, lp);
        });
        EXPECT_EQ(send(ask, 1), c.result);
        EXPECT_EQ(handlerSaw, std::vector<UINT>{ask});
        EXPECT_EQ(ownSeenBefore, 0u) << "the handler comes first";
        EXPECT_EQ(ownSeen, c.ownSees);
    }
}

TEST_F(WindowSubclassTest, DestroyingItGivesTheWindowItsOwnHandlingBackInAnyOrder) {
    auto swallowing = [](LRESULT answer) {
        // The answer is captured by copy, because the parameter of swallowing is gone by the time
        // the handler runs.
        return [answer](HWND w, UINT m, WPARAM wp, LPARAM lp) { return m == ask ? answer : DefSubclassProc(w, m, wp, lp); };
    };
    for (const bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst ? "first made goes first" : "last made goes first");
        auto first = std::make_unique<WindowSubclass>(window, swallowing(1));
        auto second = std::make_unique<WindowSubclass>(window, swallowing(2));
        EXPECT_EQ(send(ask), 2) << "the one made last is in front";
        (firstGoesFirst ? first : second).reset();
        // With the first gone, the second still answers 2; with the second gone, the first is no
        // longer hidden and answers 1.
        EXPECT_EQ(send(ask), firstGoesFirst ? 2 : 1);
        // One of the two is already empty, and resetting it again does nothing.
        first.reset();
        second.reset();
        ownSeen.clear();
        EXPECT_EQ(send(ask, 5), ownAnswer + 5);
        EXPECT_EQ(ownSeen.size(), 1u);
    }
}

TEST_F(WindowSubclassTest, TheWindowMayGoFirst) {
    std::vector<UINT> seen;
    // An optional lets the test end the subclass at a chosen moment, here after its window is
    // gone.
    std::optional<WindowSubclass> subclass;
    subclass.emplace(window, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        seen.push_back(m);
        return DefSubclassProc(w, m, wp, lp);
    });
    ASSERT_TRUE(DestroyWindow(window));
    // WM_NCDESTROY is the last message a window gets and follows WM_DESTROY, so seeing one without
    // the other places the removal between them.
    EXPECT_NE(std::find(seen.begin(), seen.end(), UINT(WM_DESTROY)), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), UINT(WM_NCDESTROY)), seen.end()) << "the subclass is gone by then";

    const std::size_t seenWhileAlive = seen.size();
    subclass.reset();  // nothing left to remove
    EXPECT_EQ(seen.size(), seenWhileAlive);
}

// A failing handler: the error box tells of it, and the window gets the message exactly
// once, whether or not the handler had passed it on.
TEST_F(WindowSubclassTest, AFailingHandlerGoesToTheErrorBoxAndTheMessageReachesTheWindowOnce) {
    // With wParam 4, a message not yet passed on still reaches the window and its answer, 104, is
    // returned; one already passed on is not sent again, and the result is 0.
    const struct {
        const char* what;
        bool passOnFirst;
        bool sendAnotherFirst;  // a nested message the handler passes on
        LRESULT result;
        std::vector<std::pair<UINT, WPARAM>> ownSees;
    } cases[] = {
        {"before passing it on", false, false, ownAnswer + 4, {{ask, 4}}},
        {"after passing it on", true, false, 0, {{ask, 4}}},
        {"before passing it on, after passing on another", false, true, ownAnswer + 4, {{askAgain, 9}, {ask, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ownSeen.clear();
        const ErrorRecorder errors;
        const WindowSubclass subclass(window, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            // The nested askAgain comes back through this same handler and leaves here without
            // throwing. Passing it on must not count as passing on the outer ask, which is still
            // under way.
            if (m != ask) return DefSubclassProc(w, m, wp, lp);
            if (c.sendAnotherFirst) SendMessageW(w, askAgain, 9, 0);
            if (c.passOnFirst) DefSubclassProc(w, m, wp, lp);
            throw AppError(L"处理失败");
        });
        EXPECT_EQ(send(ask, 4), c.result);
        EXPECT_EQ(ownSeen, c.ownSees);
        EXPECT_EQ(errors.messages, std::vector<std::wstring>{L"处理失败"});
    }
}
