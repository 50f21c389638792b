/*
 * Draws a row of items in a window of its own and turns mouse input into their actions. layout
 * gives each entry of items_ a rectangle at the same index in rects_; painting, hit testing and
 * the tooltips rely on these, so a change that affects an item's size or visibility needs a new
 * layout. hot_, pressed_ and dropped_ hold the index of the item under the mouse, held down or
 * showing its menu, with -1 for none. An open PopupMenu reports back through closedForBar_, which
 * must be detached before the bar goes away.
 */
#include "platform/ToolBar.h"

#include <algorithm>
#include <utility>

#include "core/AppError.h"
#include "platform/BarDrawing.h"
#include "platform/ErrorReport.h"
#include "platform/Hints.h"
#include "platform/OwnedWindow.h"
#include "platform/Paint.h"
#include "platform/PopupMenu.h"

using namespace bardrawing;

namespace {
constexpr wchar_t barClass[] = L"TidewrenToolBar";

// In pixels: barPad lies around the whole row, barButtonPad on the left and right inside each
// button.
constexpr int barPad = 2;
constexpr int barButtonPad = 6;
constexpr int barArrowWidth = 12;
constexpr int barSeparatorWidth = 8;
}  // namespace

ToolBar::ToolBar(HWND parent) {
    registerWindowClass(barClass, ownedWindowProc<ToolBar>);
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    CreateWindowExW(0, barClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                    nullptr, instance, this);
    // hwnd_ is filled in through `this` during creation, so it shows whether the window exists.
    if (!hwnd_) throw AppError(L"CreateWindowEx failed");
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance,
                               nullptr);
}

ToolBar::~ToolBar() {
    if (hwnd_) DestroyWindow(hwnd_);
}

// Items are appended, so an index handed out earlier stays right. A reference obtained from item()
// may not, since the vector can move its elements when it grows.
int ToolBar::add(BarItem item) {
    items_.push_back(std::move(item));
    layout();
    return itemCount() - 1;
}

int ToolBar::addButton(const std::wstring& caption, std::function<void()> onClick, int imageIndex) {
    return add({.caption = caption, .imageIndex = imageIndex, .onClick = std::move(onClick)});
}

int ToolBar::addCheck(const std::wstring& caption, bool checked, std::function<void()> onClick) {
    return add({.kind = BarItem::Kind::Check, .caption = caption, .checked = checked, .onClick = std::move(onClick)});
}

int ToolBar::addSeparator() { return add({.kind = BarItem::Kind::Separator}); }

// The item stores the menu's address, so the menu must live as long as the item can open it.
int ToolBar::addDropDown(const std::wstring& caption, PopupMenu& menu, int imageIndex) {
    return add({.kind = BarItem::Kind::SubMenu, .caption = caption, .imageIndex = imageIndex, .subMenu = &menu});
}

void ToolBar::refresh() { layout(); }

// The taller of text and icon, 10 pixels of room and the padding at top and bottom: 16-pixel text
// and icons give 16 + 10 + 4 = 30.
int ToolBar::preferredHeight() const {
    const TextMeasure measure(font_);
    return std::max(measure.height(), int(iconSize(images_).cy)) + 10 + 2 * barPad;
}

// Uses the rectangles of the last layout. Hidden items have empty ones and are skipped.
int ToolBar::preferredWidth() const {
    int right = barPad;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].visible) right = std::max(right, int(rects_[i].right));
    return right + barPad;
}

void ToolBar::setImageList(HIMAGELIST images) {
    images_ = images;
    layout();
}

void ToolBar::setFont(HFONT font) {
    font_ = font;
    layout();
}

// Colours change no sizes, so a repaint is enough and the layout stays.
void ToolBar::setColours(const SkinColours& colours) {
    colours_ = colours;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// An index out of range gives an empty rectangle, as a hidden item does.
RECT ToolBar::itemRect(int index) const {
    if (index < 0 || size_t(index) >= rects_.size()) return {};
    return rects_[size_t(index)];
}

void ToolBar::layout() {
    const TextMeasure measure(font_);
    const SIZE icon = iconSize(images_);
    const int bottom = preferredHeight() - barPad;
    // Hidden items keep an empty rectangle, so that rects_ and items_ share their indexes.
    rects_.assign(items_.size(), RECT{});
    int x = barPad;
    for (size_t i = 0; i < items_.size(); ++i) {
        const BarItem& item = items_[i];
        if (!item.visible) continue;
        int width = barSeparatorWidth;
        if (item.kind != BarItem::Kind::Separator) {
            const bool image = images_ && item.imageIndex >= 0;
            // A 40-pixel caption with a 16-pixel icon takes 12 + 16 + 4 + 40 = 72, and a drop-down
            // 12 more for its arrow. As the first item the plain button spans 2 to 74, and the
            // next one starts at 75.
            width = 2 * barButtonPad + (image ? icon.cx : 0) + (image && !item.caption.empty() ? 4 : 0) +
                    (item.caption.empty() ? 0 : measure.width(item.caption)) +
                    (item.kind == BarItem::Kind::SubMenu ? barArrowWidth : 0);
        }
        rects_[i] = {x, barPad, x + width, bottom};
        x += width + 1;
    }

    // One tool per item, so the tip follows the item under the mouse.
    for (int id = 0; id < toolCount_; ++id) {
        TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
        tool.hwnd = hwnd_;
        tool.uId = UINT_PTR(id);
        SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const BarItem& item = items_[i];
        const std::wstring& text = item.hint.empty() ? item.caption : item.hint;
        if (!item.visible || item.kind == BarItem::Kind::Separator || text.empty()) continue;
        TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
        // The tooltip watches the bar's mouse messages itself, so onMessage does not have to relay
        // them.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        // The item's index is the tool's id, which is what lets the next layout find it again.
        tool.uId = UINT_PTR(i);
        tool.rect = rects_[i];
        tool.lpszText = const_cast<wchar_t*>(text.c_str());
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    toolCount_ = itemCount();
    applyHintSettings(tooltip_);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ToolBar::dropDown(int index) {
    PopupMenu& menu = *items_[size_t(index)].subMenu;
    POINT below{rects_[size_t(index)].left, rects_[size_t(index)].bottom};
    ClientToScreen(hwnd_, &below);
    // Takes down a visible tip so that it does not lie over the menu.
    SendMessageW(tooltip_, TTM_POP, 0, 0);
    menu.show(GetAncestor(hwnd_, GA_ROOT), below);
    dropped_ = index;
    // Clears the open state when the menu closes, so the button is drawn raised again. It holds
    // `this`, which is why WM_DESTROY takes it away.
    menu.closedForBar_ = [this] {
        dropped_ = -1;
        InvalidateRect(hwnd_, nullptr, FALSE);
    };
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ToolBar::paint(HDC dc, const RECT& client) const {
    const SIZE icon = iconSize(images_);
    fillSolid(dc, client, colours_.face);
    line(dc, client.left, client.bottom - 1, client.right, client.bottom - 1, colours_.border);
    const HGDIOBJ oldFont = SelectObject(dc, fontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < items_.size(); ++i) {
        const BarItem& item = items_[i];
        const RECT& r = rects_[i];
        if (!item.visible) continue;
        if (item.kind == BarItem::Kind::Separator) {
            const int middle = (r.left + r.right) / 2;
            line(dc, middle, r.top + 3, middle, r.bottom - 3, colours_.border);
            continue;
        }
        // A held button looks pressed while the mouse is still over it; sliding off shows that
        // letting go there will do nothing. An open drop-down and a ticked check stay down.
        const bool down = (pressed_ == int(i) && hot_ == int(i)) || dropped_ == int(i) ||
                          (item.kind == BarItem::Kind::Check && item.checked);
        if (down || (hot_ == int(i) && item.enabled)) {
            fillSolid(dc, r, mix(colours_.highlight, colours_.face, down ? 45 : 22));
            frame(dc, r, colours_.highlight);
        }
        int x = r.left + barButtonPad;
        if (images_ && item.imageIndex >= 0) {
            // Centred vertically: between 2 and 28, a 16-pixel icon starts at (30 - 16) / 2 = 7,
            // with 5 pixels free on either side.
            drawImage(dc, images_, item.imageIndex, x, (r.top + r.bottom - icon.cy) / 2, item.enabled, colours_.face);
            // The same gap that layout allowed for between icon and caption.
            x += icon.cx + 4;
        }
        const int arrow = item.kind == BarItem::Kind::SubMenu ? barArrowWidth : 0;
        SetTextColor(dc, item.enabled ? colours_.text : mix(colours_.text, colours_.face, 45));
        RECT text{x, r.top, r.right - barButtonPad - arrow, r.bottom};
        DrawTextW(dc, item.caption.c_str(), int(item.caption.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (arrow) {
            const int cx = r.right - barButtonPad - 4, cy = (r.top + r.bottom) / 2;
            triangle(dc, {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}}, colours_.text);
        }
    }
    // The caller's font goes back in before the DC is handed on.
    SelectObject(dc, oldFont);
}

LRESULT ToolBar::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Claims the background is erased: paint fills the whole client area through a buffer, and
        // a separate erase would flicker.
        return 1;
    case WM_PAINT: {
        const BufferedPaint painter(hwnd_);
        paint(painter.dc(), painter.client());
        return 0;
    }
    case WM_MOUSEMOVE: {
        // Windows sends WM_MOUSELEAVE on request, and one request covers one leave. The flag
        // records a pending request and is cleared when the message arrives.
        trackMouseLeave(hwnd_, trackingLeave_);
        int index = itemAt(items_, rects_, pointOf(lParam));
        // Disabled items and separators do not light up.
        if (index >= 0 && (!items_[size_t(index)].enabled || items_[size_t(index)].kind == BarItem::Kind::Separator))
            index = -1;
        if (index != hot_) {
            hot_ = index;
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        if (hot_ >= 0) {
            hot_ = -1;
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        const int index = itemAt(items_, rects_, pointOf(lParam));
        if (index < 0) return 0;
        const BarItem& item = items_[size_t(index)];
        if (!item.enabled || item.kind == BarItem::Kind::Separator) return 0;
        // A drop-down with its own action acts on its caption and drops down on its arrow.
        const bool onArrow = pointOf(lParam).x >= rects_[size_t(index)].right - barArrowWidth;
        if (item.kind == BarItem::Kind::SubMenu && (!item.onClick || onArrow)) {
            // A second click on an open drop-down closes its menu instead of opening it again.
            if (dropped_ == index)
                item.subMenu->close();
            else
                runGuarded([&] { dropDown(index); });
            return 0;
        }
        pressed_ = index;
        // With the mouse captured, the release arrives here even when it happens outside the bar.
        SetCapture(hwnd_);
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    }
    case WM_LBUTTONUP: {
        // pressed_ is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that
        // handler then finds nothing to cancel.
        const int index = std::exchange(pressed_, -1);
        if (index < 0) return 0;
        ReleaseCapture();
        InvalidateRect(hwnd_, nullptr, FALSE);
        // Letting go over another item, or outside the bar, cancels the click.
        if (itemAt(items_, rects_, pointOf(lParam)) != index) return 0;
        BarItem& item = items_[size_t(index)];
        // Flipped before the action runs, so the action sees the new state.
        if (item.kind == BarItem::Kind::Check) item.checked = !item.checked;
        // Runs a copy of the function: the action may add items, and moving items_ would destroy
        // the original while it is running.
        if (auto action = item.onClick) runGuarded(action);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, so the button-up may not come here and the press
        // is dropped.
        if (pressed_ >= 0) {
            pressed_ = -1;
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
    case WM_DESTROY:
        // From here on the window's user data no longer leads to this object.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        if (dropped_ >= 0) {
            PopupMenu& menu = *items_[size_t(dropped_)].subMenu;
            // Detached before closing, otherwise the callback would invalidate a window that is
            // being destroyed.
            menu.closedForBar_ = nullptr;
            menu.close();
            dropped_ = -1;
        }
        DestroyWindow(tooltip_);
        tooltip_ = nullptr;
        // Keeps the destructor from destroying the window again when the parent has already taken
        // it down.
        hwnd_ = nullptr;
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
