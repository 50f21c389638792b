/*
 * Paints a raised box with a picture centred in it. The setters only store and invalidate;
 * WM_PAINT then draws face, edge and picture in that order into a buffer.
 */
#include "platform/controls/PictureBox.h"

#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"

PictureBox::PictureBox(HWND parent) {
    registerWindowClass(L"TidewrenPictureBox", ownedWindowProc<PictureBox>);
    // Created without WS_VISIBLE, so the window stays hidden until something shows it.
    CreateWindowExW(0, L"TidewrenPictureBox", L"", WS_CHILD, 0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr),
                    this);
}

PictureBox::~PictureBox() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void PictureBox::setPicture(Picture picture) {
    picture_ = std::move(picture);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void PictureBox::setColours(const SkinColours& colours) {
    colours_ = colours;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT PictureBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        BufferedPaint paint(hwnd_);
        RECT r = paint.client();
        fillSolid(paint.dc(), r, colours_.face);
        DrawEdge(paint.dc(), &r, BDR_RAISEDOUTER | BDR_RAISEDINNER, BF_RECT);
        if (picture_.bitmap) {
            // A 40 wide picture in a 100 wide box starts at x 30; one 140 wide starts at -20, cut
            // equally on both sides.
            const int x = (r.right - picture_.width) / 2, y = (r.bottom - picture_.height) / 2;
            drawPicture(paint.dc(), picture_, {x, y, x + picture_.width, y + picture_.height});
        }
        // Leaving the block runs the destructor of paint, which copies the buffer to the window.
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
