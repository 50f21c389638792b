/*
 * Draws a row of raised caption cells and turns mouse messages on them into resize, click and edge
 * double click reports. Cell positions are not stored: cellRect adds them up from the widths, the
 * shown flags and the offset, and both painting and hit testing go through it, so the two agree.
 * Presses set either sizing_ or pressed_ and capture the mouse; the release or the loss of the
 * capture clears both. Cell indexes must be valid, as the setters do not check them.
 */
#include "platform/controls/CellHeader.h"

#include <algorithm>
#include <utility>
#include <windowsx.h>

#include "platform/win/Handles.h"
#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"

namespace {
constexpr wchar_t headerClass[] = L"TidewrenCellHeader";
constexpr int textPadding = 6;

// Each channel keeps 100 - percent hundredths of its value: 240 darkened by 25 gives 240 * 75 /
// 100 = 180.
COLORREF darker(COLORREF colour, int percent) {
    return RGB(GetRValue(colour) * (100 - percent) / 100, GetGValue(colour) * (100 - percent) / 100,
               GetBValue(colour) * (100 - percent) / 100);
}
}  // namespace

CellHeader::CellHeader(HWND parent) {
    registerWindowClass(headerClass, ownedWindowProc<CellHeader>, CS_DBLCLKS);
    CreateWindowExW(0, headerClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr),
                    this);
}

CellHeader::~CellHeader() {
    // A parent that is destroyed takes its child windows along, so the handle may already be dead
    // here.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

int CellHeader::addCell(const std::wstring& caption, int width) {
    cells_.push_back({caption, std::max(width, minimumWidth), true});
    InvalidateRect(hwnd_, nullptr, FALSE);
    return int(cells_.size()) - 1;
}

// The width is raised to minimumWidth before the comparison, so dragging on below the minimum
// neither repaints nor reports. onResize comes after the store and so reads the new width.
void CellHeader::setWidth(int cell, int width) {
    width = std::max(width, minimumWidth);
    if (cells_[std::size_t(cell)].width == width) return;
    cells_[std::size_t(cell)].width = width;
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (onResize) onResize(cell);
}

void CellHeader::setCaption(int cell, const std::wstring& caption) {
    cells_[std::size_t(cell)].caption = caption;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void CellHeader::setShown(int cell, bool shown) {
    cells_[std::size_t(cell)].shown = shown;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void CellHeader::setOffset(int pixels) {
    if (offset_ == pixels) return;
    offset_ = pixels;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// Adds up the shown cells before this one. With widths 100 and 80 and an offset of 30, cell 1 runs
// from 70 to 150.
RECT CellHeader::cellRect(int cell) const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    int left = -offset_;
    for (int i = 0; i < cell; ++i)
        if (cells_[std::size_t(i)].shown) left += cells_[std::size_t(i)].width;
    if (!cells_[std::size_t(cell)].shown) return {};
    return {left, 0, left + cells_[std::size_t(cell)].width, client.bottom};
}

// Looks at x alone. A hidden cell's empty rectangle matches no x, and the last sizingEdge pixels
// of a shown cell are its edge: 145 to 149 for a cell ending at 150.
CellHeader::Hit CellHeader::hitTest(POINT client) const {
    for (int i = 0; i < cellCount(); ++i) {
        const RECT r = cellRect(i);
        if (client.x < r.left || client.x >= r.right) continue;
        return {i, client.x >= r.right - sizingEdge ? Part::Edge : Part::Caption};
    }
    return {};
}

void CellHeader::setFont(HFONT font) {
    font_ = font;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void CellHeader::setColours(const SkinColours& colours) {
    colours_ = colours;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void CellHeader::paint(HDC dc, const RECT& client) const {
    fillSolid(dc, client, colours_.face);
    const HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colours_.text);
    for (int i = 0; i < cellCount(); ++i) {
        RECT r = cellRect(i);
        // Hidden cells and those moved wholly out of view are skipped.
        if (IsRectEmpty(&r) || r.right <= 0 || r.left >= client.right) continue;
        // A raised cell: light above and left, shadow below and at the edge.
        fillSolid(dc, {r.left, r.top, r.right, r.top + 1}, RGB(255, 255, 255));
        fillSolid(dc, {r.left, r.top, r.left + 1, r.bottom}, RGB(255, 255, 255));
        fillSolid(dc, {r.left, r.bottom - 1, r.right, r.bottom}, darker(colours_.face, 25));
        fillSolid(dc, {r.right - 1, r.top + 3, r.right, r.bottom - 3}, darker(colours_.face, 35));
        RECT text{r.left + textPadding, r.top, r.right - sizingEdge - 1, r.bottom};
        DrawTextW(dc, cells_[std::size_t(i)].caption.c_str(), -1, &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
}

LRESULT CellHeader::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: {
        BufferedPaint paint(hwnd_);
        this->paint(paint.dc(), paint.client());
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR: {
        POINT pointer;
        GetCursorPos(&pointer);
        ScreenToClient(hwnd_, &pointer);
        const Hit hit = hitTest(pointer);
        if (sizing_ >= 0 || hit.part == Part::Edge) SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        else if (hit.part == Part::Caption) SetCursor(LoadCursorW(nullptr, IDC_HAND));
        else SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        const Hit hit = hitTest(at);
        if (hit.part == Part::Edge) {
            sizing_ = hit.cell;
            // Keeping the difference makes the edge follow the pointer without a jump: a press at
            // 148 on a cell 80 wide stores 68, and a move to 170 then gives 102.
            sizingFrom_ = at.x - cells_[std::size_t(hit.cell)].width;
        } else {
            pressed_ = hit.cell;
        }
        // With the capture, moves and the release arrive even when the pointer has left the row.
        if (hit.cell >= 0) SetCapture(hwnd_);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (sizing_ >= 0) setWidth(sizing_, at.x - sizingFrom_);
        return 0;
    case WM_LBUTTONUP: {
        // Taken out before ReleaseCapture, which sends WM_CAPTURECHANGED and so resets pressed_. A
        // click counts only when the release falls on the caption of the pressed cell.
        const int pressed = std::exchange(pressed_, -1);
        sizing_ = -1;
        if (GetCapture() == hwnd_) ReleaseCapture();
        const Hit hit = hitTest(at);
        if (pressed >= 0 && hit.cell == pressed && hit.part == Part::Caption && onClick) onClick(pressed);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const Hit hit = hitTest(at);
        if (hit.part == Part::Edge && onEdgeDoubleClick) {
            onEdgeDoubleClick(hit.cell);
        } else if (hit.part == Part::Caption) {
            // The second press of a double click is a click of its own, as quick clicks are.
            pressed_ = hit.cell;
            SetCapture(hwnd_);
        }
        return 0;
    }
    // Also ends a drag or press when another window takes the capture.
    case WM_CAPTURECHANGED:
        sizing_ = -1;
        pressed_ = -1;
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
