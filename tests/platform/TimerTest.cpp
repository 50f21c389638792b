#include "platform/win/Timer.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "support/ErrorRecorder.h"
#include "support/GuiTest.h"

using namespace std::chrono_literals;
using guitest::pumpFor;
using guitest::pumpUntil;

namespace {
// Takes the thread's next due WM_TIMER off the queue without running it, as a message loop
// that is about to dispatch it has; false when none came in time. Nothing else is run.
bool takeDueTimerMessage(MSG& message) {
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (!PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
    }
    return true;
}
}  // namespace

TEST(Timer, RepeatsUntilStopped) {
    int ticks = 0;
    Timer timer([&] { ++ticks; });
    EXPECT_FALSE(timer.running());
    timer.start(20);
    EXPECT_TRUE(timer.running());
    ASSERT_TRUE(pumpUntil([&] { return ticks >= 3; }));
    EXPECT_TRUE(timer.running());
    timer.stop();
    EXPECT_FALSE(timer.running());
    const int stoppedAt = ticks;
    pumpFor(100ms);  // five periods: a stopped timer must not tick in any
    EXPECT_EQ(ticks, stoppedAt);
}

TEST(Timer, StartOnceTicksOnceAndIsNoLongerRunningInItsTick) {
    int ticks = 0;
    std::vector<bool> runningInTick;
    Timer timer([&] {
        ++ticks;
        runningInTick.push_back(timer.running());
    });
    // Restarting replaces what ran before: here a quicker repeating timer.
    timer.start(20);
    timer.startOnce(60);
    ASSERT_TRUE(pumpUntil([&] { return ticks == 1; }));
    pumpFor(100ms);  // the replaced repeating timer would tick several times meanwhile
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(runningInTick, std::vector<bool>{false});
    EXPECT_FALSE(timer.running());
}

TEST(Timer, AOneShotMayStartItselfAgainFromItsTick) {
    int ticks = 0;
    Timer timer([&] {
        if (++ticks < 3) timer.startOnce(10);
    });
    timer.startOnce(10);
    ASSERT_TRUE(pumpUntil([&] { return ticks == 3; }));
    EXPECT_FALSE(timer.running());
    pumpFor(50ms);  // five periods: no fourth tick
    EXPECT_EQ(ticks, 3);
}

// A WM_TIMER already taken from the queue when its timer stops or goes, then dispatched
// as the message loop does: it must find nothing. Another running Timer keeps the callback
// in use, or the system itself would drop the message.
TEST(Timer, NoTickAfterStopOrDestructionEvenWithOneAlreadyDue) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "stopped");
        int ticks = 0, otherTicks = 0;
        Timer other([&] { ++otherTicks; });
        other.start(10000);
        auto timer = std::make_unique<Timer>([&] { ++ticks; });
        timer->start(10);
        MSG due{};
        ASSERT_TRUE(takeDueTimerMessage(due));
        if (destroy)
            timer.reset();
        else
            timer->stop();
        DispatchMessageW(&due);
        pumpFor(50ms);  // five periods: the gone timer must not tick
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(otherTicks, 0);
    }
}

TEST(Timer, ATickMayDestroyItsOwnTimer) {
    int ticks = 0;
    std::unique_ptr<Timer> timer;
    timer = std::make_unique<Timer>([&] {
        ++ticks;
        timer.reset();
    });
    timer->start(10);
    ASSERT_TRUE(pumpUntil([&] { return ticks == 1; }));
    pumpFor(50ms);  // five periods: no tick of the destroyed timer
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer);
}

// A tick that runs a modal loop (a message box, a shell dialog) pumps the timer's own
// messages; the next tick waits until it is done.
TEST(Timer, ATickThatPumpsMessagesIsNotEnteredAgain) {
    int ticks = 0, depth = 0, deepest = 0, ticksWhilePumping = -1;
    Timer timer([&] {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        if (ticks == 1) {
            pumpFor(60ms);  // a modal loop running over several periods
            ticksWhilePumping = ticks - 1;
        }
        --depth;
    });
    timer.start(10);
    ASSERT_TRUE(pumpUntil([&] { return ticks >= 3; }));
    timer.stop();
    EXPECT_EQ(ticksWhilePumping, 0);
    EXPECT_EQ(deepest, 1);
}

TEST(Timer, AFailingTickGoesToTheErrorBoxAndTheTimerGoesOn) {
    ErrorRecorder errors;
    int ticks = 0;
    Timer timer([&] {
        if (++ticks == 1) throw AppError(L"刷新失败");
    });
    timer.start(10);
    ASSERT_TRUE(pumpUntil([&] { return ticks >= 3; }));
    timer.stop();
    EXPECT_EQ(errors.messages, std::vector<std::wstring>{L"刷新失败"});
}
