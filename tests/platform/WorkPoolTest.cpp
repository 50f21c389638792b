#include "platform/win/WorkPool.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <objbase.h>

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "support/ErrorRecorder.h"
#include "support/GuiTest.h"

using namespace std::chrono_literals;
using guitest::pumpUntil;

namespace {
// A job that holds its worker until released, as a long decode does, checking its stop token.
struct Gate {
    std::atomic<bool> open{false}, entered{false}, sawStop{false};
    void pass(const StopToken& stop) {
        entered = true;
        while (!open && !stop.stopRequested()) Sleep(1);
        sawStop = stop.stopRequested();
    }
};

bool waitFor(const std::atomic<bool>& flag) {
    return pumpUntil([&] { return flag.load(); }, 5s);
}
}  // namespace

TEST(WorkPool, ResultsArriveOnTheUserInterfaceThreadFromWorkersWithComStarted) {
    WorkPool pool(2);
    EXPECT_EQ(pool.threadCount(), 2u);
    WorkOwner owner(pool);
    const DWORD uiThread = GetCurrentThreadId();
    struct Seen {
        DWORD thread;
        bool com;
    };
    std::optional<Seen> seen;
    DWORD deliveredOn = 0;
    owner.submit(
        WorkPool::Priority::Soon,
        [](const StopToken&) {
            APTTYPE type;
            APTTYPEQUALIFIER qualifier;
            const bool known = CoGetApartmentType(&type, &qualifier) == S_OK;
            // The first single-threaded apartment of a process is its main one.
            return Seen{GetCurrentThreadId(), known && (type == APTTYPE_STA || type == APTTYPE_MAINSTA)};
        },
        [&](Seen result) {
            seen = result;
            deliveredOn = GetCurrentThreadId();
        });
    // Nothing arrives before the message loop runs.
    Sleep(100);
    EXPECT_FALSE(seen);
    ASSERT_TRUE(pumpUntil([&] { return seen.has_value(); }, 5s));
    EXPECT_NE(seen->thread, uiThread);
    EXPECT_TRUE(seen->com);
    EXPECT_EQ(deliveredOn, uiThread);
}

TEST(WorkPool, ACancelledOrGoneOwnerGetsNoLateResultsAndItsRunningJobIsToldToStop) {
    WorkPool pool(2);
    for (const bool ownerGoes : {false, true}) {
        SCOPED_TRACE(ownerGoes ? "owner gone" : "owner cancelled");
        auto owner = std::make_unique<WorkOwner>(pool);
        Gate gate;
        bool late = false, queuedRan = false;
        owner->submit(WorkPool::Priority::Now, [&](const StopToken& stop) { gate.pass(stop); }, [&] { late = true; });
        ASSERT_TRUE(waitFor(gate.entered));
        // Every worker busy: the next job waits in the queue.
        Gate other;
        WorkOwner bystander(pool);
        bystander.submit(WorkPool::Priority::Now, [&](const StopToken& stop) { other.pass(stop); }, [] {});
        ASSERT_TRUE(waitFor(other.entered));
        owner->submit(WorkPool::Priority::Later, [&](const StopToken&) { queuedRan = true; }, [&] { late = true; });

        if (ownerGoes)
            owner.reset();
        else
            owner->cancel();
        ASSERT_TRUE(waitFor(gate.sawStop));
        other.open = true;
        ASSERT_TRUE(pumpUntil([&] { return pool.pending() == 0; }, 5s));
        guitest::pumpFor(50ms);  // a late delivery, posted as the jobs ended, would have come by now
        EXPECT_FALSE(late);
        EXPECT_FALSE(queuedRan);
        EXPECT_FALSE(other.sawStop);  // another owner's work goes on
    }
}

TEST(WorkPool, AnOwnerCancelledGoesOnWithNewWork) {
    WorkPool pool(1);
    WorkOwner owner(pool);
    std::vector<int> delivered;
    Gate gate;
    owner.submit(WorkPool::Priority::Soon, [&](const StopToken& stop) { gate.pass(stop); return 1; },
                 [&](int n) { delivered.push_back(n); });
    ASSERT_TRUE(waitFor(gate.entered));
    owner.cancel();
    owner.submit(WorkPool::Priority::Soon, [](const StopToken&) { return 2; }, [&](int n) { delivered.push_back(n); });
    // One worker and deliveries in the order the jobs ended: the first job's comes before.
    ASSERT_TRUE(pumpUntil([&] { return !delivered.empty(); }, 5s));
    EXPECT_EQ(delivered, std::vector<int>{2});
}

TEST(WorkPool, AFailingJobReachesTheErrorBoxOnTheUserInterfaceThread) {
    ErrorRecorder errors;
    WorkPool pool(1);
    WorkOwner owner(pool);
    bool delivered = false;
    owner.submit(
        WorkPool::Priority::Soon, [](const StopToken&) -> int { throw AppError(L"Cannot read the folder"); },
        [&](int) { delivered = true; });
    ASSERT_TRUE(pumpUntil([&] { return !errors.messages.empty(); }, 5s));
    EXPECT_EQ(errors.messages, std::vector<std::wstring>{L"Cannot read the folder"});
    EXPECT_FALSE(delivered);
}

TEST(WorkPool, EndingWhileJobsRunWaitsOnlyForJobsThatStopAndLeavesTheRestBehindAfterTheDeadline) {
    // A job that looks at its token ends at once.
    {
        Gate gate;
        auto pool = std::make_unique<WorkPool>(2);
        const auto owner = pool->addOwner();
        pool->submit(owner, WorkPool::Priority::Soon, [&](const StopToken& stop) {
            gate.pass(stop);
            return WorkPool::Delivery();
        });
        for (int i = 0; i < 20; ++i) pool->submitUnowned(WorkPool::Priority::Later, [] {
            Sleep(200);
            return WorkPool::Delivery();
        });
        ASSERT_TRUE(waitFor(gate.entered));
        const auto start = std::chrono::steady_clock::now();
        pool.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        EXPECT_TRUE(gate.sawStop);
    }
    // One that cannot stop (a decoder inside a library) is waited for up to the deadline only.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto entered = std::make_shared<std::atomic<bool>>(false);
    auto pool = std::make_unique<WorkPool>(1);
    pool->submitUnowned(WorkPool::Priority::Soon, [release, entered] {
        *entered = true;
        while (!*release) Sleep(5);
        return WorkPool::Delivery();
    });
    while (!*entered) Sleep(1);
    const auto start = std::chrono::steady_clock::now();
    pool.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(WorkPool::shutdownDeadlineMs - 100));
    EXPECT_LT(took, std::chrono::milliseconds(WorkPool::shutdownDeadlineMs + 1000));
    *release = true;  // the worker ends by itself, holding only what it shares with nobody else
    Sleep(50);
}

TEST(WorkPool, ManyResultsAreDeliveredInBatchesThatLeaveRoomForInput) {
    WorkPool pool(2);
    WorkOwner owner(pool);
    int delivered = 0;
    for (int i = 0; i < 200; ++i)
        owner.submit(WorkPool::Priority::Soon, [](const StopToken&) { return 0; }, [&](int) {
            ++delivered;
            Sleep(1);
        });
    // Input posted now is handled before all 200 results, each taking a millisecond, are through.
    int deliveredAtInput = -1;
    guitest::TestWindow window(L"input");
    const auto start = std::chrono::steady_clock::now();
    while (pool.pending() > 0 && std::chrono::steady_clock::now() - start < 5s) Sleep(5);
    PostMessageW(window.handle(), WM_NULL, 0, 0);
    MSG msg;
    while (deliveredAtInput < 0 && GetMessageW(&msg, nullptr, 0, 0)) {
        if (msg.hwnd == window.handle() && msg.message == WM_NULL) deliveredAtInput = delivered;
        DispatchMessageW(&msg);
    }
    ASSERT_TRUE(pumpUntil([&] { return delivered == 200; }, 5s));
    EXPECT_LT(deliveredAtInput, 200);
}
