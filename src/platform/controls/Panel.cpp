/*
 * Arranges up to four child windows inside a window filled with one colour. The docking methods
 * and setClient() record a child, move it under the panel and call layout(), which WM_SIZE calls
 * as well. The left child takes its width over the full height first; the top, bottom and client
 * children share the width that remains.
 */
#include "platform/controls/Panel.h"

#include <utility>

#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"

Panel::Panel(HWND parent) {
    registerWindowClass(L"TidewrenPanel", ownedWindowProc<Panel>);
    CreateWindowExW(0, L"TidewrenPanel", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
}

Panel::~Panel() {
    // A parent's destruction takes its child windows along, so the handle may already be dead
    // here.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void Panel::setColour(COLORREF colour) {
    colour_ = colour;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Panel::dockLeft(HWND child, int width) {
    left_ = child;
    leftWidth_ = width;
    SetParent(child, hwnd_);
    layout();
}

void Panel::dockTop(HWND child, int height) {
    top_ = child;
    topHeight_ = height;
    // layout() prefers a height function to the fixed height, so an earlier one has to go.
    topHeightFor_ = nullptr;
    SetParent(child, hwnd_);
    layout();
}

void Panel::dockTop(HWND child, std::function<int(int width, int height)> heightFor) {
    top_ = child;
    topHeightFor_ = std::move(heightFor);
    SetParent(child, hwnd_);
    layout();
}

void Panel::dockBottom(HWND child, int height) {
    bottom_ = child;
    bottomHeight_ = height;
    SetParent(child, hwnd_);
    layout();
}

void Panel::setClient(HWND child) {
    client_ = child;
    SetParent(child, hwnd_);
    layout();
}

void Panel::layout() {
    RECT r;
    GetClientRect(hwnd_, &r);
    const int left = left_ ? leftWidth_ : 0;
    const int width = r.right > left ? r.right - left : 0;
    // The function gets the width beside the left child but the panel's whole height: 500 wide
    // with 120 docked left asks for (380, height).
    const int top = !top_ ? 0 : topHeightFor_ ? topHeightFor_(width, r.bottom) : topHeight_;
    const int bottom = bottom_ ? bottomHeight_ : 0;
    // A child that moves paints itself anew: the bits Wine carries along for it are stale
    // where its own children (a list view) lie.
    const auto place = [](HWND child, int x, int y, int w, int h) {
        SetWindowPos(child, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    };
    if (left_) place(left_, 0, 0, left, r.bottom);
    if (top_) place(top_, left, 0, width, top);
    if (bottom_) place(bottom_, left, r.bottom - bottom, width, bottom);
    // With height 300, top 40 and bottom 60, the client starts at y 40 and is 200 high; when the
    // two use up the height it gets 0, not a negative size.
    if (client_) place(client_, left, top, width, r.bottom > top + bottom ? r.bottom - top - bottom : 0);
}

LRESULT Panel::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        layout();
        return 0;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd_, &r);
        fillSolid(HDC(wParam), r, colour_);
        return 1;
    }
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
