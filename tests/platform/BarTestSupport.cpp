/*
 * Drives bar and menu tests with posted mouse and key messages, and supplies a countable child
 * panel and a shown test window. The input helpers build on one another: a click first moves the
 * pointer, then posts down and up, and drains the queue before it returns, so a test can check
 * results on its next line. The panel's window procedure adds to a global counter that tests must
 * reset themselves.
 */
#include "BarTestSupport.h"

namespace bartest {

POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

RECT screenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT toScreen(HWND window, RECT r) {
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners in one call.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool isEmpty(RECT r) { return IsRectEmpty(&r) != FALSE; }

void dispatchPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Mouse messages carry x in the low word and y in the high word, both relative to the client area.
LPARAM packed(POINT p) { return MAKELPARAM(p.x, p.y); }

void moveTo(HWND window, POINT client) {
    POINT screen = client;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(window, WM_MOUSEMOVE, 0, packed(client));
    dispatchPending();
}

void click(HWND window, POINT client) {
    moveTo(window, client);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, packed(client));
    PostMessageW(window, WM_LBUTTONUP, 0, packed(client));
    dispatchPending();
}

void press(HWND focus, UINT key) {
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark a key that was down and is now released; the low 1 is the repeat count.
    PostMessageW(focus, WM_KEYUP, key, LPARAM(0xC0000001));
    dispatchPending();
}

int panelClicks = 0;

namespace {
LRESULT CALLBACK panelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) ++panelClicks;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column) {
                // Column 2, row 3 spans 258 to 368 across and 318 to 408 down, inside the 382 by
                // 424 panel.
                const RECT thumbnail{12 + column * 123, 12 + row * 102, 12 + column * 123 + 110, 12 + row * 102 + 90};
                SetDCBrushColor(dc, RGB(60 + 50 * column, 110 + 30 * row, 200 - 40 * column));
                FillRect(dc, &thumbnail, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
            }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
}  // namespace

HWND createPanel(HWND parent) {
    // The static makes registration happen once; a second RegisterClassW with this name would fail
    // and give a zero atom.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = panelProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TidewrenTestSkinPanel";
        return RegisterClassW(&wc);
    }();
    return CreateWindowExW(0, MAKEINTATOM(atom), L"", WS_CHILD, 0, 0, 382, 424, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

BarsFixture::BarsFixture() : window(L"bars", 800, 600) {
    ShowWindow(window.handle(), SW_SHOWNORMAL);
    guitest::pumpUntil([&] { return IsWindowVisible(window.handle()) != FALSE; });
    parkPointer();
    font.reset(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
}

void BarsFixture::parkPointer() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, 0); }

void BarsFixture::setUp(PopupMenu& menu) {
    menu.setFont(font.get());
    menu.setColours(colours);
}

}  // namespace bartest
