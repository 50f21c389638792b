#pragma once
#include <string>
#include <vector>

#include "platform/controls/BarItem.h"
#include "platform/win/Win.h"
#include <commctrl.h>

// What the tool bar and the pop-up menu draw, measure and read from mouse messages alike,
// so that both look and behave the same.
namespace bardrawing {

// a and b blended: percentOfA percent of a.
COLORREF mix(COLORREF a, COLORREF b, int percentOfA);
void frame(HDC dc, const RECT& r, COLORREF colour);
void line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
void triangle(HDC dc, const POINT (&corners)[3], COLORREF colour);
void checkMark(HDC dc, const RECT& box, COLORREF colour);
// Greyed on the background when disabled; nothing without images or an index.
void drawImage(HDC dc, HIMAGELIST images, int index, int x, int y, bool enabled, COLORREF background);

HFONT fontOrDefault(HFONT font);
// A new font: the font (or the default) in bold. The caller owns it.
HFONT createBoldFont(HFONT font);
SIZE iconSize(HIMAGELIST images);  // 16 x 16 without images

// Text measured in a font on the screen's DC.
class TextMeasure {
public:
    explicit TextMeasure(HFONT font);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    int width(const std::wstring& text) const;
    int height() const;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// The client point of a mouse message, and the visible item there (-1 for none).
POINT pointOf(LPARAM lParam);
int itemAt(const std::vector<BarItem>& items, const std::vector<RECT>& rects, POINT client);

}  // namespace bardrawing
