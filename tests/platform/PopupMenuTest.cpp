/*
 * Drives popup menus through clicks, pointer moves and key presses, then checks what is on screen
 * and which callbacks ran. A test builds its menus, links parents to children with addSubMenu,
 * shows the top one over the fixture's window and aims the mouse at item rectangles taken from the
 * menu itself. Mouse input goes to the window under test, while keys go to the owner window, which
 * a shown menu listens in on. Callbacks record into local counters or strings, so a wrong, missing
 * or repeated call shows up in the comparison at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarTestSupport.h"
#include "platform/controls/BarDrawing.h"
#include "platform/controls/PopupMenu.h"
#include "support/GuiTest.h"

using guitest::pumpUntil;
using namespace bartest;

namespace {
// Shared edges count as inside: an inner right of 100 fits an outer right of 100, but 101 does
// not.
bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class PopupMenuTest : public BarsFixture {
protected:
    // show() is given screen coordinates, so the client point is converted first. The ASSERT ends
    // this helper alone; the calling test carries on after a failure here.
    void showAtWindow(PopupMenu& menu, POINT client = {40, 60}) {
        ClientToScreen(window.handle(), &client);
        menu.show(window.handle(), client);
        ASSERT_TRUE(menu.isShown());
    }
};

TEST_F(PopupMenuTest, CheckInSubMenuTogglesClosesTheWholeChainThenRunsOnClick) {
    PopupMenu settings, tips;
    setUp(settings);
    setUp(tips);
    int settingsClosed = 0, tipsClosed = 0;
    settings.onClose = [&] { ++settingsClosed; };
    tips.onClose = [&] { ++tipsClosed; };
    settings.addCheck(L"智能色彩", true);
    const int sub = settings.addSubMenu(L"浮动提示", tips);
    tips.addCheck(L"文件夹提示", true);
    // Filled inside the callback, so it records the moment of the click. It stays empty if the
    // callback never runs, which also fails the comparison with two false values.
    std::vector<bool> shownWhenRun;
    int clicks = 0;
    const int check = tips.addCheck(L"文件提示", false, [&] {
        ++clicks;
        shownWhenRun = {settings.isShown(), tips.isShown()};
    });

    showAtWindow(settings);
    click(settings.handle(), centre(settings.itemRect(sub)));
    ASSERT_TRUE(tips.isShown()) << "a click opens a sub-menu at once";
    click(tips.handle(), centre(tips.itemRect(check)));

    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tips.item(check).checked);
    // The neighbouring check keeps its state: checks in one menu are independent and do not act as
    // a radio group.
    EXPECT_TRUE(tips.item(0).checked);
    EXPECT_EQ(shownWhenRun, (std::vector<bool>{false, false}));
    EXPECT_FALSE(settings.isShown());
    // Exactly 1, since closing a chain from the child must not report the parent's closing a
    // second time.
    EXPECT_EQ(settingsClosed, 1);
    EXPECT_EQ(tipsClosed, 1);
}

TEST_F(PopupMenuTest, HoverOpensSubMenuBesideItsItemAndAnotherHotItemClosesIt) {
    PopupMenu settings, startup;
    setUp(settings);
    setUp(startup);
    const int first = settings.addButton(L"清除导航记录");
    // Separators take an index as well: the button is 0, this is 1 and the sub-menu item is 2, so
    // sub - 1 below means the separator.
    settings.addSeparator();
    const int sub = settings.addSubMenu(L"启动时加载", startup);
    startup.addCheck(L"上次打开的标签页", true);

    showAtWindow(settings);
    moveTo(settings.handle(), centre(settings.itemRect(sub)));
    // Opening on hover comes after a delay, so messages are pumped until the sub-menu appears.
    ASSERT_TRUE(pumpUntil([&] { return startup.isShown(); }));

    const RECT parent = screenRect(settings.handle());
    const RECT item = toScreen(settings.handle(), settings.itemRect(sub));
    const RECT beside = screenRect(startup.handle());
    // The sub-menu may overlap its parent by up to 4 pixels but must leave no gap: with
    // parent.right at 300, a left edge from 296 to 300 passes.
    EXPECT_GE(beside.left, parent.right - 4);
    EXPECT_LE(beside.left, parent.right);
    EXPECT_LE(std::abs(beside.top - item.top), 4);

    // Across the separator into the sub-menu keeps it; another item closes it.
    moveTo(settings.handle(), centre(settings.itemRect(sub - 1)));
    EXPECT_TRUE(startup.isShown());
    moveTo(settings.handle(), centre(settings.itemRect(first)));
    EXPECT_FALSE(startup.isShown());
    EXPECT_TRUE(settings.isShown());
}

TEST_F(PopupMenuTest, ContainerShowsItsWindowInsideAtItsSizeAndTheWindowGetsClicks) {
    PopupMenu skins, settings;
    setUp(skins);
    setUp(settings);
    HWND panel = createPanel(window.handle());
    ASSERT_TRUE(panel);
    const int container = skins.addContainer(panel);
    const int sub = settings.addSubMenu(L"皮肤和外观", skins);
    settings.addCheck(L"智能色彩", true);
    // The counter is declared outside this test, so it is set to a known start before the click
    // below.
    panelClicks = 0;

    showAtWindow(settings);
    click(settings.handle(), centre(settings.itemRect(sub)));
    ASSERT_TRUE(skins.isShown());
    // While the menu is open the panel is a child of the menu's window, which is how it moves with
    // the menu and gets its own mouse messages.
    EXPECT_EQ(GetParent(panel), skins.handle());
    EXPECT_TRUE(IsWindowVisible(panel));
    const RECT item = skins.itemRect(container);
    // The item has to measure 382 by 424 exactly, and the panel must coincide with it on screen,
    // which pins the panel's size and position together.
    EXPECT_EQ(item.right - item.left, 382);
    EXPECT_EQ(item.bottom - item.top, 424);
    const RECT placed = screenRect(panel);
    const RECT expected = toScreen(skins.handle(), item);
    EXPECT_TRUE(EqualRect(&placed, &expected));
    const RECT menu = screenRect(skins.handle());
    EXPECT_TRUE(contains(menu, placed));

    // Pending paint messages are handled first, or the screenshot could catch a half-drawn menu.
    // More than 10 colours then rules out a blank picture.
    guitest::pumpQueue();
    const std::wstring shot = guitest::saveScreenshot(window.handle(), L"bars-skin-panel");
    EXPECT_GT(guitest::distinctColours(shot), 10);

    click(panel, {30, 30});
    EXPECT_EQ(panelClicks, 1);
    EXPECT_TRUE(skins.isShown()) << "a click inside the content belongs to the content";

    // Closing the parent takes the sub-menu along and hands the panel back, hidden, to the main
    // window. Windows destroys children with their parent, so a panel left under the menu would go
    // when that window does.
    settings.close();
    EXPECT_FALSE(skins.isShown());
    EXPECT_EQ(GetParent(panel), window.handle());
    EXPECT_FALSE(IsWindowVisible(panel));
}

TEST_F(PopupMenuTest, KeyboardMovesOverSeparatorsHiddenAndDisabledItemsAndActivates) {
    struct Case {
        std::vector<UINT> keys;
        std::wstring ran;  // the item whose onClick ran, empty for none
        bool stillShown;
    };
    // The reachable items are A, D and E, because the separators, hidden B and disabled C are
    // stepped over. From no selection, Down lands on A and Up on E. So Down four times goes A, D,
    // E, A, and Up, Right, Left, Up goes E, X, back to E, then D.
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, L"A", false},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, L"D", false},
        {{VK_UP, VK_UP, VK_RETURN}, L"D", false},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, L"A", false},  // wraps past the end
        {{VK_UP, VK_RIGHT, VK_RETURN}, L"X", false},                      // into the sub-menu
        {{VK_UP, VK_RETURN, VK_DOWN, VK_RETURN}, L"Y", false},            // Enter opens it too
        {{VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, L"D", false},      // Left goes back one level
        {{VK_UP, VK_RIGHT, VK_ESCAPE, VK_UP, VK_RETURN}, L"D", false},
        {{VK_DOWN, VK_ESCAPE}, L"", false},
        {{VK_DOWN, VK_LEFT}, L"", true},  // the top menu has no level to go back to
    };
    for (const Case& c : cases) {
        // Copying wide characters into a narrow string one by one works here because the expected
        // names are plain ASCII letters.
        SCOPED_TRACE(testing::Message() << "case ran=" << std::string(c.ran.begin(), c.ran.end())
                                        << " keys=" << c.keys.size());
        std::wstring ran;
        PopupMenu menu, sub;
        setUp(menu);
        setUp(sub);
        menu.addButton(L"A", [&] { ran += L"A"; });
        menu.addSeparator();
        const int hidden = menu.addButton(L"B", [&] { ran += L"B"; });
        menu.item(hidden).visible = false;
        const int disabled = menu.addCheck(L"C", false, [&] { ran += L"C"; });
        menu.item(disabled).enabled = false;
        menu.addButton(L"D", [&] { ran += L"D"; });
        menu.addSeparator();
        menu.addSubMenu(L"E", sub);
        sub.addButton(L"X", [&] { ran += L"X"; });
        sub.addButton(L"Y", [&] { ran += L"Y"; });

        showAtWindow(menu);
        EXPECT_TRUE(isEmpty(menu.itemRect(hidden)));
        // Item hidden - 1 is the separator above B. C must start right where that separator ends,
        // although B sits between them by index.
        EXPECT_EQ(menu.itemRect(disabled).top, menu.itemRect(hidden - 1).bottom) << "the hidden item takes no room";
        // Keys go to the owner window, not to the menu, and must still steer whichever level of
        // the chain is active.
        for (UINT key : c.keys) press(window.handle(), key);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(menu.isShown(), c.stillShown);
        EXPECT_FALSE(menu.item(disabled).checked);
        // The last case leaves the menu open, so it is closed here before the next round or the
        // end of the test; in the other cases it has already gone.
        menu.close();
    }
}

TEST_F(PopupMenuTest, SubMenuItemWithItsOwnActionRunsItOnClickOrEnterAndOpensOnHoverOrRight) {
    struct Case {
        std::vector<UINT> keys;  // none: the mouse
        std::wstring ran;
    };
    // Enter on the item runs its own action, giving T. Right opens the sub-menu with its first
    // entry selected, so the Enter after it gives W.
    const Case cases[] = {{{}, L"T"}, {{VK_DOWN, VK_RETURN}, L"T"}, {{VK_DOWN, VK_RIGHT, VK_RETURN}, L"W"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys=" << c.keys.size());
        std::wstring ran;
        PopupMenu menu, sub;
        setUp(menu);
        setUp(sub);
        const int split = menu.addSubMenu(L"新建标签页", sub);
        menu.item(split).onClick = [&] { ran += L"T"; };
        sub.addButton(L"新建窗口", [&] { ran += L"W"; });
        showAtWindow(menu);
        if (c.keys.empty()) {
            moveTo(menu.handle(), centre(menu.itemRect(split)));
            // Waiting for the hover first means the click meets an item whose sub-menu is already
            // open. It must still run T and close both menus.
            ASSERT_TRUE(pumpUntil([&] { return sub.isShown(); })) << "hovering opens it";
            click(menu.handle(), centre(menu.itemRect(split)));
        }
        for (UINT key : c.keys) press(window.handle(), key);
        EXPECT_EQ(ran, c.ran);
        EXPECT_FALSE(menu.isShown());
        EXPECT_FALSE(sub.isShown());
    }
}

// A menu filled as it opens shows what is there each time; its label heads the entries below it,
// wide enough for its bold caption, and is never hot nor clicked.
TEST_F(PopupMenuTest, MenuFilledAsItOpensWithALabelThatTakesNoClick) {
    std::vector<std::wstring> entries{L"甲"};
    std::wstring ran;
    PopupMenu menu;
    setUp(menu);
    const std::wstring heading = L"最近关闭的标签页 with a heading longer than any entry";
    // Runs at each show, before the items are laid out. Without clear() the second opening would
    // hold 2 + 3 = 5 items instead of 3.
    menu.onPopup = [&] {
        menu.clear();
        menu.addLabel(heading);
        // The text is captured by copy, since the vector behind the loop variable is replaced
        // before the second opening.
        for (const std::wstring& entry : entries) menu.addButton(entry, [&ran, entry] { ran += entry; });
    };
    showAtWindow(menu);
    ASSERT_EQ(menu.itemCount(), 2);
    EXPECT_EQ(menu.item(0).kind, BarItem::Kind::Label);
    // The caption is measured in the bold font it is drawn with; the regular font would usually
    // give a smaller width and let a cut-off heading pass.
    const GdiObject<HFONT> bold(bardrawing::createBoldFont(font.get()));
    EXPECT_GE(menu.itemRect(0).right - menu.itemRect(0).left, bardrawing::TextMeasure(bold.get()).width(heading));
    click(menu.handle(), centre(menu.itemRect(0)));
    EXPECT_TRUE(menu.isShown()) << "a click on the label does nothing";
    press(window.handle(), VK_DOWN);
    press(window.handle(), VK_UP);  // round past the label to the one entry again
    press(window.handle(), VK_RETURN);
    EXPECT_EQ(ran, L"甲");
    EXPECT_FALSE(menu.isShown());

    entries = {L"乙", L"丙"};
    showAtWindow(menu);
    ASSERT_EQ(menu.itemCount(), 3) << "filled again";
    click(menu.handle(), centre(menu.itemRect(2)));
    // The string was not reset, so it holds the entry from the first opening followed by index 2
    // of the second, where index 0 is the label.
    EXPECT_EQ(ran, L"甲丙");
}

TEST_F(PopupMenuTest, DisabledItemsIgnoreClicks) {
    int clicks = 0;
    auto count = [&] { ++clicks; };
    PopupMenu menu, sub;
    setUp(menu);
    setUp(sub);
    sub.addButton(L"子项", count);

    // A braced list is evaluated left to right, so the items are added in the order written. One
    // counter serves them and the sub-menu's entry, so a single zero at the end covers them
    // together.
    const int menuItems[] = {menu.addButton(L"关于", count), menu.addCheck(L"新建标签页时打开当前目录", false, count),
                             menu.addSubMenu(L"浮动提示", sub)};
    for (int i : menuItems) menu.item(i).enabled = false;
    showAtWindow(menu, {40, 80});
    for (int i : menuItems) click(menu.handle(), centre(menu.itemRect(i)));
    // 400 stays in use if the query fails. The last click lands on the sub-menu item, so the wait
    // covers the system's hover delay plus 100 ms, for example 500 ms. A fixed wait is needed
    // because something not happening cannot be polled for.
    DWORD hoverDelay = 400;
    SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &hoverDelay, 0);
    guitest::pumpFor(std::chrono::milliseconds(hoverDelay + 100));  // a disabled sub-menu must not open on hover either
    EXPECT_FALSE(menu.item(menuItems[1]).checked);
    EXPECT_FALSE(sub.isShown());
    EXPECT_TRUE(menu.isShown());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PopupMenuTest, ClickOutsideClosesTheChainAndFiresOnClose) {
    PopupMenu settings, tips;
    setUp(settings);
    setUp(tips);
    int settingsClosed = 0, tipsClosed = 0;
    settings.onClose = [&] { ++settingsClosed; };
    tips.onClose = [&] { ++tipsClosed; };
    int clicks = 0;
    settings.addButton(L"清除导航记录", [&] { ++clicks; });
    const int sub = settings.addSubMenu(L"浮动提示", tips);
    tips.addCheck(L"文件夹提示", true, [&] { ++clicks; });

    showAtWindow(settings);
    click(settings.handle(), centre(settings.itemRect(sub)));
    ASSERT_TRUE(tips.isShown());
    RECT client;
    GetClientRect(window.handle(), &client);
    // The far corner of the client area lies away from the menu, which was opened near the top
    // left.
    click(window.handle(), {client.right - 20, client.bottom - 20});

    EXPECT_FALSE(settings.isShown());
    EXPECT_FALSE(tips.isShown());
    EXPECT_EQ(settingsClosed, 1);
    EXPECT_EQ(tipsClosed, 1);
    EXPECT_EQ(clicks, 0);

    // Closed, the menu no longer takes the owner's keys.
    press(window.handle(), VK_DOWN);
    // If the closed menu still listened, Down and Enter would activate the first button and raise
    // clicks to 1.
    press(window.handle(), VK_RETURN);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(settingsClosed, 1);
}

TEST_F(PopupMenuTest, MenuNearTheScreenEdgesStaysOnTheMonitor) {
    PopupMenu menu, sub;
    setUp(menu);
    setUp(sub);
    menu.addButton(L"新建标签页时打开当前目录");
    menu.addSeparator();
    const int subItem = menu.addSubMenu(L"启动时加载", sub);
    sub.addCheck(L"上次打开的标签页", true);
    sub.addCheck(L"主页", false);

    // The structure's size must be filled in before the call, or GetMonitorInfoW fails.
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    // The work area is used rather than the whole monitor, so a menu covering the taskbar fails
    // too.
    const RECT work = monitor.rcWork;
    // In turn: just inside the bottom right corner, well beyond it, beyond the top left, and close
    // to the right edge alone. These are already screen coordinates, so show() is called directly.
    const POINT points[] = {{work.right - 5, work.bottom - 5}, {work.right + 200, work.bottom + 200},
                            {work.left - 50, work.top - 50}, {work.right - 5, work.top + 10}};
    for (const POINT& p : points) {
        SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
        menu.show(window.handle(), p);
        const RECT shown = screenRect(menu.handle());
        EXPECT_TRUE(contains(work, shown));
        // An empty rectangle could also pass as contained, so a real width is required.
        EXPECT_GT(shown.right - shown.left, 0);
        menu.close();
    }

    // At the right edge a sub-menu opens on the left side of its parent.
    menu.show(window.handle(), {work.right - 5, work.top + 10});
    click(menu.handle(), centre(menu.itemRect(subItem)));
    ASSERT_TRUE(sub.isShown());
    const RECT parent = screenRect(menu.handle());
    const RECT opened = screenRect(sub.handle());
    EXPECT_TRUE(contains(work, opened));
    // Mirrors the overlap allowed on the right: with parent.left at 1600, the sub-menu may reach
    // to 1604 at most.
    EXPECT_LE(opened.right, parent.left + 4);
    menu.close();
}
}  // namespace
