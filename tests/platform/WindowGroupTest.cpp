#include "platform/win/WindowGroup.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "core/TabHistory.h"
#include "support/GuiTest.h"
#include "support/TempFolder.h"

namespace {
// Its own number, so that the windows of other test runs on the display never count.
class WindowGroupTest : public testing::Test {
protected:
    TempFolder folder;
    const WindowGroup group{historyFileKey(folder / L"one")};
    const WindowGroup other{historyFileKey(folder / L"two")};
};
}  // namespace

TEST_F(WindowGroupTest, CountsItsOwnMembersOnly) {
    guitest::TestWindow one(L"one"), two(L"two"), three(L"three");
    EXPECT_EQ(group.members(), 0);
    group.join(one.handle());
    group.join(two.handle());
    group.join(two.handle());
    other.join(three.handle());
    EXPECT_EQ(group.members(), 2) << "joining twice is joining once";
    EXPECT_EQ(other.members(), 1);
    group.drop(two.handle());
    EXPECT_EQ(group.members(), 1);
    EXPECT_EQ(other.members(), 1);
}

TEST_F(WindowGroupTest, OnlyTheLastToLeaveIsToldItIsTheLast) {
    auto one = std::make_unique<guitest::TestWindow>(L"one");
    guitest::TestWindow two(L"two"), three(L"three");
    for (HWND w : {one->handle(), two.handle(), three.handle()}) group.join(w);
    std::vector<bool> told;
    const auto note = [&](bool last) { told.push_back(last); };
    group.leave(three.handle(), note);
    // A window that goes without leaving, as when its process dies, counts no more.
    one.reset();
    group.leave(two.handle(), note);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_EQ(group.members(), 0);
}

// What the step runs may fail (a full disk): the failure comes out, the window is out, and the
// next window's step is not kept waiting.
TEST_F(WindowGroupTest, AFailingStepStillEnds) {
    guitest::TestWindow one(L"one"), two(L"two");
    group.join(one.handle());
    group.join(two.handle());
    EXPECT_THROW(group.leave(one.handle(), [](bool) { throw AppError(L"disk full"); }), AppError);
    EXPECT_EQ(group.members(), 1);
    // From another thread, which a step still held would keep out.
    std::optional<bool> last;
    std::thread([&] { group.leave(two.handle(), [&](bool l) { last = l; }); }).join();
    EXPECT_EQ(last, true);
}

// Two windows that close at the same moment: exactly one of them is the last.
TEST_F(WindowGroupTest, OfTwoLeavingAtOnceExactlyOneIsTheLast) {
    for (int round = 0; round < 50; ++round) {
        guitest::TestWindow one(L"one"), two(L"two");
        group.join(one.handle());
        group.join(two.handle());
        std::atomic<bool> go = false;
        std::atomic<int> lasts = 0;
        std::vector<std::thread> closing;
        for (HWND w : {one.handle(), two.handle()})
            closing.emplace_back([&, w] {
                while (!go) std::this_thread::yield();
                group.leave(w, [&](bool last) { lasts += last; });
            });
        go = true;
        for (std::thread& t : closing) t.join();
        ASSERT_EQ(lasts, 1) << "round " << round;
    }
}
