/*
 * Reads pixels back from a device context by copying the area into a 32-bit DIB section, whose
 * memory the program can address directly.
 */
#include "platform/controls/Paint.h"

std::vector<std::uint32_t> pixelsOf(HDC dc, const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so the first row in memory is the area's top
    // row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const GdiObject<HBITMAP> copy(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!copy) return {};
    HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, copy.get());
    BitBlt(memory, 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
    // GDI may batch the blit; flushing finishes it before the bits are read.
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + std::size_t(width) * std::size_t(height));
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteDC(memory);
    return pixels;
}
