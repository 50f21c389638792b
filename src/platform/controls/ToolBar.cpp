/*
 * Draws a tool bar in its own window and turns mouse input into item actions and drop-down menus.
 * layout gives the item at index i in items_ the rectangle at index i in rects_; painting, hit
 * testing, tooltips and the overflow menu read those rectangles, and an empty one means the item
 * is not on the bar. A change to an item's size or visibility therefore has to pass through layout
 * before they agree with it. hot_, pressed_ and dropped_ hold item indexes or -1 for none, and
 * hot_ and dropped_ can also hold the chevron's -2.
 */
#include "platform/controls/ToolBar.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "platform/controls/BarDrawing.h"
#include "platform/win/ErrorReport.h"
#include "platform/controls/Hints.h"
#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"
#include "platform/controls/PopupMenu.h"

using namespace bardrawing;

namespace {
constexpr wchar_t barClass[] = L"TidewrenToolBar";

constexpr int barPad = 2;
constexpr int barButtonPad = 6;
constexpr int barArrowWidth = 12;
constexpr int barSeparatorWidth = 8;
constexpr wchar_t chevronText[] = L"\u00bb";

// Decides for hovering, for clicks and for the entries of the overflow menu alike, so an item that
// is dead on the bar is dead in the chevron's menu too.
bool clickable(const BarItem& item) {
    return item.enabled && item.kind != BarItem::Kind::Separator && item.kind != BarItem::Kind::Label;
}

// Must reserve the same space that paint uses. With a 16 pixel icon and a caption 40 pixels wide,
// a button takes 2 * 6 + 16 + 4 + 40 = 72 pixels, and a SubMenu item 12 more for its arrow, 84.
// The gap of 4 counts only when there is both an image and a caption.
int widthOf(const BarItem& item, HIMAGELIST images, const TextMeasure& measure, const TextMeasure& boldMeasure) {
    if (item.kind == BarItem::Kind::Separator) return barSeparatorWidth;
    const bool image = images && item.imageIndex >= 0;
    return 2 * barButtonPad + (image ? iconSize(images).cx : 0) + (image && !item.caption.empty() ? 4 : 0) +
           (item.caption.empty() ? 0 : (item.bold ? boldMeasure : measure).width(item.caption)) +
           (item.kind == BarItem::Kind::SubMenu ? barArrowWidth : 0);
}
}  // namespace

ToolBar::ToolBar(HWND parent) : overflowMenu_(std::make_unique<PopupMenu>()) {
    // The chevron's menu is filled when it pops up rather than in layout, so it takes the
    // captions, check marks and enabled states of that moment.
    overflowMenu_->onPopup = [this] { fillOverflowMenu(); };
    registerWindowClass(barClass, ownedWindowProc<ToolBar>);
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // The returned handle is not stored here: hwnd_ is set during the call, through the this
    // pointer passed as the creation parameter, and the test below relies on that.
    CreateWindowExW(0, barClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                    nullptr, instance, this);
    if (!hwnd_) throw AppError(outOfResourcesText(L"CreateWindowEx"));
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance,
                               nullptr);
}

ToolBar::~ToolBar() {
    // hwnd_ is already null if the window went first, for instance together with its parent.
    // Otherwise WM_DESTROY runs inside this call, while the members it uses still exist.
    if (hwnd_) DestroyWindow(hwnd_);
}

// Items are appended, so the indexes handed out earlier stay right. The vector may move its
// contents, though, so a reference got from item() must not be used after another add.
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

// The bar keeps just the address of menu, so the menu has to outlive the bar's use of the item.
int ToolBar::addDropDown(const std::wstring& caption, PopupMenu& menu, int imageIndex) {
    return add({.kind = BarItem::Kind::SubMenu, .caption = caption, .imageIndex = imageIndex, .subMenu = &menu});
}

int ToolBar::addLabel(const std::wstring& caption, bool bold) {
    return add({.kind = BarItem::Kind::Label, .caption = caption, .bold = bold});
}

void ToolBar::refresh() { layout(); }

// With text 15 pixels high and icons of 16 this gives 16 + 10 + 2 * 2 = 30, of which the items
// take the 26 between the pads.
int ToolBar::preferredHeight() const {
    const TextMeasure measure(font_);
    return std::max(measure.height(), int(iconSize(images_).cy)) + 10 + 2 * barPad;
}

void ToolBar::setImageList(HIMAGELIST images) {
    images_ = images;
    layout();
}

void ToolBar::setFont(HFONT font) {
    font_ = font;
    // The bold variant is derived from the new font, so it has to be made again here, before
    // layout measures bold captions with it.
    boldFont_.reset(createBoldFont(font_));
    layout();
}

void ToolBar::setColours(const SkinColours& colours) {
    colours_ = colours;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// Measures afresh instead of reading rects_, so it also answers for an item that is hidden or in
// the chevron's menu. The extra pixel is the gap that layout leaves after an item.
int ToolBar::itemWidth(int index) const {
    const TextMeasure measure(font_);
    const TextMeasure boldMeasure(boldFont_.get() ? boldFont_.get() : font_);
    return widthOf(items_[size_t(index)], images_, measure, boldMeasure) + 1;
}

RECT ToolBar::itemRect(int index) const {
    if (index < 0 || size_t(index) >= rects_.size()) return {};
    return rects_[size_t(index)];
}

// index must be valid. A separator never counts, because one that falls off the bar is at most a
// dividing line in the menu.
bool ToolBar::overflowed(int index) const {
    const BarItem& item = items_[size_t(index)];
    return item.visible && item.kind != BarItem::Kind::Separator && IsRectEmpty(&rects_[size_t(index)]);
}

// The class name is compared first because the user data of a foreign window need not be a ToolBar
// pointer. After WM_DESTROY the user data is 0, so a dying bar gives null as well.
ToolBar* ToolBar::fromHandle(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (std::wstring_view(name) != barClass) return nullptr;
    return reinterpret_cast<ToolBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void ToolBar::layout() {
    const TextMeasure measure(font_);
    const TextMeasure boldMeasure(boldFont_.get() ? boldFont_.get() : font_);
    // The buttons take the bar's height where it is lower than it wants.
    RECT client;
    GetClientRect(hwnd_, &client);
    // A client height of 0 means the bar has not been sized yet, and the preferred height stands
    // in. A bar 30 pixels high gets items from y = 2 to y = 28.
    const int bottom = (client.bottom > 0 ? std::min(int(client.bottom), preferredHeight()) : preferredHeight()) - barPad;
    // Starts from empty rectangles, so an invisible item, which the loop skips, keeps an empty one
    // and takes no room.
    rects_.assign(items_.size(), RECT{});
    int x = barPad;
    for (size_t i = 0; i < items_.size(); ++i) {
        const BarItem& item = items_[i];
        if (!item.visible) continue;
        const int width = widthOf(item, images_, measure, boldMeasure);
        rects_[i] = {x, barPad, x + width, bottom};
        x += width + 1;
    }
    // x stands one gap beyond the last item, hence the - 1. A single item 72 wide covers 2 to 74
    // and leaves x at 75, which gives 74 + 2 = 76. This is computed before anything moves to the
    // chevron, so it stays the width for all visible items.
    preferredWidth_ = std::max(x - 1, barPad) + barPad;

    // No room for everything: the items from the first that does not fit on go to the chevron,
    // and so does a separator that would stand right before it. A bar not given a width yet
    // keeps them all.
    chevronRect_ = {};
    if (client.right > 0 && preferredWidth_ > client.right) {
        const int chevronWidth = measure.width(chevronText) + 2 * barButtonPad;
        // In a bar 200 wide with a chevron of 20, the chevron covers 178 to 198, and an item stays
        // if its right edge is at 177 or less. The max keeps the chevron from starting left of the
        // pad in a very narrow bar.
        chevronRect_ = {std::max(barPad, int(client.right) - barPad - chevronWidth), barPad,
                        std::max(barPad, int(client.right) - barPad), bottom};
        size_t first = 0;
        while (first < items_.size() && rects_[first].right <= chevronRect_.left - 1) ++first;
        for (size_t i = first; i < items_.size(); ++i) rects_[i] = {};
        // Walks back from the last item that fitted and stops at the first visible one that is not
        // a separator. Invisible items are passed over so that a separator before them is still
        // found.
        for (size_t i = first; i-- > 0 && (!items_[i].visible || items_[i].kind == BarItem::Kind::Separator);)
            rects_[i] = {};
    }

    registerTips();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ToolBar::registerTips() {
    // Tool ids are item indexes, and some may never have been added because their item was
    // skipped; deleting such an id does nothing.
    for (int id = 0; id < toolCount_; ++id) {
        TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
        tool.hwnd = hwnd_;
        tool.uId = UINT_PTR(id);
        SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    toolCount_ = 0;
    // No tool while a drop-down is open: a tip waiting to show would show over the menu.
    if (dropped_ != -1) return;
    for (size_t i = 0; i < items_.size(); ++i) {
        const BarItem& item = items_[i];
        const std::wstring& text = item.hint.empty() ? item.caption : item.hint;
        if (IsRectEmpty(&rects_[i]) || item.kind == BarItem::Kind::Separator || text.empty()) continue;
        TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
        // With TTF_SUBCLASS the tooltip watches the bar's mouse messages itself, so onMessage does
        // not have to relay them.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = UINT_PTR(i);
        tool.rect = rects_[i];
        tool.lpszText = const_cast<wchar_t*>(text.c_str());
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // Counts the skipped items too, since the next deletion has to reach the highest id in use.
    toolCount_ = itemCount();
    applyHintSettings(tooltip_);
}

// The chevron answers with -2, so callers have to tell it apart before they use the result as an
// index.
int ToolBar::hitTest(POINT client) const {
    if (PtInRect(&chevronRect_, client)) return chevron;
    return itemAt(items_, rects_, client);
}

PopupMenu& ToolBar::menuOf(int dropped) {
    return dropped == chevron ? *overflowMenu_ : *items_[size_t(dropped)].subMenu;
}

void ToolBar::dropDown(int index) {
    PopupMenu& menu = menuOf(index);
    const RECT& button = index == chevron ? chevronRect_ : rects_[size_t(index)];
    POINT below{button.left, button.bottom};
    ClientToScreen(hwnd_, &below);
    menu.show(GetAncestor(hwnd_, GA_ROOT), below);
    // Set after show, so if show throws, the bar does not believe a menu is open; and if an
    // earlier drop-down closes during show, its callback cannot wipe out the new index.
    dropped_ = index;
    SendMessageW(tooltip_, TTM_POP, 0, 0);
    // With dropped_ set this removes the tools and adds none; the callback below registers them
    // again once the menu has closed.
    registerTips();
    menu.closedForBar_ = [this] {
        dropped_ = -1;
        registerTips();
        InvalidateRect(hwnd_, nullptr, FALSE);
    };
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// The chevron's drop-down: one entry per hidden item, doing what the item does.
void ToolBar::fillOverflowMenu() {
    PopupMenu& menu = *overflowMenu_;
    menu.clear();
    menu.setImageList(images_);
    menu.setFont(font_);
    menu.setColours(colours_);
    bool separate = false;
    for (size_t i = 0; i < items_.size(); ++i) {
        const BarItem& item = items_[i];
        if (!item.visible || !IsRectEmpty(&rects_[i])) continue;
        if (item.kind == BarItem::Kind::Separator) {
            // Separators are held back until a further entry follows, so none ends up first, last
            // or doubled. Hidden items separator, A, separator, separator, B, separator become A,
            // separator, B.
            separate = menu.itemCount() > 0;
            continue;
        }
        if (std::exchange(separate, false)) menu.addSeparator();
        int entry = -1;
        if (item.kind == BarItem::Kind::SubMenu) {
            entry = menu.addSubMenu(item.caption, *item.subMenu);
            menu.item(entry).onClick = item.onClick;
        } else if (item.kind == BarItem::Kind::Check) {
            // Captures the index and not a reference, because items_ may have moved its contents
            // by the time the entry is picked.
            entry = menu.addCheck(item.caption, item.checked, [this, i] {
                BarItem& check = items_[i];
                check.checked = !check.checked;
                InvalidateRect(hwnd_, nullptr, FALSE);
                // Runs a copy, so the action may replace the item's onClick or add items without
                // destroying the function being executed.
                if (auto action = check.onClick) action();
            });
        } else {
            entry = menu.addButton(item.caption, item.onClick);
        }
        menu.item(entry).imageIndex = item.imageIndex;
        menu.item(entry).hint = item.hint;
        menu.item(entry).enabled = clickable(item);  // a label is read, not picked
    }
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
        if (IsRectEmpty(&r)) continue;
        if (item.kind == BarItem::Kind::Separator) {
            const int middle = (r.left + r.right) / 2;
            line(dc, middle, r.top + 3, middle, r.bottom - 3, colours_.border);
            continue;
        }
        // A pressed button looks down only while the mouse is over it, which shows that letting go
        // elsewhere will not trigger it.
        const bool down = (pressed_ == int(i) && hot_ == int(i)) || dropped_ == int(i) ||
                          (item.kind == BarItem::Kind::Check && item.checked);
        if (down || (hot_ == int(i) && item.enabled)) {
            fillSolid(dc, r, mix(colours_.highlight, colours_.face, down ? 45 : 22));
            frame(dc, r, colours_.highlight);
        }
        int x = r.left + barButtonPad;
        if (images_ && item.imageIndex >= 0) {
            drawImage(dc, images_, item.imageIndex, x, (r.top + r.bottom - icon.cy) / 2, item.enabled, colours_.face);
            x += icon.cx + 4;
        }
        const int arrow = item.kind == BarItem::Kind::SubMenu ? barArrowWidth : 0;
        SetTextColor(dc, item.enabled ? colours_.text : mix(colours_.text, colours_.face, 45));
        RECT text{x, r.top, r.right - barButtonPad - arrow, r.bottom};
        if (item.bold && boldFont_.get()) SelectObject(dc, boldFont_.get());
        DrawTextW(dc, item.caption.c_str(), int(item.caption.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // Puts the normal font back at once, so the next caption and the chevron are not drawn in
        // bold.
        if (item.bold) SelectObject(dc, fontOrDefault(font_));
        if (arrow) {
            // For a right edge of 100 the arrow is centred at 90 and spans 87 to 93, while the
            // text rectangle ends at 82.
            const int cx = r.right - barButtonPad - 4, cy = (r.top + r.bottom) / 2;
            triangle(dc, {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}}, colours_.text);
        }
    }
    if (!IsRectEmpty(&chevronRect_)) {
        const bool down = dropped_ == chevron;
        if (down || hot_ == chevron) {
            fillSolid(dc, chevronRect_, mix(colours_.highlight, colours_.face, down ? 45 : 22));
            frame(dc, chevronRect_, colours_.highlight);
        }
        SetTextColor(dc, colours_.text);
        RECT text = chevronRect_;
        DrawTextW(dc, chevronText, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
}

LRESULT ToolBar::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Reports the background as erased, since paint fills the whole client area in the buffer;
        // erasing here would flicker.
        return 1;
    case WM_PAINT: {
        const BufferedPaint painter(hwnd_);
        paint(painter.dc(), painter.client());
        return 0;
    }
    case WM_SIZE:
        layout();
        return 0;
    case WM_MOUSEMOVE: {
        trackMouseLeave(hwnd_, trackingLeave_);
        int index = hitTest(pointOf(lParam));
        // The test for index >= 0 also keeps the chevron's -2 from being used as an index into
        // items_.
        if (index >= 0 && !clickable(items_[size_t(index)])) index = -1;
        if (index != hot_) {
            hot_ = index;
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        // A leave request is used up by this message, so the next mouse move has to make a new
        // one.
        trackingLeave_ = false;
        if (hot_ >= 0) {
            hot_ = -1;
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        const int index = hitTest(pointOf(lParam));
        if (index == chevron) {
            if (dropped_ == chevron)
                overflowMenu_->close();
            else
                runGuarded([&] { dropDown(chevron); });
            return 0;
        }
        if (index < 0) return 0;
        const BarItem& item = items_[size_t(index)];
        if (!clickable(item)) return 0;
        // A drop-down with its own action acts on its caption and drops down on its arrow.
        const bool onArrow = pointOf(lParam).x >= rects_[size_t(index)].right - barArrowWidth;
        // With the item's right edge at 100, a click from x = 88 on counts as the arrow. A click
        // further left on an item with its own action goes on to the ordinary press below and acts
        // on release.
        if (item.kind == BarItem::Kind::SubMenu && (!item.onClick || onArrow)) {
            if (dropped_ == index)
                item.subMenu->close();
            else
                runGuarded([&] { dropDown(index); });
            return 0;
        }
        pressed_ = index;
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
        if (itemAt(items_, rects_, pointOf(lParam)) != index) return 0;
        BarItem& item = items_[size_t(index)];
        // Toggled before the action runs, so the action sees the new state.
        if (item.kind == BarItem::Kind::Check) item.checked = !item.checked;
        if (auto action = item.onClick) runGuarded(action);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Capture was taken away during a press, so the press is dropped and the later button
        // release does nothing.
        if (pressed_ >= 0) {
            pressed_ = -1;
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
    case WM_DESTROY:
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        if (dropped_ != -1) {
            PopupMenu& menu = menuOf(dropped_);
            // Detached before closing, so that the callback does not register tips for a window
            // that is being destroyed.
            menu.closedForBar_ = nullptr;
            menu.close();
            dropped_ = -1;
        }
        DestroyWindow(tooltip_);
        tooltip_ = nullptr;
        hwnd_ = nullptr;
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
