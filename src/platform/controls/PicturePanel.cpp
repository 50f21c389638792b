/*
 * Shows pictures and text labels on a panel and follows the mouse over them. items_ owns the
 * items, while zOrder_ holds plain pointers to the same objects: painting runs through it from
 * first to last and hit testing from last to first, so the item drawn on top also gets the mouse.
 * The methods that change items end in refresh(), which only invalidates; paint() draws everything
 * later. hot_ points into the same items and must not outlive the one it names.
 */
#include "platform/controls/PicturePanel.h"

#include <algorithm>
#include <cstdint>

#include <windowsx.h>

#include "core/Contrast.h"
#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"

namespace {
constexpr wchar_t panelClass[] = L"TidewrenPicturePanel";

// COLORREF keeps red in its low byte, the opposite of 0xRRGGBB: RGB(255, 128, 0) is 0x0080FF and
// becomes 0xFF8000.
std::uint32_t toRgb(COLORREF colour) {
    return (std::uint32_t(GetRValue(colour)) << 16) | (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}
COLORREF toColorRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The mean colour of what is drawn in the area so far.
COLORREF averageColour(HDC dc, const RECT& area) {
    const std::vector<std::uint32_t> pixels = pixelsOf(dc, area);
    // Besides giving a substitute colour, this keeps the division below from meeting a count of
    // zero.
    if (pixels.empty()) return GetPixel(dc, area.left, area.top);
    unsigned long long sum[3] = {};
    for (const std::uint32_t pixel : pixels)
        for (int channel = 0; channel < 3; ++channel) sum[channel] += (pixel >> (8 * channel)) & 0xFF;
    const auto count = static_cast<unsigned long long>(pixels.size());
    // Channel 0 was the low byte, blue, hence the reversed order. Pixels 0xFF0000 and 0x0000FF
    // average to RGB(127, 0, 127).
    return RGB(sum[2] / count, sum[1] / count, sum[0] / count);
}
}  // namespace

PicturePanel::PicturePanel(HWND parent) {
    registerWindowClass(panelClass, ownedWindowProc<PicturePanel>);
    CreateWindowExW(0, panelClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
}

PicturePanel::~PicturePanel() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

PicturePanel::Item& PicturePanel::addPicture(Picture picture, const RECT& bounds) {
    auto item = std::make_unique<Item>();
    item->picture = std::move(picture);
    item->bounds = bounds;
    // The item lives on the heap, so this pointer and the returned reference stay valid when
    // items_ grows, until remove() is called.
    zOrder_.push_back(item.get());
    items_.push_back(std::move(item));
    refresh();
    return *items_.back();
}

PicturePanel::Item& PicturePanel::addLabel(const std::wstring& text, POINT topLeft) {
    auto item = std::make_unique<Item>();
    item->isLabel = true;
    item->text = text;
    item->bounds = {topLeft.x, topLeft.y, topLeft.x, topLeft.y};
    sizeLabel(*item);
    zOrder_.push_back(item.get());
    items_.push_back(std::move(item));
    refresh();
    return *items_.back();
}

void PicturePanel::sizeLabel(Item& item) {
    HDC dc = GetDC(hwnd_);
    // Measuring must use the same font and prefix handling as paint(), or the text would not fit
    // its bounds.
    const HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, item.text.c_str(), int(item.text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    item.bounds.right = item.bounds.left + r.right;
    item.bounds.bottom = item.bounds.top + r.bottom;
}

void PicturePanel::remove(const Item& item) {
    // The plain pointers go before the owner: erasing from items_ destroys the item, and the
    // caller's reference is dead afterwards.
    std::erase(zOrder_, &item);
    if (hot_ == &item) hot_ = nullptr;
    std::erase_if(items_, [&](const std::unique_ptr<Item>& p) { return p.get() == &item; });
    refresh();
}

void PicturePanel::bringToFront(Item& item) {
    std::erase(zOrder_, &item);
    zOrder_.push_back(&item);
    refresh();
}

PicturePanel::Item* PicturePanel::itemAt(POINT client) {
    // Hidden items are skipped, so the mouse reaches whatever lies beneath them.
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
        if ((*it)->visible && PtInRect(&(*it)->bounds, client)) return *it;
    return nullptr;
}

void PicturePanel::refresh() { InvalidateRect(hwnd_, nullptr, FALSE); }

void PicturePanel::setFont(HFONT font) {
    font_ = font;
    // Label bounds depend on the font; the top left corner stays and the other two edges move.
    for (auto& item : items_)
        if (item->isLabel) sizeLabel(*item);
    refresh();
}

void PicturePanel::setColours(const SkinColours& colours) {
    colours_ = colours;
    refresh();
}

void PicturePanel::paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    fillSolid(dc, client, colours_.content);
    SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    for (const Item* item : zOrder_) {
        if (!item->visible) continue;
        if (item->isLabel) {
            RECT r = item->bounds, seen;
            // A caption over a picture must read on the picture, whatever the skin's text colour.
            COLORREF colour = colours_.text;
            // Averages what is already in the buffer, the panel colour and the items earlier in
            // zOrder_, so it has to run before the text is drawn. Only the part inside the client
            // area has pixels to read; a label wholly outside keeps the skin's colour.
            if (IntersectRect(&seen, &r, &client))
                colour = toColorRef(readableTextColour(toRgb(colours_.text), toRgb(averageColour(dc, seen))));
            SetTextColor(dc, colour);
            DrawTextW(dc, item->text.c_str(), int(item->text.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
            continue;
        }
        drawPicture(dc, item->picture, item->bounds);
        if (item == hot_ && item->hotBorder) {
            SetDCBrushColor(dc, colours_.highlight);
            const HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
            RECT frame = item->bounds;
            // Two nested one-pixel frames make a border two pixels thick, drawn inside the bounds:
            // 10 to 50, then 11 to 49.
            for (int i = 0; i < 2; ++i, InflateRect(&frame, -1, -1)) FrameRect(dc, &frame, brush);
        }
    }
    SelectObject(dc, oldFont);
}

LRESULT PicturePanel::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        const BufferedPaint painter(hwnd_);
        paint(painter.dc());
        return 0;
    }
    case WM_MOUSEMOVE: {
        Item* now = itemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (now != hot_) {
            hot_ = now;
            refresh();
            // A leave request is used up once WM_MOUSELEAVE arrives, so it is made again whenever
            // the hot item changes. Without it the last item would stay hot after the mouse left
            // the panel.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
            TrackMouseEvent(&track);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        hot_ = nullptr;
        refresh();
        return 0;
    case WM_SETCURSOR: {
        POINT p;
        // WM_SETCURSOR carries no coordinates, so the position is fetched and converted for
        // itemAt().
        GetCursorPos(&p);
        ScreenToClient(hwnd_, &p);
        const Item* item = itemAt(p);
        SetCursor(LoadCursorW(nullptr, item && item->handCursor ? IDC_HAND : IDC_ARROW));
        return TRUE;
    }
    case WM_LBUTTONUP: {
        // The topmost visible item takes the click even when it has no handler; items beneath it
        // are not tried.
        if (Item* item = itemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); item && item->onClick)
            item->onClick(*item);
        return 0;
    }
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
