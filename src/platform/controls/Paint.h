#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win/Handles.h"

// Fills the rectangle with one colour (no brush to create or free).
inline void fillSolid(HDC dc, const RECT& r, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// What the device context shows in the area, row by row, as 0xRRGGBB values; none when it
// cannot be copied.
std::vector<std::uint32_t> pixelsOf(HDC dc, const RECT& area);

// WM_PAINT into a memory bitmap, copied to the window at the end: no flicker.
class BufferedPaint {
public:
    explicit BufferedPaint(HWND window) : window_(window), target_(BeginPaint(window, &ps_)) {
        GetClientRect(window, &client_);
        memory_ = CreateCompatibleDC(target_);
        bitmap_.reset(CreateCompatibleBitmap(target_, std::max(1L, client_.right), std::max(1L, client_.bottom)));
        old_ = SelectObject(memory_, bitmap_.get());
    }
    ~BufferedPaint() {
        BitBlt(target_, 0, 0, client_.right, client_.bottom, memory_, 0, 0, SRCCOPY);
        SelectObject(memory_, old_);
        DeleteDC(memory_);
        EndPaint(window_, &ps_);
    }
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    HDC dc() const { return memory_; }
    const RECT& client() const { return client_; }

private:
    HWND window_;
    PAINTSTRUCT ps_{};
    HDC target_;
    RECT client_{};
    HDC memory_ = nullptr;
    GdiObject<HBITMAP> bitmap_;
    HGDIOBJ old_ = nullptr;
};
