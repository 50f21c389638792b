/*
 * Builds tool bars in a test window, works them with simulated pointer input and checks which
 * actions run, where items lie and which menus and tool tips show. A test usually takes a bar from
 * makeBar, adds items and keeps the returned indexes, sizes the bar, and only then reads item
 * rectangles to aim its clicks. Those indexes address the item in all later calls. After visible
 * or enabled is changed on a bar's item, refresh is called before the layout is used. Menus open
 * and tips appear through the message queue, so the tests pump messages before they look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BarTestSupport.h"
#include "platform/win/Handles.h"
#include "platform/controls/Hints.h"
#include "platform/controls/ToolBar.h"
#include "support/GuiTest.h"

using guitest::pumpUntil;
using namespace bartest;
using namespace std::chrono_literals;

namespace {
// An image list is not a GDI object, so it needs ImageList_Destroy and not DeleteObject.
struct ImageListDeleter {
    void operator()(HIMAGELIST images) const { ImageList_Destroy(images); }
};
using ImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter>;

// Round coloured marks, enough to see the image column and the tool bar images.
ImageList colouredImages(const std::vector<COLORREF>& colours) {
    // The list has room for one image per colour from the start, as its growth is 0. ILC_MASK is
    // what lets ImageList_AddMasked store transparency.
    ImageList images(ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, int(colours.size()), 0));
    HDC screen = GetDC(nullptr);
    for (COLORREF colour : colours) {
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen DC on purpose: a new memory DC holds a monochrome bitmap, and one
        // compatible with it would lose the colours.
        GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, 16, 16));
        const HGDIOBJ old = SelectObject(dc, bitmap.get());
        const RECT all{0, 0, 16, 16};
        // Magenta is the transparent key: the whole square is filled with it, and the masked add
        // below drops it, so only the round mark remains. A mark in this very colour would vanish.
        SetDCBrushColor(dc, RGB(255, 0, 255));
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        // The stock DC brush and pen draw in whatever colour the DC holds at that moment, so they
        // can be selected before the colours are set, and nothing has to be deleted.
        SelectObject(dc, GetStockObject(DC_BRUSH));
        SelectObject(dc, GetStockObject(DC_PEN));
        SetDCBrushColor(dc, colour);
        SetDCPenColor(dc, RGB(40, 40, 40));
        Ellipse(dc, 1, 1, 15, 15);
        // The bitmap must be out of the DC before the image list reads it and before it is
        // deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        // The image list takes a copy, so the bitmap may go at the end of each round.
        ImageList_AddMasked(images.get(), bitmap.get(), RGB(255, 0, 255));
    }
    ReleaseDC(nullptr, screen);
    return images;
}

class ToolBarTest : public BarsFixture {
protected:
    // The caller owns the bar. It comes back empty and unsized, so add the items and then call
    // fit, or move it by hand, before using any rectangle.
    std::unique_ptr<ToolBar> makeBar() {
        auto bar = std::make_unique<ToolBar>(window.handle());
        bar->setFont(font.get());
        bar->setColours(colours);
        return bar;
    }

    // The preferred size depends on the items, so call this after the last one is added and after
    // refresh.
    static void fit(ToolBar& bar) {
        MoveWindow(bar.handle(), 0, 0, bar.preferredWidth(), bar.preferredHeight(), TRUE);
    }
};

TEST_F(ToolBarTest, ButtonRunsOnceAndCheckTogglesBeforeItsOnClick) {
    auto bar = makeBar();
    int backClicks = 0;
    std::vector<bool> seenByCheck;
    const int back = bar->addButton(L"后退", [&] { ++backClicks; });
    const int separator = bar->addSeparator();
    // The callback needs the index that addCheck is still to return. It captures the variable by
    // reference, and the index is in place by the time a click runs it.
    int check = -1;
    check = bar->addCheck(L"智能色彩", false, [&] { seenByCheck.push_back(bar->item(check).checked); });
    fit(*bar);

    click(bar->handle(), centre(bar->itemRect(back)));
    EXPECT_EQ(backClicks, 1);

    click(bar->handle(), centre(bar->itemRect(check)));
    click(bar->handle(), centre(bar->itemRect(check)));
    // Each callback sees the new state: the first click reads true and the second false.
    EXPECT_EQ(seenByCheck, (std::vector<bool>{true, false}));

    click(bar->handle(), centre(bar->itemRect(separator)));
    // Pressed on one button, released on another: neither runs.
    moveTo(bar->handle(), centre(bar->itemRect(back)));
    // The press and the release are posted with different points, so one gesture spans two
    // buttons. They only sit in the queue until dispatchPending runs them.
    PostMessageW(bar->handle(), WM_LBUTTONDOWN, MK_LBUTTON, packed(centre(bar->itemRect(back))));
    PostMessageW(bar->handle(), WM_LBUTTONUP, 0, packed(centre(bar->itemRect(check))));
    dispatchPending();
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(seenByCheck.size(), 2u);
    EXPECT_FALSE(bar->item(check).checked);
}

TEST_F(ToolBarTest, HiddenItemsTakeNoRoomAndHintsGoToTheToolTip) {
    auto bar = makeBar();
    const int first = bar->addButton(L"新建");
    const int hidden = bar->addButton(L"隐藏的按钮");
    const int last = bar->addButton(L"帮助");
    bar->item(hidden).visible = false;
    bar->item(last).hint = L"打开帮助主题";
    bar->refresh();
    fit(*bar);
    EXPECT_TRUE(isEmpty(bar->itemRect(hidden)));
    // At most one pixel may lie between the two neighbours, so the hidden item leaves neither its
    // width nor a second gap.
    EXPECT_LE(bar->itemRect(last).left - bar->itemRect(first).right, 1);
    // The bar keeps a margin of 2 pixels after its last item.
    EXPECT_EQ(bar->preferredWidth(), bar->itemRect(last).right + 2);

    // The tip texts: the hint where there is one, else the caption; none for the hidden item.
    std::vector<HWND> tips;
    // Tool tips are top-level windows and not children of the bar, so they are looked for among
    // the thread's windows. The callback cannot capture, so the vector travels through the LPARAM.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) {
            wchar_t name[64];
            GetClassNameW(hwnd, name, 64);
            if (std::wstring(name) == TOOLTIPS_CLASSW) reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tips));
    std::vector<std::wstring> texts(3);
    for (HWND tip : tips) {
        for (int i = 0; i < 3; ++i) {
            wchar_t text[80] = L"";
            // The V2 size leaves out the structure's last field, which older common controls do
            // not accept.
            TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
            tool.hwnd = bar->handle();
            tool.uId = UINT_PTR(i);
            tool.lpszText = text;
            // The thread may have several tool tip windows. One that does not know this bar and
            // item index answers FALSE and is passed over, and a text no window supplies stays
            // empty.
            if (SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) {
                const RECT item = bar->itemRect(i);
                EXPECT_TRUE(EqualRect(&tool.rect, &item));
                // The 80 is the size of the buffer that lpszText points to; the two must stay
                // equal.
                SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
                texts[size_t(i)] = text;
            }
        }
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"新建", L"", L"打开帮助主题"}));
}

TEST_F(ToolBarTest, DropDownOpensBelowItsButtonAndASecondClickClosesIt) {
    auto bar = makeBar();
    PopupMenu help;
    setUp(help);
    help.addButton(L"帮助主题");
    help.addSeparator();
    help.addButton(L"关于");
    bar->addButton(L"后退");
    const int drop = bar->addDropDown(L"帮助", help);
    fit(*bar);

    // The second round shows that the closing click leaves the button able to open its menu again.
    for (int round = 0; round < 2; ++round) {
        click(bar->handle(), centre(bar->itemRect(drop)));
        ASSERT_TRUE(help.isShown());
        // Item rectangles are in the bar's client coordinates and the menu's is on screen, so one
        // is converted before they are compared.
        const RECT button = toScreen(bar->handle(), bar->itemRect(drop));
        const RECT menu = screenRect(help.handle());
        EXPECT_EQ(menu.left, button.left);
        EXPECT_EQ(menu.top, button.bottom);

        click(bar->handle(), centre(bar->itemRect(drop)));
        EXPECT_FALSE(help.isShown());
        // Anything the closing click left in the queue gets its chance here; a late reopening
        // would show in the next check.
        dispatchPending();
        EXPECT_FALSE(help.isShown()) << "the closing click must not open it again";
    }
}

TEST_F(ToolBarTest, DisabledItemsIgnoreClicks) {
    int clicks = 0;
    // One counter serves the button and the check. The drop-down has no action, so for it the test
    // looks at whether its menu opened.
    auto count = [&] { ++clicks; };
    PopupMenu dropped;
    setUp(dropped);

    auto bar = makeBar();
    const int barItems[] = {bar->addButton(L"后退", count), bar->addCheck(L"智能色彩", false, count),
                            bar->addDropDown(L"设置", dropped)};
    for (int i : barItems) bar->item(i).enabled = false;
    bar->refresh();
    fit(*bar);
    for (int i : barItems) click(bar->handle(), centre(bar->itemRect(i)));
    EXPECT_FALSE(bar->item(barItems[1]).checked);
    EXPECT_FALSE(dropped.isShown());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ToolBarTest, ScreenshotOfToolBarWithOpenDropDownAndSubMenu) {
    // Declared before the menus and the bar, which get only the raw handle, so the list is
    // destroyed after them.
    const ImageList images = colouredImages({RGB(70, 140, 220), RGB(90, 180, 90), RGB(230, 160, 40)});
    PopupMenu settings, skins, tips, startup, help;
    for (PopupMenu* m : {&settings, &skins, &tips, &startup, &help}) {
        setUp(*m);
        m->setImageList(images.get());
    }
    HWND panel = createPanel(window.handle());
    skins.addContainer(panel);
    settings.addSubMenu(L"皮肤和外观", skins);
    settings.addSeparator();
    settings.addCheck(L"智能色彩", true);
    settings.addButton(L"清除导航记录", {}, 2);
    settings.addSeparator();
    const int tipsItem = settings.addSubMenu(L"浮动提示", tips);
    tips.addCheck(L"文件夹提示", true);
    tips.addCheck(L"文件提示", true);
    tips.addCheck(L"图片预览提示", false);
    const int disabled = tips.addCheck(L"快捷方式提示", false);
    tips.item(disabled).enabled = false;
    settings.addSeparator();
    settings.addSubMenu(L"启动时加载", startup);
    startup.addCheck(L"上次打开的标签页", true);
    settings.addCheck(L"新建标签页时打开当前目录", false);
    settings.addSeparator();
    settings.addCheck(L"显示隐藏文件", true);
    settings.addCheck(L"显示状态栏", false);
    help.addButton(L"帮助主题");

    auto bar = makeBar();
    bar->setImageList(images.get());
    bar->addButton(L"后退", {}, 0);
    bar->addButton(L"前进", {}, 1);
    bar->addSeparator();
    bar->addCheck(L"智能色彩", true);
    const int drop = bar->addDropDown(L"设置", settings, 2);
    bar->addDropDown(L"帮助", help);
    fit(*bar);

    click(bar->handle(), centre(bar->itemRect(drop)));
    ASSERT_TRUE(settings.isShown());
    // Resting on the entry opens its submenu without a click, but not necessarily at once, hence
    // the wait.
    moveTo(settings.handle(), centre(settings.itemRect(tipsItem)));
    ASSERT_TRUE(pumpUntil([&] { return tips.isShown(); }));
    press(window.handle(), VK_DOWN);
    // Lets the windows finish their pending work before the picture is taken.
    guitest::pumpQueue();
    const std::wstring shot = guitest::saveScreenshot(window.handle(), L"bars-toolbar-menus");
    // A rough check that something was drawn: an empty window would not have more than ten
    // colours.
    EXPECT_GT(guitest::distinctColours(shot), 10);
    settings.close();
    // The panel is shown by the skins menu, so it goes only after the menus are closed.
    DestroyWindow(panel);
}
TEST_F(ToolBarTest, ToolTipStaysOffTheDropDownItsButtonOpened) {
    // Hints shown at once: a tip left active comes back at once.
    struct NoHintPause {
        // Initialised before the constructor's body changes the setting, so it holds the old
        // values. The destructor puts them back even when a failed ASSERT leaves the test early,
        // and later tests see the usual pause.
        HintSettings saved = applicationHints();
        NoHintPause() { applicationHints().pauseMs = 0; }
        ~NoHintPause() { applicationHints() = saved; }
    } noPause;
    auto bar = makeBar();
    PopupMenu settings;
    setUp(settings);
    settings.addButton(L"皮肤和外观");
    settings.addButton(L"清除导航记录");
    bar->addButton(L"后退");
    const int drop = bar->addDropDown(L"设置", settings);
    bar->item(drop).hint = L"设置与选项";
    MoveWindow(bar->handle(), 20, 20, bar->preferredWidth(), bar->preferredHeight(), TRUE);
    const HWND tip = bar->toolTip();
    const POINT onButton = centre(bar->itemRect(drop));

    moveTo(bar->handle(), onButton);
    // The tip must be up before the click, or the checks below would pass without showing that
    // opening the menu hides it.
    ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(tip) != FALSE; }, 3s));
    click(bar->handle(), onButton);
    ASSERT_TRUE(settings.isShown());
    // The hand rests on the button and trembles a little.
    for (int i = 0; i < 4; ++i) {
        // The x goes back and forth by one pixel, so each round after the first is a real move
        // within the same button.
        moveTo(bar->handle(), {onButton.x + i % 2, onButton.y});
        guitest::pumpFor(150ms);  // with no pause the tip would be back by now
        EXPECT_FALSE(IsWindowVisible(tip)) << i;
    }
    guitest::saveScreenshot(window.handle(), L"bars-drop-down-without-tip");

    // Closed, the button has its tip again.
    settings.close();
    // The pointer leaves the button first, so that coming back counts as a new arrival and can
    // bring the tip up.
    parkPointer();
    dispatchPending();
    moveTo(bar->handle(), onButton);
    EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(tip) != FALSE; }, 3s));
    parkPointer();
}

// A click that comes before the tip had its pause leaves no tip waiting to cover the menu, on
// drop-downs with and without an action of their own.
TEST_F(ToolBarTest, ToolTipWaitingWhenTheDropDownOpensNeverShows) {
    struct ShortHintPause {
        HintSettings saved = applicationHints();
        // Long enough for the click to come while the tip is still waiting, and short enough that
        // the 800 ms watched below cover it four times.
        ShortHintPause() { applicationHints().pauseMs = 200; }
        ~ShortHintPause() { applicationHints() = saved; }
    } shortPause;
    auto bar = makeBar();
    PopupMenu sorts, newTab;
    for (PopupMenu* menu : {&sorts, &newTab}) {
        setUp(*menu);
        menu->addButton(L"名称");
    }
    const int sort = bar->addDropDown(L"排序", sorts);
    const int tab = bar->addDropDown(L"新建标签页", newTab);
    // An action, even an empty one, gives this drop-down two parts, so both kinds are covered.
    bar->item(tab).onClick = [] {};
    MoveWindow(bar->handle(), 20, 20, bar->preferredWidth(), bar->preferredHeight(), TRUE);
    const HWND tip = bar->toolTip();
    for (const auto& [button, menu] : {std::pair{sort, &sorts}, std::pair{tab, &newTab}}) {
        SCOPED_TRACE(bar->item(button).caption);
        const RECT r = bar->itemRect(button);
        // Four pixels from the right edge lies on the arrow, which opens the menu even when the
        // button has an action of its own.
        const POINT onArrow{r.right - 4, (r.top + r.bottom) / 2};
        click(bar->handle(), onArrow);  // moved there and pressed at once
        ASSERT_TRUE(menu->isShown());
        // Here running into the time limit is the success: the tip must not show in all that time.
        EXPECT_FALSE(pumpUntil([&] { return IsWindowVisible(tip) != FALSE; }, 800ms));
        guitest::saveScreenshot(window.handle(), L"bars-drop-down-opened-at-once");
        menu->close();
        parkPointer();
        dispatchPending();
        moveTo(bar->handle(), onArrow);
        EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(tip) != FALSE; }, 3s)) << "closed, the tip is back";
        // Takes the tip down so that the next round starts without one.
        SendMessageW(tip, TTM_POP, 0, 0);
        parkPointer();
    }
}

TEST_F(ToolBarTest, ItemsThatDoNotFitGoBehindAChevronThatDoesWhatTheyDo) {
    PopupMenu history, newTab;
    for (PopupMenu* menu : {&history, &newTab}) setUp(*menu);
    history.addButton(L"C:\\");
    newTab.addButton(L"新建窗口");
    std::vector<std::wstring> ran;
    // Makes a callback that notes its name in ran. The name is kept as a bare pointer, which holds
    // because string literals last as long as the program.
    auto log = [&](const wchar_t* what) { return [&ran, what] { ran.emplace_back(what); }; };

    auto bar = makeBar();
    const int back = bar->addDropDown(L"后退", history);
    bar->item(back).onClick = log(L"back");
    const int command = bar->addButton(L"命令行", log(L"command"));
    bar->addSeparator();
    const int colour = bar->addCheck(L"智能色彩", false, log(L"colour"));
    const int disabled = bar->addButton(L"资源管理器", log(L"explorer"));
    bar->item(disabled).enabled = false;
    const int hidden = bar->addButton(L"隐藏的按钮");
    bar->item(hidden).visible = false;
    const int tab = bar->addDropDown(L"新建标签页", newTab);
    bar->item(tab).onClick = log(L"new tab");
    bar->addSeparator();
    const int properties = bar->addButton(L"属性", log(L"properties"));
    bar->refresh();
    // Kept to compare later: a narrower bar must still report the width all its items want.
    const int natural = bar->preferredWidth();

    // Wide enough: no chevron.
    MoveWindow(bar->handle(), 0, 0, natural, bar->preferredHeight(), TRUE);
    EXPECT_TRUE(isEmpty(bar->chevronRect()));
    for (int i = 0; i < bar->itemCount(); ++i) EXPECT_FALSE(bar->overflowed(i)) << i;

    // Narrow: what fits stays in order, the rest is in the chevron's drop-down.
    MoveWindow(bar->handle(), 0, 0, bar->itemRect(colour).right + 30, bar->preferredHeight(), TRUE);
    EXPECT_EQ(bar->preferredWidth(), natural) << "the width the items want is what it was";
    const RECT chevron = bar->chevronRect();
    RECT client;
    GetClientRect(bar->handle(), &client);
    ASSERT_FALSE(isEmpty(chevron));
    EXPECT_EQ(chevron.right, client.right - 2);
    std::vector<std::wstring> hiddenCaptions;
    for (int i = 0; i < bar->itemCount(); ++i) {
        if (bar->overflowed(i)) {
            hiddenCaptions.push_back(bar->item(i).caption);
            continue;
        }
        const RECT r = bar->itemRect(i);
        // An item hidden by choice is not counted as overflowed, but it has an empty rectangle and
        // takes no part in the layout checks.
        if (isEmpty(r)) continue;
        EXPECT_LT(r.right, chevron.left) << i;
        // Compared with each item before it, so every pair of shown items is tested once for
        // overlap.
        for (int j = 0; j < i; ++j) {
            RECT other = bar->itemRect(j), overlap;
            EXPECT_FALSE(IntersectRect(&overlap, &r, &other)) << i << " " << j;
        }
    }
    for (int i : {back, command, colour}) EXPECT_FALSE(bar->overflowed(i)) << i;
    for (int i : {disabled, tab, properties}) EXPECT_TRUE(bar->overflowed(i)) << i;
    EXPECT_FALSE(bar->overflowed(hidden)) << "a hidden item stays hidden";
    EXPECT_EQ(hiddenCaptions, (std::vector<std::wstring>{L"资源管理器", L"新建标签页", L"属性"}));

    // The same menu serves each opening, but its entries follow what overflows at that time, so
    // they are read again after the bar is resized.
    PopupMenu& more = bar->overflowMenu();
    click(bar->handle(), centre(chevron));
    ASSERT_TRUE(more.isShown());
    const RECT below = screenRect(more.handle());
    EXPECT_EQ(below.top, toScreen(bar->handle(), chevron).bottom);
    std::vector<std::wstring> entries;
    for (int i = 0; i < more.itemCount(); ++i)
        entries.push_back(more.item(i).kind == BarItem::Kind::Separator ? L"|" : more.item(i).caption);
    // Entries have their own numbering: 0 is the disabled button, 1 the split drop-down, 2 the
    // separator and 3 the last button. The separator between overflowed items comes along, while
    // the hidden item does not.
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"资源管理器", L"新建标签页", L"|", L"属性"}));
    EXPECT_FALSE(more.item(0).enabled);
    EXPECT_EQ(more.item(1).subMenu, &newTab);
    guitest::saveScreenshot(window.handle(), L"bars-chevron");

    // Each entry does what its button does; the split drop-down opens its menu on hover.
    click(more.handle(), centre(more.itemRect(3)));
    EXPECT_FALSE(more.isShown());
    click(bar->handle(), centre(chevron));
    // Hovering opens the submenu and clicking the same entry runs its action, so both halves of
    // the split button work from one entry. The click must also close the submenu.
    moveTo(more.handle(), centre(more.itemRect(1)));
    ASSERT_TRUE(pumpUntil([&] { return newTab.isShown(); }));
    click(more.handle(), centre(more.itemRect(1)));
    EXPECT_FALSE(newTab.isShown());
    EXPECT_EQ(ran, (std::vector<std::wstring>{L"properties", L"new tab"}));

    // Narrower still, a check goes to the chevron too and is toggled from there.
    MoveWindow(bar->handle(), 0, 0, bar->itemRect(command).right + 30, bar->preferredHeight(), TRUE);
    ASSERT_TRUE(bar->overflowed(colour));
    click(bar->handle(), centre(bar->chevronRect()));
    ASSERT_TRUE(more.isShown());
    EXPECT_EQ(more.item(0).caption, L"智能色彩") << "no separator leads the drop-down";
    EXPECT_FALSE(more.item(0).checked);
    click(more.handle(), centre(more.itemRect(0)));
    // The click changes the bar's own item, and the menu shows the new state when it is opened
    // again.
    EXPECT_TRUE(bar->item(colour).checked);
    EXPECT_EQ(ran.back(), L"colour");
    click(bar->handle(), centre(bar->chevronRect()));
    EXPECT_TRUE(more.item(0).checked);
    more.close();

    // Lower than it wants, the buttons and the chevron take the bar's height.
    MoveWindow(bar->handle(), 0, 0, bar->itemRect(command).right + 30, bar->preferredHeight() - 6, TRUE);
    GetClientRect(bar->handle(), &client);
    for (int i : {back, command}) EXPECT_EQ(bar->itemRect(i).bottom, client.bottom - 2) << i;
    EXPECT_EQ(bar->chevronRect().bottom, client.bottom - 2);
}
}  // namespace
