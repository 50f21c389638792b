/*
 * Divides its window between two panes by a bar that can be dragged and a hot spot on it that
 * folds one pane away. position_ is the wanted place of the bar, and position() fits it to the
 * room there is, so outside percent mode a window made small and large again gets its old division
 * back. In percent mode layout() derives position_ from percent_ while nothing is folded.
 * Resizing, dragging, folding and the setters for place and minimum all end in layout(), which
 * moves the panes; where onChange is called, it comes after that.
 */
#include "platform/controls/Splitter.h"

#include <algorithm>

#include <windowsx.h>

#include "platform/win/Handles.h"
#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"

namespace {
constexpr wchar_t splitterClass[] = L"TidewrenSplitter";
constexpr wchar_t paneClass[] = L"TidewrenSplitterPane";
constexpr int hotSpotLength = 60;

// A pane keeps its content window filling it.
LRESULT CALLBACK paneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        // Null until setPaneContent() has stored a window here.
        if (HWND content = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            MoveWindow(content, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;  // the content covers the pane
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

Splitter::Splitter(HWND parent, Orientation orientation, int barWidth)
    : orientation_(orientation), barWidth_(barWidth) {
    registerWindowClass(splitterClass, ownedWindowProc<Splitter>);
    registerWindowClass(paneClass, paneProc);
    const SkinColours plain = SkinColours::plain();
    colours_ = {plain.face, plain.content, plain.face, plain.border, plain.content2};
    CreateWindowExW(0, splitterClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
    for (HWND& pane : panes_)
        pane = CreateWindowExW(0, paneClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0,
                               0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
}

Splitter::~Splitter() {
    // The parent may have been destroyed first and taken this child window with it.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

HWND Splitter::pane(int index) const { return panes_[index]; }

// The index must be 0 or 1; it is not checked. The pane becomes the parent of the window.
void Splitter::setPaneContent(int index, HWND content) {
    contents_[index] = content;
    SetParent(content, panes_[index]);
    // This is where paneProc() finds the window to resize.
    SetWindowLongPtrW(panes_[index], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(content));
    RECT r;
    GetClientRect(panes_[index], &r);
    // Fitted at once, since paneProc() acts only when the pane's size next changes.
    MoveWindow(content, 0, 0, r.right, r.bottom, TRUE);
}

namespace {
int extentOf(HWND hwnd, bool horizontal) {
    RECT r;
    GetClientRect(hwnd, &r);
    return horizontal ? r.right : r.bottom;
}
}  // namespace

void Splitter::setUsePercent(bool usePercent) {
    usePercent_ = usePercent;
    if (usePercent_) percent_ = percent();
}

int Splitter::position() const {
    const int extent = extentOf(hwnd_, orientation_ == Orientation::Horizontal);
    if (extent <= 0) return position_;  // not laid out yet: the wanted position
    const int room = std::max(0, extent - barWidth_);
    // Folding the first pane puts the bar at the start, folding the second puts it at the far end.
    if (collapsed_) return collapsingPane_ == 0 ? 0 : room;
    const int low = std::min(firstPaneMinimum_, room);
    // In an extent of 400 with a bar of 8 the room is 392; minimums of 100 and 150 allow 100 to
    // 242, so a wanted 300 gives 242. When both minimums do not fit, the first pane's wins: a room
    // of 80 gives 80.
    return std::clamp(position_, low, std::max(low, room - secondPaneMinimum_));
}

void Splitter::setSecondPaneMinimum(int pixels) {
    secondPaneMinimum_ = std::max(0, pixels);
    layout();
}

void Splitter::setCollapsingPane(int index) {
    collapsingPane_ = index;
    layout();
}

void Splitter::setPosition(int pixels) {
    const int extent = extentOf(hwnd_, orientation_ == Orientation::Horizontal);
    position_ = std::max(0, pixels);
    // layout() would otherwise put the bar back to the old share. Widened to 64 bits so that the
    // product cannot overflow.
    if (usePercent_ && extent > 0) percent_ = int((long long)position() * 100 / extent);
    collapsed_ = false;
    layout();
    if (onChange) onChange();
}

int Splitter::percent() const {
    const int extent = extentOf(hwnd_, orientation_ == Orientation::Horizontal);
    // In percent mode the stored share is the answer, as it is before the window has a size.
    if (usePercent_ || extent <= 0) return percent_;
    return int((long long)position() * 100 / extent);
}

void Splitter::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    // The share is of the whole extent, bar included: 25 percent of 400 is 100.
    position_ = int((long long)extentOf(hwnd_, orientation_ == Orientation::Horizontal) * percent_ / 100);
    collapsed_ = false;
    layout();
    if (onChange) onChange();
}

void Splitter::setFirstPaneMinimum(int pixels) {
    firstPaneMinimum_ = pixels;
    layout();
}

void Splitter::setHotSpotVisible(bool visible) {
    hotSpotVisible_ = visible;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Splitter::setColours(const Colours& colours) {
    colours_ = colours;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

RECT Splitter::barRect() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    // The fitted position, so the bar is drawn and hit where layout() leaves it.
    const int at = position();
    if (orientation_ == Orientation::Horizontal) return {at, 0, at + barWidth_, client.bottom};
    return {0, at, client.right, at + barWidth_};
}

RECT Splitter::hotSpotRect() const {
    if (!hotSpotVisible_) return {};
    const RECT bar = barRect();
    if (orientation_ == Orientation::Horizontal) {
        const int mid = (bar.top + bar.bottom) / 2;
        // Centred along the bar: with a height of 400 it runs from 170 to 230.
        return {bar.left, mid - hotSpotLength / 2, bar.right, mid + hotSpotLength / 2};
    }
    const int mid = (bar.left + bar.right) / 2;
    return {mid - hotSpotLength / 2, bar.top, mid + hotSpotLength / 2, bar.bottom};
}

void Splitter::layout() {
    if (!panes_[1]) return;  // still being created
    const bool horizontal = orientation_ == Orientation::Horizontal;
    RECT client;
    GetClientRect(hwnd_, &client);
    const int extent = horizontal ? client.right : client.bottom;
    // Left alone while folded, as position() does not use position_ then.
    if (usePercent_ && !collapsed_) position_ = int((long long)extent * percent_ / 100);
    const int at = position();
    // What the bar leaves over: 400 - 100 - 8 = 292, and never negative in a window narrower than
    // the bar.
    const int rest = std::max(0, extent - at - barWidth_);
    if (horizontal) {
        MoveWindow(panes_[0], 0, 0, at, client.bottom, TRUE);
        MoveWindow(panes_[1], at + barWidth_, 0, rest, client.bottom, TRUE);
    } else {
        MoveWindow(panes_[0], 0, 0, client.right, at, TRUE);
        MoveWindow(panes_[1], 0, at + barWidth_, client.right, rest, TRUE);
    }
    // Both panes are set each time, so unfolding shows the hidden one again.
    for (int i = 0; i < 2; ++i) ShowWindow(panes_[i], collapsed_ && i == collapsingPane_ ? SW_HIDE : SW_SHOW);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT Splitter::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool horizontal = orientation_ == Orientation::Horizontal;
    switch (message) {
    case WM_SIZE:
        layout();
        return 0;
    case WM_SETCURSOR: {
        // WM_SETCURSOR carries no mouse position, so it is asked for.
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd_, &p);
        const RECT hot = hotSpotRect();
        const bool onHotSpot = hotSpotVisible_ && PtInRect(&hot, p);
        SetCursor(LoadCursorW(nullptr, onHotSpot ? IDC_HAND : horizontal ? IDC_SIZEWE : IDC_SIZENS));
        // Stops further processing, which would set another cursor.
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT hot = hotSpotRect();
        if (hotSpotVisible_ && PtInRect(&hot, p)) {
            // position_ is not touched, so the next click brings the bar back to where it was.
            collapsed_ = !collapsed_;
            layout();
            if (onChange) onChange();
            return 0;
        }
        // A folded bar cannot be dragged. Holding the capture is what marks a drag; there is no
        // flag for it.
        if (!collapsed_) SetCapture(hwnd_);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd_) {
            // Keeps the middle of the bar under the mouse: with a bar of 8, a mouse at 104 gives
            // 100. The coordinate is signed, as a captured mouse may be left of or above the
            // window; setPosition() raises negatives to 0.
            const int at = (horizontal ? GET_X_LPARAM(lParam) : GET_Y_LPARAM(lParam)) - barWidth_ / 2;
            // Mouse moves that do not change the wanted place cause no layout and no onChange.
            if (at != position_) setPosition(at);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd_) ReleaseCapture();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        const RECT bar = barRect();
        fillSolid(dc, bar, colours_.bar);
        if (hotSpotVisible_) {
            const RECT hot = hotSpotRect();
            fillSolid(dc, hot, colours_.hotSpotFrame);
            RECT inner = hot;
            // Leaves one pixel of the frame colour showing all round.
            InflateRect(&inner, -1, -1);
            fillSolid(dc, inner, colours_.hotSpot);
            RECT glow = inner;
            if (horizontal) glow.right = glow.left + 1; else glow.bottom = glow.top + 1;
            fillSolid(dc, glow, colours_.hotSpotHighlight);
            // Dots along the hot spot, pointing the way it folds.
            for (int i = 0; i < 5; ++i) {
                // For a hot spot starting at 170 the five dots start at 184, 192, 200, 208 and
                // 216.
                const int step = (horizontal ? hot.top : hot.left) + 14 + i * 8;
                const int across = horizontal ? (hot.left + hot.right) / 2 : (hot.top + hot.bottom) / 2;
                const RECT dot = horizontal ? RECT{across - 1, step, across + 1, step + 2}
                                            : RECT{step, across - 1, step + 2, across + 1};
                fillSolid(dc, dot, colours_.hotSpotDot);
            }
        }
        EndPaint(hwnd_, &ps);
        return 0;
    }
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
