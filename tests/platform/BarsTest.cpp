/*
 * Tests the tool bar and pop-up menus through real windows: a test builds its items, shows them,
 * sends mouse or key input, then checks callbacks, visibility and geometry. Input is posted and
 * the queue drained before the helper returns, so most effects can be checked at once, while hover
 * effects need a timed pump. Keys go to the owner window, not to the menu. The fixture owns the
 * shown window, font and colours that bars and menus borrow, and the child panel reports clicks
 * through a shared counter that has to be reset before use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Bars.h"
#include "platform/Handles.h"
#include "support/GuiTest.h"

using guitest::pumpUntil;

namespace {
POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

RECT screenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT toScreen(HWND window, RECT r) {
    // The two corners of the RECT are passed as an array of two points; a null target window means
    // screen coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool isEmpty(RECT r) { return IsRectEmpty(&r) != FALSE; }

// Shared edges count as inside, so a menu that exactly touches the work area's border still
// passes.
bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Runs what is queued, so posted input takes the path the user's input takes (the
// message loop and its hooks).
void dispatchPending() {
    MSG msg;
    // A null window filter takes messages for every window of this thread, menus and tips
    // included. The loop ends when the queue is empty, so it does not wait for timers that are not
    // yet due.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Keeps the low 16 bits of each coordinate, which is how mouse messages carry client positions.
LPARAM packed(POINT p) { return MAKELPARAM(p.x, p.y); }

// The real pointer goes there too, so Wine's own mouse tracking agrees with the messages.
void moveTo(HWND window, POINT client) {
    POINT screen = client;
    // SetCursorPos wants screen coordinates while WM_MOUSEMOVE wants client ones, so both forms of
    // the point are needed.
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(window, WM_MOUSEMOVE, 0, packed(client));
    dispatchPending();
}

void click(HWND window, POINT client) {
    // The move is handled before the button goes down, so the item under the pointer has already
    // seen the hover when the press arrives.
    moveTo(window, client);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, packed(client));
    PostMessageW(window, WM_LBUTTONUP, 0, packed(client));
    dispatchPending();
}

void press(HWND focus, UINT key) {
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    // A release has bits 30 and 31 set, for a key that was down and is now going up, plus a repeat
    // count of 1.
    PostMessageW(focus, WM_KEYUP, key, LPARAM(0xC0000001));
    dispatchPending();
}

// A stand-in for the skin picker: a panel that counts the clicks it gets.
int panelClicks = 0;
LRESULT CALLBACK panelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Counts presses, not releases, and still lets the message go on to DefWindowProcW.
    if (message == WM_LBUTTONDOWN) ++panelClicks;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column) {
                // Steps of 123 and 102 leave 13 and 12 pixels between thumbnails of 110 by 90. The
                // last one ends at 368 and 408, within the panel's 382 by 424.
                const RECT thumb{12 + column * 123, 12 + row * 102, 12 + column * 123 + 110, 12 + row * 102 + 90};
                // Red and blue vary by column and green by row, so no two of the twelve thumbnails
                // share a colour: the first is 60, 110, 200 and the last 160, 200, 120.
                SetDCBrushColor(dc, RGB(60 + 50 * column, 110 + 30 * row, 200 - 40 * column));
                FillRect(dc, &thumb, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND createPanel(HWND parent) {
    // Several tests create a panel, but a class name can be registered only once per module, so
    // the atom is kept for later calls.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = panelProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TidewrenTestSkinPanel";
        return RegisterClassW(&wc);
    }();
    // Created without WS_VISIBLE, so the panel stays hidden until something shows it.
    return CreateWindowExW(0, MAKEINTATOM(atom), L"", WS_CHILD, 0, 0, 382, 424, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Lets unique_ptr own an image list, which must be released with ImageList_Destroy rather than
// delete.
struct ImageListDeleter {
    void operator()(HIMAGELIST images) const { ImageList_Destroy(images); }
};
using ImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter>;

// Round coloured marks, enough to see the image column and the tool bar images.
ImageList colouredImages(const std::vector<COLORREF>& colours) {
    // Room for exactly one 16 by 16 image per colour, with a mask so that the corners around the
    // marks are transparent.
    ImageList images(ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, int(colours.size()), 0));
    HDC screen = GetDC(nullptr);
    for (COLORREF colour : colours) {
        HDC dc = CreateCompatibleDC(screen);
        GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, 16, 16));
        const HGDIOBJ old = SelectObject(dc, bitmap.get());
        const RECT all{0, 0, 16, 16};
        // Magenta is the key colour: the background is filled with it here, and
        // ImageList_AddMasked below turns those pixels transparent. A mark in this same colour
        // would vanish.
        SetDCBrushColor(dc, RGB(255, 0, 255));
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        // The stock DC brush and pen take their colours from the device context, so no brush or
        // pen has to be created and deleted for each mark.
        SelectObject(dc, GetStockObject(DC_BRUSH));
        SelectObject(dc, GetStockObject(DC_PEN));
        SetDCBrushColor(dc, colour);
        SetDCPenColor(dc, RGB(40, 40, 40));
        Ellipse(dc, 1, 1, 15, 15);
        // The bitmap must be out of the device context before the image list reads it and before
        // its owner deletes it at the end of the loop body.
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_AddMasked(images.get(), bitmap.get(), RGB(255, 0, 255));
    }
    ReleaseDC(nullptr, screen);
    return images;
}

// Shared set-up for the tests below. The constructor waits until the window is visible, because
// the tests compare screen positions and send input to it.
class Bars : public ::testing::Test {
protected:
    Bars() : window(L"bars", 800, 600) {
        ShowWindow(window.handle(), SW_SHOWNORMAL);
        pumpUntil([&] { return IsWindowVisible(window.handle()) != FALSE; });
        parkPointer();
        // A negative height asks for a character height of 13 pixels, without the internal
        // leading.
        font.reset(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    }

    // Out of the way of every window a test shows, so no real mouse move lands on one.
    static void parkPointer() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, 0); }

    void setUp(PopupMenu& menu) {
        menu.setFont(font.get());
        menu.setColours(colours);
    }

    std::unique_ptr<ToolBar> makeBar() {
        auto bar = std::make_unique<ToolBar>(window.handle());
        bar->setFont(font.get());
        bar->setColours(colours);
        return bar;
    }

    // Uses the preferred size at the time of the call, so it comes after the items are added and
    // after any refresh; item rectangles are clicked only once the bar has this size.
    static void fit(ToolBar& bar) {
        MoveWindow(bar.handle(), 0, 0, bar.preferredWidth(), bar.preferredHeight(), TRUE);
    }

    // Takes a client position of the test window and converts its own copy to the screen position
    // that the menu expects. A failed assertion here leaves only this helper, not the calling
    // test.
    void showAtWindow(PopupMenu& menu, POINT client = {40, 60}) {
        ClientToScreen(window.handle(), &client);
        menu.show(window.handle(), client);
        ASSERT_TRUE(menu.isShown());
    }

    guitest::TestWindow window;
    // Bars and menus are given the bare handle, and being locals of a test they are gone before
    // the fixture releases the font.
    GdiObject<HFONT> font;
    const SkinColours colours{RGB(255, 255, 255), RGB(228, 236, 247), RGB(214, 226, 244),
                              RGB(24, 32, 52),    RGB(64, 124, 214),  RGB(150, 168, 196)};
};

// Covers three rules: a full click runs a button once, a check has its new state before its
// callback runs, and a press counts only if it is released on the same item.
TEST_F(Bars, ToolBarButtonRunsOnceAndCheckTogglesBeforeItsOnClick) {
    auto bar = makeBar();
    int backClicks = 0;
    std::vector<bool> seenByCheck;
    const int back = bar->addButton(L"后退", [&] { ++backClicks; });
    const int separator = bar->addSeparator();
    // Declared ahead of the call because the callback captures it by reference and reads it on a
    // later click, when it holds the real index.
    int check = -1;
    check = bar->addCheck(L"智能色彩", false, [&] { seenByCheck.push_back(bar->item(check).checked); });
    fit(*bar);

    click(bar->handle(), centre(bar->itemRect(back)));
    EXPECT_EQ(backClicks, 1);

    click(bar->handle(), centre(bar->itemRect(check)));
    click(bar->handle(), centre(bar->itemRect(check)));
    // Starting from off, two clicks must show the callback true and then false; a toggle made
    // after the callback would record false and then true.
    EXPECT_EQ(seenByCheck, (std::vector<bool>{true, false}));

    // A separator has a rectangle but no action; the unchanged counts below cover this click too.
    click(bar->handle(), centre(bar->itemRect(separator)));
    // Pressed on one button, released on another: neither runs.
    moveTo(bar->handle(), centre(bar->itemRect(back)));
    // Posted directly rather than through click, since press and release need different positions.
    PostMessageW(bar->handle(), WM_LBUTTONDOWN, MK_LBUTTON, packed(centre(bar->itemRect(back))));
    PostMessageW(bar->handle(), WM_LBUTTONUP, 0, packed(centre(bar->itemRect(check))));
    dispatchPending();
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(seenByCheck.size(), 2u);
    EXPECT_FALSE(bar->item(check).checked);
}

TEST_F(Bars, ToolBarHiddenItemsTakeNoRoomAndHintsGoToTheToolTip) {
    auto bar = makeBar();
    const int first = bar->addButton(L"新建");
    const int hidden = bar->addButton(L"隐藏的按钮");
    const int last = bar->addButton(L"帮助");
    // Items are changed in place through the reference, and the refresh that follows has the bar
    // take up the new visibility and hint.
    bar->item(hidden).visible = false;
    bar->item(last).hint = L"打开帮助主题";
    bar->refresh();
    fit(*bar);
    EXPECT_TRUE(isEmpty(bar->itemRect(hidden)));
    // With the middle item hidden, its neighbours may be at most one pixel apart; leftover room
    // for it would show here.
    EXPECT_LE(bar->itemRect(last).left - bar->itemRect(first).right, 1);
    EXPECT_EQ(bar->preferredWidth(), bar->itemRect(last).right + 2);

    // The tip texts: the hint where there is one, else the caption; none for the hidden item.
    std::vector<HWND> tips;
    // Tool tips are top-level windows, so they are found by class name among this thread's
    // windows. The callback captures nothing, as a Windows callback requires, and gets the vector
    // through the LPARAM.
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
            // The V2 size stops before the last reserved field, which keeps the request valid for
            // older common controls too.
            TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
            tool.hwnd = bar->handle();
            // Tools are looked up by bar window and item index, so this loop relies on the bar
            // registering them that way.
            tool.uId = UINT_PTR(i);
            tool.lpszText = text;
            // Only a tip that knows this tool answers with true. The hidden item gets no answer,
            // so its text stays empty, as expected below.
            if (SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) {
                const RECT item = bar->itemRect(i);
                EXPECT_TRUE(EqualRect(&tool.rect, &item));
                SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
                texts[size_t(i)] = text;
            }
        }
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"新建", L"", L"打开帮助主题"}));
}

// The hard part is the closing click: it lands both outside the menu and on the button that opens
// it, so it could close the menu and open it again. Two rounds also show that the button still
// works after that.
TEST_F(Bars, DropDownOpensBelowItsButtonAndASecondClickClosesIt) {
    auto bar = makeBar();
    PopupMenu help;
    setUp(help);
    help.addButton(L"帮助主题");
    help.addSeparator();
    help.addButton(L"关于");
    bar->addButton(L"后退");
    const int drop = bar->addDropDown(L"帮助", help);
    fit(*bar);

    for (int round = 0; round < 2; ++round) {
        click(bar->handle(), centre(bar->itemRect(drop)));
        ASSERT_TRUE(help.isShown());
        const RECT button = toScreen(bar->handle(), bar->itemRect(drop));
        const RECT menu = screenRect(help.handle());
        EXPECT_EQ(menu.left, button.left);
        // Both rectangles are in screen coordinates by now; the menu's top edge meets the button's
        // bottom edge with no gap.
        EXPECT_EQ(menu.top, button.bottom);

        click(bar->handle(), centre(bar->itemRect(drop)));
        EXPECT_FALSE(help.isShown());
        // Drains the queue once more, so that a reopening posted by the closing click would have
        // run before the second check.
        dispatchPending();
        EXPECT_FALSE(help.isShown()) << "the closing click must not open it again";
    }
}

// The order matters to callbacks: the toggle comes first, then both menus close, and the callback
// runs last, free to open other windows.
TEST_F(Bars, CheckInSubMenuTogglesClosesTheWholeChainThenRunsOnClick) {
    PopupMenu settings, tips;
    setUp(settings);
    setUp(tips);
    int settingsClosed = 0, tipsClosed = 0;
    settings.onClose = [&] { ++settingsClosed; };
    tips.onClose = [&] { ++tipsClosed; };
    settings.addCheck(L"智能色彩", true);
    const int sub = settings.addSubMenu(L"浮动提示", tips);
    tips.addCheck(L"文件夹提示", true);
    std::vector<bool> shownWhenRun;
    int clicks = 0;
    const int check = tips.addCheck(L"文件提示", false, [&] {
        ++clicks;
        // Visibility is sampled inside the callback, since a check after the click could not tell
        // whether the menus closed before or after it ran.
        shownWhenRun = {settings.isShown(), tips.isShown()};
    });

    showAtWindow(settings);
    click(settings.handle(), centre(settings.itemRect(sub)));
    ASSERT_TRUE(tips.isShown()) << "a click opens a sub-menu at once";
    click(tips.handle(), centre(tips.itemRect(check)));

    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tips.item(check).checked);
    // The neighbouring check keeps its initial state, so the click toggled just the item it hit.
    EXPECT_TRUE(tips.item(0).checked);
    EXPECT_EQ(shownWhenRun, (std::vector<bool>{false, false}));
    EXPECT_FALSE(settings.isShown());
    EXPECT_EQ(settingsClosed, 1);
    // Each menu in the chain reports its closing once, though closing one also involves the other.
    EXPECT_EQ(tipsClosed, 1);
}

TEST_F(Bars, HoverOpensSubMenuBesideItsItemAndAnotherHotItemClosesIt) {
    PopupMenu settings, startup;
    setUp(settings);
    setUp(startup);
    const int first = settings.addButton(L"清除导航记录");
    settings.addSeparator();
    const int sub = settings.addSubMenu(L"启动时加载", startup);
    startup.addCheck(L"上次打开的标签页", true);

    showAtWindow(settings);
    moveTo(settings.handle(), centre(settings.itemRect(sub)));
    // Opening on hover is delayed, so the test pumps messages until it happens instead of checking
    // at once.
    ASSERT_TRUE(pumpUntil([&] { return startup.isShown(); }));

    const RECT parent = screenRect(settings.handle());
    const RECT item = toScreen(settings.handle(), settings.itemRect(sub));
    const RECT beside = screenRect(startup.handle());
    // The sub-menu may overlap its parent by up to 4 pixels but may not leave a gap, which the
    // pointer would have to cross.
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

// Follows the panel through its loan to the menu: the menu becomes its parent and shows it while
// open, and on closing it goes back, hidden, to the window it came from.
TEST_F(Bars, ContainerShowsItsWindowInsideAtItsSizeAndTheWindowGetsClicks) {
    PopupMenu skins, settings;
    setUp(skins);
    setUp(settings);
    HWND panel = createPanel(window.handle());
    ASSERT_TRUE(panel);
    const int container = skins.addContainer(panel);
    const int sub = settings.addSubMenu(L"皮肤和外观", skins);
    settings.addCheck(L"智能色彩", true);
    // The counter outlives a single test, so it starts from zero here.
    panelClicks = 0;

    showAtWindow(settings);
    click(settings.handle(), centre(settings.itemRect(sub)));
    ASSERT_TRUE(skins.isShown());
    EXPECT_EQ(GetParent(panel), skins.handle());
    EXPECT_TRUE(IsWindowVisible(panel));
    const RECT item = skins.itemRect(container);
    // The item takes the size the panel was created with, 382 by 424, and the panel must then
    // cover the item exactly on screen.
    EXPECT_EQ(item.right - item.left, 382);
    EXPECT_EQ(item.bottom - item.top, 424);
    const RECT placed = screenRect(panel);
    const RECT expected = toScreen(skins.handle(), item);
    EXPECT_TRUE(EqualRect(&placed, &expected));
    const RECT menu = screenRect(skins.handle());
    EXPECT_TRUE(contains(menu, placed));

    // Gives the menus and the panel time to paint before the picture is taken.
    guitest::pumpFor(std::chrono::milliseconds(200));
    const std::wstring shot = guitest::saveScreenshot(window.handle(), L"bars-skin-panel");
    // The panel alone paints twelve different thumbnail colours, so more than ten is within reach
    // only if its content was drawn.
    EXPECT_GT(guitest::distinctColours(shot), 10);

    // This point lies in the first thumbnail, which covers 12 to 122 across and 12 to 102 down.
    click(panel, {30, 30});
    EXPECT_EQ(panelClicks, 1);
    EXPECT_TRUE(skins.isShown()) << "a click inside the content belongs to the content";

    // Closing the top menu must also close the sub-menu that holds the panel.
    settings.close();
    EXPECT_FALSE(skins.isShown());
    EXPECT_EQ(GetParent(panel), window.handle());
    EXPECT_FALSE(IsWindowVisible(panel));
}

// The menu is A, separator, hidden B, disabled C, D, separator, E with sub-menu X and Y. The
// keyboard stops are therefore A, D and E, and with nothing highlighted Down starts at A and Up at
// E.
TEST_F(Bars, KeyboardMovesOverSeparatorsHiddenAndDisabledItemsAndActivates) {
    struct Case {
        std::vector<UINT> keys;
        std::wstring ran;  // the item whose onClick ran, empty for none
        bool stillShown;
    };
    // In the fourth case, four Downs go A, D, E and back to A, so Enter runs A. In the sixth,
    // Enter on E opens the sub-menu with X highlighted, Down goes to Y and the second Enter runs
    // it.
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
        SCOPED_TRACE(testing::Message() << "case ran=" << std::string(c.ran.begin(), c.ran.end())
                                        << " keys=" << c.keys.size());
        // Callbacks append their letter, so an item run twice or a second item run by mistake also
        // fails the comparison.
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
        // The entry before the hidden one is the separator, and the disabled item must start right
        // where it ends.
        EXPECT_EQ(menu.itemRect(disabled).top, menu.itemRect(hidden - 1).bottom) << "the hidden item takes no room";
        // Keys are sent to the owner window, which keeps the focus while the menu is open.
        for (UINT key : c.keys) press(window.handle(), key);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(menu.isShown(), c.stillShown);
        EXPECT_FALSE(menu.item(disabled).checked);
        // Needed for the case that leaves the menu open; the menus are local to the loop body, so
        // the next case starts afresh.
        menu.close();
    }
}

TEST_F(Bars, DisabledItemsIgnoreClicks) {
    int clicks = 0;
    // One counter serves every callback in this test, so a single zero at the end covers both the
    // bar and the menu.
    auto count = [&] { ++clicks; };
    PopupMenu dropped, menu, sub;
    setUp(dropped);
    setUp(menu);
    setUp(sub);
    sub.addButton(L"子项", count);

    auto bar = makeBar();
    const int barItems[] = {bar->addButton(L"后退", count), bar->addCheck(L"智能色彩", false, count),
                            bar->addDropDown(L"设置", dropped)};
    for (int i : barItems) bar->item(i).enabled = false;
    bar->refresh();
    fit(*bar);
    for (int i : barItems) click(bar->handle(), centre(bar->itemRect(i)));
    EXPECT_FALSE(bar->item(barItems[1]).checked);
    EXPECT_FALSE(dropped.isShown());

    const int menuItems[] = {menu.addButton(L"关于", count), menu.addCheck(L"新建标签页时打开当前目录", false, count),
                             menu.addSubMenu(L"浮动提示", sub)};
    for (int i : menuItems) menu.item(i).enabled = false;
    showAtWindow(menu, {40, 80});
    // The sub-menu item is last in the list, so the pointer rests on it during the wait below.
    for (int i : menuItems) click(menu.handle(), centre(menu.itemRect(i)));
    // The initial 400 stays in use if the system setting cannot be read.
    DWORD hoverDelay = 400;
    SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &hoverDelay, 0);
    guitest::pumpFor(std::chrono::milliseconds(hoverDelay + 200));  // a disabled sub-menu must not open on hover either
    EXPECT_FALSE(menu.item(menuItems[1]).checked);
    EXPECT_FALSE(sub.isShown());
    // A click on a disabled item is ignored but still counts as inside, so the menu must stay
    // open.
    EXPECT_TRUE(menu.isShown());
    EXPECT_EQ(clicks, 0);
}

TEST_F(Bars, ClickOutsideClosesTheChainAndFiresOnClose) {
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
    // Near the bottom right corner of the client area, well away from the menus opened near its
    // top left.
    click(window.handle(), {client.right - 20, client.bottom - 20});

    EXPECT_FALSE(settings.isShown());
    EXPECT_FALSE(tips.isShown());
    EXPECT_EQ(settingsClosed, 1);
    EXPECT_EQ(tipsClosed, 1);
    // The outside click only dismisses: no item's callback may run because of it.
    EXPECT_EQ(clicks, 0);

    // Closed, the menu no longer takes the owner's keys.
    press(window.handle(), VK_DOWN);
    // Had the closed menu kept its hold on the keyboard, Down and Enter would run the first button
    // and raise the count.
    press(window.handle(), VK_RETURN);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(settingsClosed, 1);
}

TEST_F(Bars, MenuNearTheScreenEdgesStaysOnTheMonitor) {
    PopupMenu menu, sub;
    setUp(menu);
    setUp(sub);
    menu.addButton(L"新建标签页时打开当前目录");
    menu.addSeparator();
    const int subItem = menu.addSubMenu(L"启动时加载", sub);
    sub.addCheck(L"上次打开的标签页", true);
    sub.addCheck(L"主页", false);

    MONITORINFO monitor{sizeof monitor};
    // The primary monitor has its origin at 0, 0. The work area leaves out the task bar, so menus
    // must keep clear of that as well.
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    // The points cover a corner with too little room, positions outside the work area on both
    // sides, and the right edge alone.
    const POINT points[] = {{work.right - 5, work.bottom - 5}, {work.right + 200, work.bottom + 200},
                            {work.left - 50, work.top - 50}, {work.right - 5, work.top + 10}};
    for (const POINT& p : points) {
        SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
        menu.show(window.handle(), p);
        const RECT shown = screenRect(menu.handle());
        EXPECT_TRUE(contains(work, shown));
        // An empty rectangle inside the work area would satisfy the containment check, so the
        // width is tested as well.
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
    // Opening to the right would leave the screen, so the sub-menu must end at its parent's left
    // edge, with an overlap of at most 4 pixels.
    EXPECT_LE(opened.right, parent.left + 4);
    menu.close();
}

TEST_F(Bars, ScreenshotOfToolBarWithOpenDropDownAndSubMenu) {
    // Declared before the menus, so it is destroyed after them; they are given only the bare
    // handle.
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
    // The empty braces mean no callback, and the 2 picks the third image in the list.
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
    moveTo(settings.handle(), centre(settings.itemRect(tipsItem)));
    // The sub-menu opens on hover here, not by a click, so the wait covers its delay.
    ASSERT_TRUE(pumpUntil([&] { return tips.isShown(); }));
    press(window.handle(), VK_DOWN);
    guitest::pumpFor(std::chrono::milliseconds(300));
    const std::wstring shot = guitest::saveScreenshot(window.handle(), L"bars-toolbar-menus");
    EXPECT_GT(guitest::distinctColours(shot), 10);
    // Closing first hands the panel back from the skin menu to the test window, so that it is
    // destroyed outside the menu.
    settings.close();
    DestroyWindow(panel);
}
}  // namespace
