/*
 * Supplies bars with shared GDI drawing, text measuring and hit testing. Shapes are drawn with the
 * stock DC pen and brush, whose colours are set on the DC, so there is nothing to create or free
 * for each colour. line, triangle and checkMark leave those stock objects selected.
 */
#include "platform/controls/BarDrawing.h"

#include <windowsx.h>

namespace bardrawing {

// Weighs each channel by percentage, from 0 to 100: 200 and 100 at 45 give (9000 + 5500) / 100 =
// 145.
COLORREF mix(COLORREF a, COLORREF b, int percentOfA) {
    auto channel = [&](int shift) {
        return ((int(a >> shift) & 0xFF) * percentOfA + (int(b >> shift) & 0xFF) * (100 - percentOfA)) / 100;
    };
    return RGB(channel(0), channel(8), channel(16));
}

void frame(HDC dc, const RECT& r, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    SelectObject(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, colour);
    MoveToEx(dc, x1, y1, nullptr);
    // LineTo leaves out the end point: a line from 0 to 10 paints pixels 0 to 9.
    LineTo(dc, x2, y2);
}

void triangle(HDC dc, const POINT (&corners)[3], COLORREF colour) {
    SelectObject(dc, GetStockObject(DC_PEN));
    SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCPenColor(dc, colour);
    SetDCBrushColor(dc, colour);
    Polygon(dc, corners, 3);
}

void checkMark(HDC dc, const RECT& box, COLORREF colour) {
    const int s = box.right - box.left;
    const int x = box.left, y = box.top;
    SelectObject(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, colour);
    // In a box 16 wide the stroke runs (4,8), (7,11), (12,5); the second pass, one pixel lower,
    // thickens it. Heights scale with the width too, so the box should be square.
    for (int thick = 0; thick < 2; ++thick) {
        const POINT stroke[] = {{x + s * 4 / 16, y + s * 8 / 16 + thick},
                                {x + s * 7 / 16, y + s * 11 / 16 + thick},
                                {x + s * 12 / 16, y + s * 5 / 16 + thick}};
        Polyline(dc, stroke, 3);
    }
}

HFONT fontOrDefault(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The caller owns the new font and has to delete it.
HFONT createBoldFont(HFONT font) {
    LOGFONTW bold{};
    GetObjectW(fontOrDefault(font), sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&bold);
}

SIZE iconSize(HIMAGELIST images) {
    int cx = 16, cy = 16;
    if (images) ImageList_GetIconSize(images, &cx, &cy);
    return {cx, cy};
}

// Borrows the screen's DC for the object's lifetime. dc_ must be initialised before old_, which
// selects the font into it.
TextMeasure::TextMeasure(HFONT font) : dc_(GetDC(nullptr)), old_(SelectObject(dc_, fontOrDefault(font))) {}

TextMeasure::~TextMeasure() {
    // The previous font goes back first, so the caller's font is not left selected in a released
    // DC.
    SelectObject(dc_, old_);
    ReleaseDC(nullptr, dc_);
}

int TextMeasure::width(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size);
    return size.cx;
}

int TextMeasure::height() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    return metrics.tmHeight;
}

void drawImage(HDC dc, HIMAGELIST images, int index, int x, int y, bool enabled, COLORREF background) {
    if (!images || index < 0) return;
    if (enabled)
        ImageList_Draw(images, index, dc, x, y, ILD_TRANSPARENT);
    else
        ImageList_DrawEx(images, index, dc, x, y, 0, 0, CLR_NONE, background, ILD_BLEND50);
}

// Read as signed values, since a captured mouse can be left of or above the window: -5 read as an
// unsigned word would be 65531.
POINT pointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Both vectors must match index for index. PtInRect leaves out the right and bottom edges, so the
// gap between two items gives -1.
int itemAt(const std::vector<BarItem>& items, const std::vector<RECT>& rects, POINT client) {
    for (size_t i = 0; i < rects.size(); ++i)
        if (items[i].visible && PtInRect(&rects[i], client)) return int(i);
    return -1;
}

}  // namespace bardrawing
