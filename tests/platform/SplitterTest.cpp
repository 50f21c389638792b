/*
 * Works a Splitter inside a test window and checks where its bar and panes end up after resizes,
 * position requests, drags and hot spot clicks. Mouse messages are sent, not posted, so their
 * effect can be read on the next line. The thread through the cases is that the position or share
 * asked for is kept apart from the one shown: a tight size limits only what is shown, and the
 * request counts again when there is room. The bar is 7 pixels thick throughout, which is the 7 in
 * the expected sums.
 */
#include "platform/controls/Splitter.h"

#include <gtest/gtest.h>

#include "support/GuiTest.h"

namespace {
class SplitterTest : public testing::Test {
protected:
    SplitterTest() : window(L"splitter", 800, 600) {}

    // MoveWindow delivers the size change before it returns, so positions can be checked straight
    // after it.
    void resize(Splitter& s, int width, int height) { MoveWindow(s.handle(), 0, 0, width, height, TRUE); }
    // The rectangle is in screen coordinates; only differences are used, so it does not matter
    // where the window lies.
    int paneExtent(Splitter& s, int index, bool horizontal) {
        RECT r;
        GetWindowRect(s.pane(index), &r);
        return horizontal ? r.right - r.left : r.bottom - r.top;
    }
    // Shown as far as the splitter decides (the test window itself is not on screen).
    bool shown(HWND pane) { return (GetWindowLongW(pane, GWL_STYLE) & WS_VISIBLE) != 0; }
    // The point is in the target's client coordinates. Every message except the button-up carries
    // MK_LBUTTON, even a move sent after the release.
    void mouse(HWND target, UINT message, POINT p) {
        SendMessageW(target, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }

    guitest::TestWindow window;
};
}  // namespace

TEST_F(SplitterTest, PercentKeepsItsShareWhenResized) {
    Splitter s(window.handle(), Splitter::Orientation::Horizontal, 7);
    s.setUsePercent(true);
    resize(s, 1000, 500);
    s.setPercent(68);
    // The share is taken of the whole width, bar included: 68% of 1000 is 680, and the second pane
    // gets what is left after the bar. At 500 the same share gives 340.
    EXPECT_EQ(s.position(), 680);
    EXPECT_EQ(paneExtent(s, 0, true), 680);
    EXPECT_EQ(paneExtent(s, 1, true), 1000 - 680 - 7);
    resize(s, 500, 500);
    EXPECT_EQ(s.percent(), 68);
    EXPECT_EQ(s.position(), 340);
}

TEST_F(SplitterTest, PixelPositionSetBeforeLayoutIsKept) {
    Splitter s(window.handle(), Splitter::Orientation::Vertical, 7);
    s.setPosition(280);  // the splitter has no size yet
    resize(s, 300, 700);
    EXPECT_EQ(s.position(), 280);
    EXPECT_EQ(paneExtent(s, 0, false), 280);
    resize(s, 300, 200);  // too small: the bar stays inside
    EXPECT_EQ(s.position(), 200 - 7);
    // The height of 200 pushed the bar to 193, but that must not replace the 280 asked for, which
    // returns with the room.
    resize(s, 300, 700);
    EXPECT_EQ(s.position(), 280);
}

TEST_F(SplitterTest, DragMovesTheBarAndReportsEachChange) {
    Splitter s(window.handle(), Splitter::Orientation::Horizontal, 7);
    resize(s, 800, 400);
    s.setPosition(300);
    int changes = 0;
    s.onChange = [&] { ++changes; };
    const RECT bar = s.barRect();
    // The bar starts at 300 and is gripped at its middle, x = 303. The grip keeps its distance
    // from the bar's edge, so moving the pointer by 150 puts the position at 450, not at the
    // pointer.
    const POINT start{(bar.left + bar.right) / 2, bar.top + 20};  // away from the hot spot
    mouse(s.handle(), WM_LBUTTONDOWN, start);
    mouse(s.handle(), WM_MOUSEMOVE, {start.x + 100, start.y});
    mouse(s.handle(), WM_MOUSEMOVE, {start.x + 150, start.y});
    mouse(s.handle(), WM_LBUTTONUP, {start.x + 150, start.y});
    EXPECT_EQ(s.position(), 450);
    // One report for each move that shifted the bar; the release at the same point adds none.
    EXPECT_EQ(changes, 2);
    // This move still carries MK_LBUTTON, so only the drag having ended at the button-up keeps the
    // bar still.
    mouse(s.handle(), WM_MOUSEMOVE, {start.x + 300, start.y});  // button up: no drag
    EXPECT_EQ(s.position(), 450);
}

TEST_F(SplitterTest, HotSpotCollapsesAndRestoresTheSecondPane) {
    Splitter s(window.handle(), Splitter::Orientation::Horizontal, 7);
    resize(s, 800, 400);
    s.setPosition(500);
    int changes = 0;
    s.onChange = [&] { ++changes; };
    RECT hot = s.hotSpotRect();
    ASSERT_FALSE(IsRectEmpty(&hot));
    // The press alone does the work; no button-up is sent.
    mouse(s.handle(), WM_LBUTTONDOWN, {(hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2});
    EXPECT_TRUE(s.collapsed());
    EXPECT_FALSE(IsWindowVisible(s.pane(1)));
    EXPECT_EQ(s.position(), 800 - 7);
    // The hot spot moves with the bar, so its rectangle must be fetched again before the next
    // click.
    hot = s.hotSpotRect();
    mouse(s.handle(), WM_LBUTTONDOWN, {(hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2});
    EXPECT_FALSE(s.collapsed());
    EXPECT_EQ(s.position(), 500);
    // One change for the collapse and one for the restore; setPosition(500) ran before the
    // callback was set.
    EXPECT_EQ(changes, 2);
    s.setHotSpotVisible(false);
    hot = s.hotSpotRect();
    EXPECT_TRUE(IsRectEmpty(&hot));
}

TEST_F(SplitterTest, HotSpotCanCollapseTheFirstPane) {
    Splitter s(window.handle(), Splitter::Orientation::Horizontal, 7);
    resize(s, 800, 400);
    s.setPosition(300);
    s.setCollapsingPane(0);
    RECT hot = s.hotSpotRect();
    mouse(s.handle(), WM_LBUTTONDOWN, {(hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2});
    EXPECT_TRUE(s.collapsed());
    // With the first pane chosen, the bar goes to the near end and the second pane gets all but
    // the bar: 793 of 800.
    EXPECT_EQ(s.position(), 0);
    EXPECT_FALSE(shown(s.pane(0)));
    EXPECT_TRUE(shown(s.pane(1)));
    EXPECT_EQ(paneExtent(s, 1, true), 800 - 7);
    hot = s.hotSpotRect();
    EXPECT_EQ(hot.left, 0) << "the hot spot goes with the bar";
    mouse(s.handle(), WM_LBUTTONDOWN, {(hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2});
    EXPECT_FALSE(s.collapsed());
    EXPECT_EQ(s.position(), 300);
    EXPECT_TRUE(shown(s.pane(0)));
    EXPECT_EQ(paneExtent(s, 1, true), 800 - 300 - 7);
}

// However it is asked for, by a position, a drag or a narrower splitter, the second pane keeps
// its minimum while there is room for it.
TEST_F(SplitterTest, TheSecondPaneKeepsItsMinimum) {
    Splitter s(window.handle(), Splitter::Orientation::Horizontal, 7);
    s.setSecondPaneMinimum(200);
    s.setPosition(5000);  // before the splitter has a size: kept as asked
    EXPECT_EQ(s.position(), 5000);
    resize(s, 800, 400);
    // The 5000 is limited only now that there is a width: 800 - 7 - 200 = 593.
    EXPECT_EQ(s.position(), 800 - 7 - 200);
    EXPECT_EQ(paneExtent(s, 1, true), 200);
    s.setPosition(300);
    const RECT bar = s.barRect();
    const POINT start{(bar.left + bar.right) / 2, bar.top + 20};
    mouse(s.handle(), WM_LBUTTONDOWN, start);
    // Gripped at 303 with the bar at 300, a pointer at 790 asks for 787, and the minimum holds it
    // at 593.
    mouse(s.handle(), WM_MOUSEMOVE, {790, start.y});
    mouse(s.handle(), WM_LBUTTONUP, {790, start.y});
    EXPECT_EQ(s.position(), 800 - 7 - 200);
    resize(s, 500, 400);
    EXPECT_EQ(s.position(), 500 - 7 - 200);
    // 150 - 7 - 200 is negative, so the position stops at 0 and the second pane falls below its
    // minimum.
    resize(s, 150, 400);  // no room: the first pane gives all it has
    EXPECT_EQ(s.position(), 0);
    resize(s, 800, 400);
    s.setPosition(100);
    EXPECT_EQ(s.position(), 100) << "smaller positions are untouched";
}

TEST_F(SplitterTest, ContentFillsItsPane) {
    Splitter s(window.handle(), Splitter::Orientation::Vertical, 7);
    // The content starts as a 1 by 1 child of the test window, so both its new parent and its size
    // must come from the splitter.
    HWND content = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, window.handle(), nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    s.setPaneContent(1, content);
    resize(s, 300, 600);
    s.setPosition(200);
    EXPECT_EQ(GetParent(content), s.pane(1));
    RECT r;
    GetClientRect(content, &r);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 600 - 200 - 7);
}

TEST_F(SplitterTest, FirstPaneKeepsItsMinimumAndTheSecondGivesWayFirst) {
    Splitter s(window.handle(), Splitter::Orientation::Horizontal, 7);
    s.setUsePercent(true);
    resize(s, 1200, 400);
    s.setPercent(68);
    s.setFirstPaneMinimum(500);
    // The cases run in order on one splitter, so the last one also shows that the narrow widths
    // before it left no trace in the share.
    struct Case { int width, firstPane; };
    const Case cases[] = {
        {1200, 816},     // room enough: the share rules
        {700, 500},      // the share would give 476
        {400, 400 - 7},  // narrower than the minimum: all the room, none for pane 1
        {1000, 680},
    };
    for (const Case& c : cases) {
        resize(s, c.width, 400);
        EXPECT_EQ(s.position(), c.firstPane) << c.width;
        EXPECT_EQ(paneExtent(s, 0, true), c.firstPane) << c.width;
        EXPECT_EQ(paneExtent(s, 1, true), c.width - c.firstPane - 7) << c.width;
        EXPECT_EQ(s.percent(), 68) << "the share asked for stays";
    }

    // Dragging the bar further left stops at the minimum.
    const RECT bar = s.barRect();
    // The last case left the width at 1000 and the bar at 680. The drag asks for about 197 and is
    // held at 500. Unlike a resize, a drag sets a new share: 500 of 1000 is 50%.
    const POINT start{(bar.left + bar.right) / 2, bar.top + 20};
    mouse(s.handle(), WM_LBUTTONDOWN, start);
    mouse(s.handle(), WM_MOUSEMOVE, {200, start.y});
    mouse(s.handle(), WM_LBUTTONUP, {200, start.y});
    EXPECT_EQ(s.position(), 500);
    EXPECT_EQ(s.percent(), 50);
}
