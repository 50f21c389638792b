/*
 * Tests the tab control with real windows: the fixture puts a control into a test window, sends it
 * mouse messages and then looks at its sheets, rectangles, callbacks and screen pixels. Messages
 * are sent, not posted, so handlers have finished when a call returns, but painting still has to
 * be flushed before pixels are read. Plain Windows callbacks cannot capture anything, so they
 * leave their findings in namespace-level variables, which a test clears first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/win/Handles.h"
#include "platform/controls/PageControl.h"
#include "support/GuiTest.h"

using namespace std::chrono_literals;

namespace {
const SkinColours testColours{RGB(250, 248, 236), RGB(205, 214, 228), RGB(255, 255, 255),
                              RGB(24, 24, 24),    RGB(38, 110, 205), RGB(112, 124, 146)};

// Integer division drops the half: edges 10 and 21 give 15.
POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// The left and top edges count as inside, the right and bottom edges do not, so an empty rectangle
// contains no point.
bool contains(const RECT& r, POINT p) { return PtInRect(&r, p) != FALSE; }
// True for zero or negative width or height. The tests read an empty rectangle from the control as
// "not shown".
bool empty(const RECT& r) { return IsRectEmpty(&r) != FALSE; }

void send(HWND window, UINT message, POINT p) {
    // The point is in client coordinates of the receiving window, packed into two 16-bit halves. A
    // move carries no pressed button, so it cannot look like a drag.
    SendMessageW(window, message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
}

// The rectangle of a child in its parent's client coordinates.
RECT rectIn(HWND child, HWND parent) {
    RECT r;
    GetWindowRect(child, &r);
    // A RECT has the layout of two POINTs, so both corners are converted in one call. The null
    // source window stands for screen coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// What the window shows in the rectangle (client coordinates), row by row.
std::vector<COLORREF> pixels(HWND window, const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so the first value is the top left pixel. At
    // 32 bits per pixel rows need no padding, and pixel (x, y) is at y * w + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    GdiObject<HBITMAP> bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const HGDIOBJ old = SelectObject(memory, bitmap.get());
    // Copies what is already on show and triggers no painting, so callers must have the window
    // painted first.
    BitBlt(memory, 0, 0, w, h, dc, r.left, r.top, SRCCOPY);
    // GDI may hold drawing calls back in a batch; without the flush the bits could be read before
    // the copy has reached them.
    GdiFlush();
    std::vector<COLORREF> result;
    for (int i = 0; i < w * h; ++i) {
        const DWORD bgr = static_cast<const DWORD*>(bits)[i];
        // The bitmap keeps blue in the lowest byte, COLORREF keeps red there. The value 0x00FF0000
        // is red and becomes RGB(255, 0, 0), which is 0x000000FF.
        result.push_back(RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF));
    }
    // A bitmap cannot be deleted while it is selected, so the old one goes back in before the
    // device context and the bitmap are released.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return result;
}

// Takes a fresh copy of a one-pixel rectangle at each call, so two calls can see different states
// of the window.
COLORREF pixel(HWND window, POINT p) { return pixels(window, {p.x, p.y, p.x + 1, p.y + 1}).front(); }

HWND makeLabel(HWND parent, const wchar_t* text) {
    // The label starts at 10 by 10 pixels, so a label that later fills its sheet must have been
    // resized by the control.
    return CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Lets a unique_ptr own an image list handle; the pointer type works because HIMAGELIST is itself
// a pointer.
struct ImageListDeleter {
    void operator()(HIMAGELIST images) const { ImageList_Destroy(images); }
};
using ImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter>;

// Small squares of plain colours, one image each.
ImageList colourSquares(std::initializer_list<COLORREF> colours) {
    ImageList images(ImageList_Create(16, 16, ILC_COLOR32, int(colours.size()), 0));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    for (COLORREF colour : colours) {
        GdiObject<HBITMAP> square(CreateCompatibleBitmap(screen, 16, 16));
        const HGDIOBJ old = SelectObject(memory, square.get());
        // The inner square leaves a 3-pixel frame on each side, so the plain colour covers 10 by
        // 10 pixels.
        const RECT all{0, 0, 16, 16}, inner{3, 3, 13, 13};
        GdiObject<HBRUSH> frame(CreateSolidBrush(RGB(60, 60, 60))), body(CreateSolidBrush(colour));
        FillRect(memory, &all, frame.get());
        FillRect(memory, &inner, body.get());
        // A bitmap can be selected into only one device context at a time, so it is taken out
        // before the image list reads it. The list copies the pixels, so the square may be deleted
        // at the end of the round.
        SelectObject(memory, old);
        ImageList_Add(images.get(), square.get(), nullptr);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return images;
}

// The window's own procedure while recordCommands stands in for it. It must be set before any
// message reaches recordCommands, which passes everything on to it.
WNDPROC originalProc = nullptr;
// Holds wParam and lParam as received: the low word of wParam is the control's identifier, the
// high word the notification code, and lParam is the sender's handle.
std::vector<std::pair<WPARAM, LPARAM>> commands;

LRESULT CALLBACK recordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) commands.emplace_back(wParam, lParam);
    return CallWindowProcW(originalProc, window, message, wParam, lParam);
}

// Filled together with menuChecks, one entry in each per menu item, so equal indices belong to the
// same item.
std::vector<std::wstring> menuItems;
std::vector<bool> menuChecks;

// Runs inside the menu's own message loop: reads the open pop-up menu, then picks its last
// item with the keys a user would press.
void CALLBACK pickLastMenuItem(HWND, UINT, UINT_PTR timer, DWORD) {
    // "#32768" is the window class Windows uses for menus. If none is visible yet, the function
    // returns with the timer still running and looks again at the next tick.
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return;
    // Stopped before the items are read, so a later tick cannot add them a second time.
    KillTimer(nullptr, timer);
    HMENU menu = HMENU(SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, UINT(i), text, 64, MF_BYPOSITION);
        menuItems.push_back(text);
        menuChecks.push_back((GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0);
        // One press per item: with nothing highlighted at first, three items take three presses to
        // reach the third. The keys are posted, so the menu's loop handles them after this
        // callback has returned.
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    }
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
}

// Holds one test window and at most one control inside it. The helpers work on that control, so
// make has to run before any of them.
class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The real pointer stays away from the test windows unless a test moves it.
        SetCursorPos(1430, 890);
    }

    // The reference stays valid only until the next call of make or a reset of the control. Tests
    // that loop over cases must take a new one in each round.
    PageControl& make(PageControl::Options options, std::initializer_list<const wchar_t*> captions) {
        // Destroys the old control before the new one is built. The assignment alone would do it
        // the other way round, with two controls in the window for a moment.
        control.reset();
        control = std::make_unique<PageControl>(window.handle(), options);
        control->setFont(font.get());
        control->setColours(testColours);
        RECT client;
        GetClientRect(window.handle(), &client);
        MoveWindow(control->handle(), 0, 0, client.right, client.bottom, TRUE);
        for (const wchar_t* caption : captions) control->addSheet(caption);
        ShowWindow(window.handle(), SW_SHOWNORMAL);
        // Gets the first paint and the queued messages over with, so tests start from a finished
        // layout.
        settle();
        return *control;
    }

    // Every sheet gets a label as its content; returns the labels.
    std::vector<HWND> fillSheets() {
        std::vector<HWND> labels;
        for (int i = 0; i < control->sheetCount(); ++i) {
            // The labels are not destroyed here: once handed over as content, they go down with
            // their sheets.
            labels.push_back(makeLabel(window.handle(), control->caption(i).c_str()));
            control->setSheetContent(i, labels.back());
        }
        settle();
        return labels;
    }

    void settle() {
        // Without RDW_INVALIDATE this paints only areas already marked as outdated. A control that
        // forgets to mark a change keeps its old pixels, and the pixel checks notice.
        RedrawWindow(window.handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        guitest::pumpQueue();
    }

    void click(POINT p) {
        // Both messages hit the same point and are handled before settle runs, so callbacks have
        // already fired when painting is flushed.
        send(control->handle(), WM_LBUTTONDOWN, p);
        send(control->handle(), WM_LBUTTONUP, p);
        settle();
    }

    // Tests that use the real pointer or the screen's pixels run at their own spot of the
    // screen, away from the windows of tests running beside them.
    void placeAt(int x, int y) {
        SetWindowPos(window.handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        settle();
    }

    // Moves the real pointer too, so that leave tracking sees it over the control.
    void hover(POINT p) {
        POINT screen = p;
        ClientToScreen(control->handle(), &screen);
        SetCursorPos(screen.x, screen.y);
        // Sent directly, so the control reacts at once; the message caused by moving the real
        // pointer comes only through the queue.
        send(control->handle(), WM_MOUSEMOVE, p);
        settle();
    }

    // IsWindowVisible also needs every parent to be visible, so the list is empty as long as the
    // test window is not shown.
    std::vector<HWND> visibleSheets() const {
        std::vector<HWND> shown;
        for (int i = 0; i < control->sheetCount(); ++i)
            if (IsWindowVisible(control->sheet(i))) shown.push_back(control->sheet(i));
        return shown;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // control goes before the font it was given and the window it lives in.
    guitest::TestWindow window{L"页面控件", 560, 300};
    // A negative height asks for characters 13 pixels high, not for a line cell of that height.
    GdiObject<HFONT> font{CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma")};
    std::unique_ptr<PageControl> control;
};

TEST_F(PageControlTest, ClickOnTabActivatesItsSheet) {
    PageControl& tabs = make({}, {L"文档", L"照片", L"下载"});
    const std::vector<HWND> labels = fillSheets();
    ASSERT_EQ(tabs.activeSheet(), 0);

    std::vector<std::wstring> events;
    // Records the active sheet at the moment of each callback. The expected texts prove that the
    // first callback still sees sheet 0 and the second already sees sheet 2.
    tabs.onSheetChanging = [&](int index) {
        events.push_back(L"changing " + std::to_wstring(index) + L" from " + std::to_wstring(tabs.activeSheet()));
    };
    tabs.onChange = [&] { events.push_back(L"change to " + std::to_wstring(tabs.activeSheet())); };

    click(centre(tabs.tabRect(2)));
    EXPECT_EQ(events, (std::vector<std::wstring>{L"changing 2 from 0", L"change to 2"}));
    EXPECT_EQ(visibleSheets(), std::vector<HWND>{tabs.sheet(2)});
    EXPECT_TRUE(IsWindowVisible(labels[2]));

    RECT sheet, label;
    GetClientRect(tabs.sheet(2), &sheet);
    GetWindowRect(labels[2], &label);
    MapWindowPoints(nullptr, tabs.sheet(2), reinterpret_cast<POINT*>(&label), 2);
    EXPECT_TRUE(EqualRect(&sheet, &label));
    // Two empty rectangles would also compare as equal, so the sheet must have a real height.
    EXPECT_GT(sheet.bottom, 0);

    events.clear();
    click(centre(tabs.tabRect(2)));
    EXPECT_TRUE(events.empty()) << "the active tab again changes nothing";
}

TEST_F(PageControlTest, ContentReportsToTheControlsParent) {
    PageControl& tabs = make({}, {L"文档"});
    // For a child window the menu parameter is its identifier, here 41. The button begins as a
    // child of the test window and is handed to the sheet below.
    HWND button = CreateWindowExW(0, L"BUTTON", L"确定", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10,
                                  window.handle(), HMENU(UINT_PTR(41)), GetModuleHandleW(nullptr), nullptr);
    tabs.setSheetContent(0, button);

    commands.clear();
    originalProc = WNDPROC(SetWindowLongPtrW(window.handle(), GWLP_WNDPROC, LONG_PTR(recordCommands)));
    // The button reports a click to its direct parent. Seeing the command in the test window shows
    // that the control passes it upwards unchanged.
    SendMessageW(button, BM_CLICK, 0, 0);
    // The procedure is put back before the first ASSERT, which could otherwise leave the test
    // early with recordCommands still installed.
    SetWindowLongPtrW(window.handle(), GWLP_WNDPROC, LONG_PTR(originalProc));

    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, MAKEWPARAM(41, BN_CLICKED));
    EXPECT_EQ(HWND(commands[0].second), button);
}

TEST_F(PageControlTest, HiddenTabsAreNeitherDrawnNorReachableButCanBeActivated) {
    PageControl& tabs = make({}, {L"文档", L"备用", L"下载"});
    tabs.setTabVisible(1, false);
    settle();
    const RECT strip = tabs.stripRect();
    // Taken while sheet 0 is active; the comparison at the end of the test has to return to that
    // state.
    const std::vector<COLORREF> withHidden = pixels(tabs.handle(), strip);

    EXPECT_TRUE(empty(tabs.tabRect(1)));
    EXPECT_FALSE(empty(tabs.tabRect(2)));
    // Tests every second pixel in both directions, which finds any area at least two pixels wide
    // and high that still belongs to the hidden tab.
    for (LONG y = strip.top; y < strip.bottom; y += 2)
        for (LONG x = strip.left; x < strip.right; x += 2) ASSERT_NE(tabs.tabAt({x, y}), 1) << x << "," << y;
    const LONG middle = centre(strip).y;
    // Clicks its way from left to right, so the rightmost tab is the last one hit. Index 2 must
    // therefore be active afterwards, with 1 never active on the way.
    for (LONG x = strip.left; x < strip.right; x += 4) {
        send(tabs.handle(), WM_LBUTTONDOWN, {x, middle});
        send(tabs.handle(), WM_LBUTTONUP, {x, middle});
        ASSERT_NE(tabs.activeSheet(), 1) << "clicked at " << x;
    }
    EXPECT_EQ(tabs.activeSheet(), 2) << "the clicks did reach the tabs";

    int changes = 0;
    tabs.onChange = [&] { ++changes; };
    // Hiding a tab closes it to the mouse only: activation by code still works, shows the sheet
    // and reports one change.
    tabs.setActiveSheet(1);
    EXPECT_EQ(tabs.activeSheet(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(visibleSheets(), std::vector<HWND>{tabs.sheet(1)});

    // Drawn exactly as if the hidden sheet did not exist.
    tabs.setActiveSheet(0);
    // Sheet 0 is active again, as it was when the first pixels were taken, so the hidden sheet is
    // the only difference between the two states.
    tabs.removeSheet(1);
    settle();
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print values from both
    // pixel lists.
    EXPECT_TRUE(pixels(tabs.handle(), strip) == withHidden) << "the strip differs";
}

TEST_F(PageControlTest, CloseButtonAsksThenDestroysTheActiveSheet) {
    struct Case {
        const char* what;
        std::vector<bool> tabVisible;
        int active;
        bool allow;
        bool releaseOnButton;
        int expectedAsked;
        int expectedActive;  // index, before the close, of the sheet active afterwards
    };
    // Each row gives the tabs' visibility, the active sheet, the answer to the question, where the
    // button is released, and the expected result. In the row with the hidden neighbour, closing 1
    // must pass over 2 and activate 3.
    const Case cases[] = {
        {"refused", {true, true, true, true}, 1, false, true, 1, 1},
        {"middle tab: the next one follows", {true, true, true, true}, 1, true, true, 1, 2},
        {"last tab: the one before follows", {true, true, true, true}, 3, true, true, 1, 2},
        {"hidden neighbour is skipped", {true, true, false, true}, 1, true, true, 1, 3},
        {"released off the button", {true, true, true, true}, 1, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageControl& tabs = make({PageControl::TabPosition::Top, true, false}, {L"一", L"二", L"三", L"四"});
        const std::vector<HWND> labels = fillSheets();
        std::vector<HWND> sheets;
        // The handles are noted before anything closes, because indices shift afterwards while
        // handles keep naming the same sheet.
        for (int i = 0; i < 4; ++i) {
            tabs.setTabVisible(i, c.tabVisible[size_t(i)]);
            sheets.push_back(tabs.sheet(i));
        }
        tabs.setActiveSheet(c.active);
        settle();
        int asked = 0;
        tabs.onCanClose = [&] {
            ++asked;
            return c.allow;
        };
        const RECT button = tabs.closeButtonRect();
        ASSERT_FALSE(empty(button));
        // The close button lies inside the active tab, so the press must be taken as a close and
        // not as a click on the tab.
        ASSERT_TRUE(contains(tabs.tabRect(c.active), centre(button)));

        send(tabs.handle(), WM_LBUTTONDOWN, centre(button));
        // Releasing 20 pixels to the left of the button cancels the close: onCanClose is not even
        // asked and all four sheets stay.
        send(tabs.handle(), WM_LBUTTONUP, c.releaseOnButton ? centre(button) : POINT{button.left - 20, button.top});
        settle();

        EXPECT_EQ(asked, c.expectedAsked);
        // A sheet goes only if the question was asked and answered with yes. In the refused row it
        // is asked once, but the count stays 4.
        const bool closed = c.expectedAsked && c.allow;
        EXPECT_EQ(tabs.sheetCount(), closed ? 3 : 4);
        EXPECT_EQ(IsWindow(sheets[size_t(c.active)]) != FALSE, !closed);
        EXPECT_EQ(IsWindow(labels[size_t(c.active)]) != FALSE, !closed);
        ASSERT_GE(tabs.activeSheet(), 0);
        // Compares handles, not indices: after sheet 1 of four is closed, the former sheet 3 has
        // index 2.
        EXPECT_EQ(tabs.sheet(tabs.activeSheet()), sheets[size_t(c.expectedActive)]);
        EXPECT_EQ(visibleSheets(), std::vector<HWND>{sheets[size_t(c.expectedActive)]});
    }
}

TEST_F(PageControlTest, DoubleClickOnTabsAndFreeSpace) {
    struct Case {
        const char* what;
        // A function, because the point depends on the layout of a control that does not exist
        // until its round of the loop.
        std::function<POINT(const PageControl&)> where;
        int expectedDblClicks;
        int expectedActive;
        int expectedCount;
    };
    // In the last row the first click closes sheet 0 and the next tab moves under the pointer with
    // its own close button. The second press closes that one too, so three sheets become one and
    // no double click is reported. With no onCanClose set, nothing is asked.
    const Case cases[] = {
        {"inactive tab", [](const PageControl& p) { return centre(p.tabRect(1)); }, 1, 1, 3},
        {"free strip space",
         [](const PageControl& p) { return POINT{p.tabRect(2).right + 30, centre(p.tabRect(2)).y}; }, 1, 0, 3},
        {"close button: two quick closes",
         [](const PageControl& p) { return centre(p.closeButtonRect()); }, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageControl& tabs = make({PageControl::TabPosition::Top, true, false}, {L"文档", L"照片", L"下载"});
        int dblClicks = 0;
        tabs.onDblClick = [&] { ++dblClicks; };
        // Worked out once before the clicks: like a resting mouse, all four messages hit the same
        // point even if the tabs move in between.
        const POINT p = c.where(tabs);

        // What Windows sends for a double click.
        send(tabs.handle(), WM_LBUTTONDOWN, p);
        send(tabs.handle(), WM_LBUTTONUP, p);
        send(tabs.handle(), WM_LBUTTONDBLCLK, p);
        send(tabs.handle(), WM_LBUTTONUP, p);
        settle();

        EXPECT_EQ(dblClicks, c.expectedDblClicks);
        EXPECT_EQ(tabs.activeSheet(), c.expectedActive);
        EXPECT_EQ(tabs.sheetCount(), c.expectedCount);
        // How the program tells a double click on the active tab from one beside the tabs.
        if (c.expectedDblClicks) {
            // In the first row the first click has made tab 1 active, so the point lies in the
            // active tab. In the free space row sheet 0 stays active and the point lies outside
            // it.
            EXPECT_EQ(contains(tabs.tabRect(tabs.activeSheet()), p), c.expectedActive == 1);
        }
    }
}

TEST_F(PageControlTest, MoveSheetReordersSheetsAndTabs) {
    PageControl& tabs = make({}, {L"A", L"B", L"C", L"D"});
    for (int i = 0; i < 4; ++i) {
        // Tags 10 to 13 and names tab0 to tab3 differ for each sheet, so the checks show whether
        // they travel with it.
        tabs.setTag(i, 10 + i);
        tabs.setName(i, L"tab" + std::to_wstring(i));
    }
    const HWND sheetA = tabs.sheet(0);
    // Returns the captions in index order and also checks that each tab starts to the right of the
    // one before, so sheets and drawn tabs agree.
    const auto order = [&] {
        std::wstring captions;
        for (int i = 0; i < tabs.sheetCount(); ++i) {
            captions += tabs.caption(i);
            if (i > 0) {
                EXPECT_GT(tabs.tabRect(i).left, tabs.tabRect(i - 1).left);
            }
        }
        return captions;
    };

    // The second index is the final place: taking A out of ABCD leaves BCD, and putting it in at 2
    // gives BCAD.
    tabs.moveSheet(0, 2);
    EXPECT_EQ(order(), L"BCAD");
    // A was active before the move and stays active, so the active index moves from 0 to 2 with
    // it.
    EXPECT_EQ(tabs.activeSheet(), 2);
    EXPECT_EQ(tabs.sheet(2), sheetA);
    EXPECT_EQ(tabs.indexOf(sheetA), 2);
    EXPECT_EQ(tabs.tag(2), 10);
    EXPECT_EQ(tabs.name(2), L"tab0");

    // D goes to the front and pushes the others one place on, so the active sheet A ends at 3
    // without being moved itself.
    tabs.moveSheet(3, 0);
    EXPECT_EQ(order(), L"DBCA");
    EXPECT_EQ(tabs.activeSheet(), 3);
    EXPECT_EQ(tabs.tag(0), 13);
    EXPECT_TRUE(IsWindowVisible(sheetA));
    EXPECT_TRUE(contains(tabs.tabRect(3), centre(tabs.tabRect(3))));
}

TEST_F(PageControlTest, StripPositionAndResize) {
    struct Case {
        const char* what;
        PageControl::TabPosition position;
    };
    const Case cases[] = {{"top", PageControl::TabPosition::Top},
                          {"bottom", PageControl::TabPosition::Bottom},
                          {"hidden", PageControl::TabPosition::Hidden}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both buttons are switched on in all rounds, so their empty rectangles in the hidden case
        // come from the position alone.
        PageControl& tabs = make({c.position, true, true}, {L"文档", L"照片"});
        const std::vector<HWND> labels = fillSheets();
        // Counting starts after make has done its own sizing, so the one MoveWindow below must
        // cause exactly one call.
        int resized = 0;
        tabs.onResize = [&] { ++resized; };
        MoveWindow(tabs.handle(), 0, 0, 500, 240, TRUE);
        settle();
        EXPECT_EQ(resized, 1);

        const RECT strip = tabs.stripRect();
        const RECT sheet = rectIn(tabs.sheet(0), tabs.handle());
        const RECT label = rectIn(labels[0], tabs.handle());
        EXPECT_TRUE(EqualRect(&sheet, &label)) << "the content fills its sheet after a resize";
        EXPECT_EQ(sheet.left, 0);
        EXPECT_EQ(sheet.right, 500);
        switch (c.position) {
        case PageControl::TabPosition::Top:
            EXPECT_EQ(strip.top, 0);
            EXPECT_GT(strip.bottom, 10);
            // Right and bottom edges are exclusive, so equal values mean that sheet and strip
            // touch with neither a gap nor an overlap.
            EXPECT_EQ(sheet.top, strip.bottom);
            EXPECT_EQ(sheet.bottom, 240);
            break;
        case PageControl::TabPosition::Bottom:
            EXPECT_EQ(strip.bottom, 240);
            EXPECT_LT(strip.top, 230);
            EXPECT_EQ(sheet.top, 0);
            EXPECT_EQ(sheet.bottom, strip.top);
            break;
        case PageControl::TabPosition::Hidden:
            EXPECT_TRUE(empty(strip));
            EXPECT_EQ(sheet.top, 0);
            EXPECT_EQ(sheet.bottom, 240);
            EXPECT_TRUE(empty(tabs.tabRect(0)));
            EXPECT_TRUE(empty(tabs.closeButtonRect()));
            EXPECT_TRUE(empty(tabs.tabListButtonRect()));
            // With a height of 240, y = 5 and y = 235 lie where a strip at the top or bottom would
            // be; neither may find a tab.
            EXPECT_EQ(tabs.tabAt({20, 5}), -1);
            EXPECT_EQ(tabs.tabAt({20, 235}), -1);
            break;
        }
        // Builds the wide file name from the plain characters one by one, which works because the
        // case names are pure ASCII.
        guitest::saveScreenshot(window.handle(), L"pagecontrol-" + std::wstring(c.what, c.what + strlen(c.what)));
        if (c.position != PageControl::TabPosition::Hidden) {
            // A part lies wholly within the strip if cutting it to the strip leaves it unchanged.
            // IntersectRect returns false for an empty result, so a missing part fails as well.
            for (const RECT& part : {tabs.tabRect(0), tabs.tabRect(1), tabs.tabListButtonRect()}) {
                RECT inside;
                EXPECT_TRUE(IntersectRect(&inside, &part, &strip) && EqualRect(&inside, &part));
            }
        }
    }
}

TEST_F(PageControlTest, LongCaptionIsCutToTheMaximumWidth) {
    // Both captions are too long for a tab. Since one has three times the characters of the other,
    // equal widths can only come from the limit.
    const std::wstring longer(40, L'长'), longest(120, L'长');
    PageControl& tabs = make({}, {L"下载", longer.c_str(), longest.c_str()});
    tabs.setActiveSheet(0);
    settle();
    const RECT shortTab = tabs.tabRect(0), longTab = tabs.tabRect(1), longestTab = tabs.tabRect(2);
    const RECT strip = tabs.stripRect();

    EXPECT_LT(shortTab.right - shortTab.left, longTab.right - longTab.left);
    EXPECT_EQ(longTab.right - longTab.left, longestTab.right - longestTab.left) << "both stop at the maximum";
    EXPECT_LE(shortTab.right, longTab.left);
    EXPECT_LE(longTab.right, longestTab.left);
    // Makes sure that free strip remains to the right. Otherwise the rectangle read below would be
    // empty and the loop would pass without looking at one pixel.
    ASSERT_LT(longestTab.right + 4, strip.right);

    // Nothing of the caption beyond the tab's end.
    const std::vector<COLORREF> beyond =
        pixels(tabs.handle(), {longestTab.right + 1, longestTab.top, strip.right, longestTab.bottom - 2});
    for (COLORREF c : beyond) ASSERT_EQ(c, testColours.content);
    guitest::saveScreenshot(window.handle(), L"pagecontrol-long-caption");
}

TEST_F(PageControlTest, TabsScrollToKeepTheActiveTabVisible) {
    PageControl& tabs = make({PageControl::TabPosition::Top, true, true}, {});
    // Twelve tabs do not fit into the 300 pixels set below, so the strip has to scroll.
    for (int i = 0; i < 12; ++i) tabs.addSheet(L"标签 " + std::to_wstring(i));
    MoveWindow(tabs.handle(), 0, 0, 300, 200, TRUE);
    settle();
    const RECT list = tabs.tabListButtonRect();

    tabs.setActiveSheet(11);
    RECT last = tabs.tabRect(11);
    EXPECT_FALSE(empty(last));
    // The active tab must end before the list button begins, not run underneath it.
    EXPECT_LE(last.right, list.left);
    // A tab scrolled out of view has an empty rectangle, just like a hidden one.
    EXPECT_TRUE(empty(tabs.tabRect(0)));
    EXPECT_FALSE(empty(tabs.closeButtonRect()));

    tabs.setActiveSheet(0);
    EXPECT_FALSE(empty(tabs.tabRect(0)));
    EXPECT_TRUE(empty(tabs.tabRect(11)));

    // Scrolled to the end, then tabs go: the ones at the start come back into view.
    tabs.setActiveSheet(11);
    while (tabs.sheetCount() > 3) tabs.removeSheet(1);
    // Removing index 1 until three are left keeps the first sheet and the last two. They fit side
    // by side, so a scroll position left over from twelve tabs would wrongly keep the first out of
    // view.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(empty(tabs.tabRect(i))) << i;
}

TEST_F(PageControlTest, TabListOffersVisibleTabsAndActivatesThePick) {
    PageControl& tabs = make({PageControl::TabPosition::Top, false, true}, {L"文档", L"照片", L"备用", L"R&D"});
    // The hidden sheet makes menu positions and sheet indices differ: the third menu item belongs
    // to sheet 3.
    tabs.setTabVisible(2, false);
    settle();

    // The list is a modal menu: a timer reads it and picks its last entry with the keyboard.
    menuItems.clear();
    menuChecks.clear();
    // Must be started before the click, which does not return until the menu has closed. The timer
    // has no window, so the menu's own message loop calls the function directly.
    SetTimer(nullptr, 0, 50, pickLastMenuItem);
    int changes = 0;
    tabs.onChange = [&] { ++changes; };
    click(centre(tabs.tabListButtonRect()));

    // The ampersand is doubled because a single one in a menu text is swallowed and underlines the
    // next character.
    EXPECT_EQ(menuItems, (std::vector<std::wstring>{L"文档", L"照片", L"R&&D"}));
    EXPECT_EQ(menuChecks, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(tabs.activeSheet(), 3);
    EXPECT_EQ(changes, 1);
}

TEST_F(PageControlTest, HotTrackingFollowsTheMouse) {
    PageControl& tabs = make({}, {L"文档", L"照片", L"下载"});
    placeAt(820, 120);
    // A point inside each inactive tab, clear of its caption.
    const auto inside = [&](int i) { return POINT{tabs.tabRect(i).left + 3, centre(tabs.tabRect(i)).y}; };
    // Both inactive tabs must look alike first, so that a later difference can only come from the
    // highlight.
    ASSERT_EQ(pixel(tabs.handle(), inside(1)), pixel(tabs.handle(), inside(2)));

    hover(centre(tabs.tabRect(1)));
    EXPECT_NE(pixel(tabs.handle(), inside(1)), pixel(tabs.handle(), inside(2)));
    hover(centre(tabs.tabRect(2)));
    // The highlight must move on: if tab 1 kept it, both points would have the same colour again.
    EXPECT_NE(pixel(tabs.handle(), inside(2)), pixel(tabs.handle(), inside(1)));
    const COLORREF hot = pixel(tabs.handle(), inside(2));

    // The pointer leaves the control: no tab stays highlighted.
    SetCursorPos(1430, 890);
    // Windows reports the pointer's leaving through the queue some time later, so this waits for
    // it. UpdateWindow paints any outdated area before each look, or the old colour could linger.
    ASSERT_TRUE(guitest::pumpUntil([&] {
        UpdateWindow(tabs.handle());
        return pixel(tabs.handle(), inside(2)) != hot;
    }));
    EXPECT_EQ(pixel(tabs.handle(), inside(2)), pixel(tabs.handle(), inside(1)));
}

TEST_F(PageControlTest, DestroysItsSheetsAndTheirContent) {
    PageControl& tabs = make({}, {L"文档", L"照片"});
    const std::vector<HWND> labels = fillSheets();
    // The handle is copied first, because the reference tabs is dead once the control is reset.
    const HWND sheet = tabs.sheet(1);
    control.reset();
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_FALSE(IsWindow(labels[0]));
    EXPECT_FALSE(IsWindow(labels[1]));

    // The parent may go first; the control then has nothing left to destroy.
    auto parent = std::make_unique<guitest::TestWindow>(L"父窗口");
    auto orphan = std::make_unique<PageControl>(parent->handle(), PageControl::Options{});
    orphan->addSheet(L"文档");
    parent.reset();
    // Destroying a window destroys its children too. The control must notice and drop its handle,
    // so that its own destructor does not use a window that is gone.
    EXPECT_EQ(orphan->handle(), nullptr);
    orphan.reset();
}

TEST_F(PageControlTest, Screenshot) {
    const ImageList images = colourSquares({RGB(230, 180, 40), RGB(60, 160, 90), RGB(70, 120, 220), RGB(200, 70, 70)});
    PageControl& tabs = make({PageControl::TabPosition::Top, true, true}, {});
    tabs.setImageList(images.get());
    const wchar_t* captions[] = {L"文档", L"照片 2009", L"下载", L"Loading..."};
    // The loop index doubles as the image index, so each sheet gets its own coloured square.
    for (int i = 0; i < 4; ++i) tabs.addSheet(captions[i], i);
    fillSheets();
    tabs.setActiveSheet(1);
    placeAt(820, 540);
    // Puts an active, a highlighted and two plain tabs into the same picture.
    hover(centre(tabs.tabRect(2)));

    const std::wstring shot = guitest::saveScreenshot(window.handle(), L"pagecontrol-tabs");
    // A blank or half-painted window has few colours, so more than 8 show that captions, icons and
    // highlight were really drawn.
    EXPECT_GT(guitest::distinctColours(shot), 8);
}
}  // namespace
