/*
 * Lays out, shows and drives a chain of menu windows that leave activation with the window that
 * owned it. show() opens the root and installs a message hook for the thread, through which the
 * root sees outside clicks and the keys; mouse messages inside a menu go to its own onMessage().
 * Open menus are linked through parent_ and openSub_. open() computes rects_, which painting, hit
 * testing and sub-menu placement then share. However a window goes away, WM_DESTROY leads to
 * closed(), where the state of that showing is undone and the callbacks run.
 */
#include "platform/controls/PopupMenu.h"

#include <algorithm>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "platform/controls/BarDrawing.h"
#include "platform/win/ErrorReport.h"
#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"

using namespace bardrawing;

namespace {
constexpr wchar_t menuClass[] = L"TidewrenPopupMenu";

constexpr int menuFrame = 2;  // the border line and one pixel of padding
constexpr int menuSeparatorHeight = 7;
constexpr int menuTextGap = 8;
// Kept free at the right of every text row, with or without an arrow, in open() as in paint().
constexpr int menuArrowWidth = 18;
constexpr int menuMinWidth = 120;

// The one open menu chain of the thread, and the hook that sees its clicks and keys.
PopupMenu* openChain = nullptr;
// Set and cleared together with openChain: set in show(), cleared in closed() of the root.
HHOOK chainHook = nullptr;
}  // namespace

PopupMenu::PopupMenu()
    : subMenuTimer_([this] {
          // The hot item is looked up and tested again when the timer fires, since the timer
          // carries no index.
          if (selectable(hot_) && items_[size_t(hot_)].kind == BarItem::Kind::SubMenu) openSubMenu(hot_, false);
      }) {}

PopupMenu::~PopupMenu() {
    // The owner of onClose may already be gone; a tool bar still showing us as dropped is not.
    onClose = nullptr;
    // The window has to go while the members still exist, because WM_DESTROY runs closed() on this
    // object.
    close();
}

// The returned index names the item in item() and itemRect() and holds until clear().
int PopupMenu::add(BarItem item) {
    items_.push_back(std::move(item));
    return itemCount() - 1;
}

int PopupMenu::addButton(const std::wstring& caption, std::function<void()> onClick, int imageIndex) {
    return add({.caption = caption, .imageIndex = imageIndex, .onClick = std::move(onClick)});
}

int PopupMenu::addCheck(const std::wstring& caption, bool checked, std::function<void()> onClick) {
    return add({.kind = BarItem::Kind::Check, .caption = caption, .checked = checked, .onClick = std::move(onClick)});
}

int PopupMenu::addSeparator() { return add({.kind = BarItem::Kind::Separator}); }

// The sub-menu is held by pointer, so the caller owns it and must keep it alive as long as this
// item.
int PopupMenu::addSubMenu(const std::wstring& caption, PopupMenu& subMenu) {
    return add({.kind = BarItem::Kind::SubMenu, .caption = caption, .subMenu = &subMenu});
}

int PopupMenu::addLabel(const std::wstring& caption) {
    return add({.kind = BarItem::Kind::Label, .caption = caption, .bold = true});
}

int PopupMenu::addContainer(HWND content) { return add({.kind = BarItem::Kind::Container, .content = content}); }

void PopupMenu::clear() {
    // A shown window reaches into items_ through rects_ and hot_, so it goes first. Called from
    // onPopup there is no window yet and close() returns at once.
    close();
    items_.clear();
}

void PopupMenu::setImageList(HIMAGELIST images) { images_ = images; }
// Rows are measured in open(), so a font set while the menu is shown does not resize them.
void PopupMenu::setFont(HFONT font) {
    font_ = font;
    boldFont_.reset(createBoldFont(font));
}

void PopupMenu::setColours(const SkinColours& colours) {
    colours_ = colours;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void PopupMenu::show(HWND owner, POINT screen) {
    // One chain at a time, as with system menus.
    if (openChain) openChain->close();
    close();
    open(owner, screen, std::nullopt);
    // Registered after open(), which throws when no window can be created; a failed showing then
    // leaves neither a chain nor a hook behind.
    openChain = this;
    chainHook = SetWindowsHookExW(WH_GETMESSAGE, messageHook, nullptr, GetCurrentThreadId());
}

void PopupMenu::close() {
    if (!hwnd_) return;
    // Sub-menus close from the deepest up. They are windows owned by this one, and each closed()
    // clears openSub_ in its parent.
    if (openSub_) openSub_->close();
    DestroyWindow(hwnd_);  // WM_DESTROY does the rest
}

bool PopupMenu::isShown() const { return hwnd_ != nullptr; }

RECT PopupMenu::itemRect(int index) const {
    // rects_ keeps its last layout after a close, hence the test of the window. A hidden item
    // gives an empty rectangle too.
    if (!hwnd_ || index < 0 || size_t(index) >= rects_.size()) return {};
    return rects_[size_t(index)];
}

// Measures, places and shows one menu window. The hook and the links to a parent are left to
// show() and openSubMenu(), which set them once this has succeeded.
void PopupMenu::open(HWND owner, POINT screen, std::optional<LONG> rightEdgeIfNoRoom) {
    registerWindowClass(menuClass, ownedWindowProc<PopupMenu>, CS_DROPSHADOW);
    // Has to come before measuring, as the handler may replace all the items.
    if (onPopup) onPopup();

    const TextMeasure measure(font_), boldMeasure(boldFont_.get() ? boldFont_.get() : font_);
    const SIZE icon = iconSize(images_);
    // Text 16 high with icons 16 high gives max(24, 22), so rows of 24 pixels.
    const int rowHeight = std::max(measure.height() + 8, int(icon.cy) + 6);
    // Icons 16 wide give 16 + 8 + 8 = 32. paint() uses the same sum plus menuFrame, and the two
    // must stay in step.
    const int textLeft = icon.cx + 8 + menuTextGap;  // from the inner left edge
    int width = menuMinWidth;
    for (const BarItem& item : items_) {
        if (!item.visible || item.kind == BarItem::Kind::Separator) continue;
        if (item.kind == BarItem::Kind::Container) {
            RECT r{};
            GetWindowRect(item.content, &r);
            width = std::max(width, int(r.right - r.left));
        } else {
            const int text = (item.bold ? boldMeasure : measure).width(item.caption);
            // With a text left of 32, a caption 150 wide needs 32 + 150 + 8 + 18 = 208 pixels.
            width = std::max(width, textLeft + text + menuTextGap + menuArrowWidth);
        }
    }
    // One rectangle per item, hidden ones included, so that an index means the same in rects_ and
    // items_.
    rects_.assign(items_.size(), RECT{});
    int y = menuFrame;
    for (size_t i = 0; i < items_.size(); ++i) {
        const BarItem& item = items_[i];
        if (!item.visible) continue;
        RECT& r = rects_[i];
        r = {menuFrame, y, menuFrame + width, y + rowHeight};
        if (item.kind == BarItem::Kind::Separator) {
            r.bottom = y + menuSeparatorHeight;
        } else if (item.kind == BarItem::Kind::Container) {
            RECT content{};
            GetWindowRect(item.content, &content);
            // A container row takes the size of its window instead of the menu's width and row
            // height.
            r.right = menuFrame + (content.right - content.left);
            r.bottom = y + (content.bottom - content.top);
        }
        y = r.bottom;
    }
    // y began at menuFrame, so the top frame is already in it and the bottom one is added here.
    const SIZE size{width + 2 * menuFrame, y + menuFrame};

    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromPoint(screen, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // With a work area ending at 1920, a menu 212 wide at x 1800 moves to 1708. A sub-menu given a
    // right edge of 1602 goes to 1390 instead, on the other side of its parent.
    if (screen.x + size.cx > work.right) screen.x = rightEdgeIfNoRoom.value_or(work.right) - size.cx;
    if (screen.y + size.cy > work.bottom) screen.y = work.bottom - size.cy;
    // Done last, so a menu larger than the work area keeps its top left corner in view and runs
    // over at the right or bottom.
    screen.x = std::max(screen.x, work.left);
    screen.y = std::max(screen.y, work.top);

    // hwnd_ is filled in during this call, through the window procedure that receives this object
    // as creation parameter. The window is never activated, which is why keys have to come through
    // the hook.
    CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, menuClass, L"",
                    WS_POPUP | WS_CLIPCHILDREN, screen.x, screen.y, size.cx, size.cy, owner, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw AppError(outOfResourcesText(L"CreateWindowEx"));
    for (size_t i = 0; i < items_.size(); ++i) {
        const BarItem& item = items_[i];
        if (item.kind != BarItem::Kind::Container || !item.visible || !item.content) continue;
        // The present parent is noted before SetParent() replaces it; closed() hands the window
        // back to it.
        hosted_.emplace_back(item.content, GetParent(item.content));
        SetParent(item.content, hwnd_);
        SetWindowPos(item.content, nullptr, rects_[i].left, rects_[i].top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

// Runs from WM_DESTROY, whether close() or the end of the owner window destroyed this one. The
// state is reset first and the callbacks come last, so they find the menu closed.
void PopupMenu::closed() {
    // Detaches the window from this object before the teardown, so later messages do not find it
    // there.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    subMenuTimer_.stop();
    if (openSub_) openSub_->close();
    // WM_DESTROY reaches a window before its children are destroyed, so this is the moment to move
    // the hosted windows out; left inside, they would be destroyed with the menu.
    for (const auto& [content, ownParent] : hosted_) {
        ShowWindow(content, SW_HIDE);
        SetParent(content, ownParent);
    }
    hosted_.clear();
    hwnd_ = nullptr;
    hot_ = -1;
    pressed_ = false;
    trackingLeave_ = false;
    if (parent_) {
        if (parent_->openSub_ == this) parent_->openSub_ = nullptr;
        parent_ = nullptr;
    }
    // A sub-menu that closes by itself is not openChain, and the hook stays for the rest of the
    // chain.
    if (openChain == this) {
        UnhookWindowsHookEx(chainHook);
        chainHook = nullptr;
        openChain = nullptr;
    }
    // Taken out before the call, so it runs once for each time the menu is dropped down.
    if (auto bar = std::exchange(closedForBar_, nullptr)) bar();
    // A copy is called, so the handler may replace onClose while it runs.
    if (auto closing = onClose) runGuarded(closing);
}

LRESULT CALLBACK PopupMenu::messageHook(int code, WPARAM wParam, LPARAM lParam) {
    // A message merely peeked at stays in the queue and comes by again; acting on it then would
    // handle it twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && openChain) {
        MSG& message = *reinterpret_cast<MSG*>(lParam);
        // A WH_GETMESSAGE hook cannot drop a message, so a swallowed one is turned into WM_NULL,
        // which does nothing.
        if (openChain->filterChainMessage(message)) message = {message.hwnd, WM_NULL};
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs on the chain's root for every message the thread takes from its queue. Returns
// true to swallow the message: the click that closes the chain, and the keys that drive it.
bool PopupMenu::filterChainMessage(MSG& message) {
    switch (message.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
    case WM_NCXBUTTONDOWN:
    case WM_NCXBUTTONDBLCLK:
        if (inChain(message.hwnd)) return false;
        close();
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A hosted window with the focus, such as an edit field in a container, gets its own keys.
        if (inChain(message.hwnd)) return false;
        // Keys drive the innermost open menu. The guard keeps exceptions from passing through the
        // hook into the system.
        runGuarded([&] { deepest().key(UINT(message.wParam)); });
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        // These go with the key presses swallowed above; the focused window should not see halves
        // of them.
        return !inChain(message.hwnd);
    }
    return false;
}

// A menu window of the chain or a window inside one (a container's content).
bool PopupMenu::inChain(HWND window) const {
    for (const PopupMenu* menu = this; menu && menu->hwnd_; menu = menu->openSub_)
        if (window == menu->hwnd_ || IsChild(menu->hwnd_, window)) return true;
    return false;
}

PopupMenu& PopupMenu::root() {
    PopupMenu* menu = this;
    while (menu->parent_) menu = menu->parent_;
    return *menu;
}

PopupMenu& PopupMenu::deepest() {
    PopupMenu* menu = this;
    while (menu->openSub_) menu = menu->openSub_;
    return *menu;
}

// Accepts any index, including -1 for nothing hot or hit, so callers need no range check of their
// own. Labels, separators and containers are not selectable.
bool PopupMenu::selectable(int index) const {
    if (index < 0 || index >= itemCount()) return false;
    const BarItem& item = items_[size_t(index)];
    return item.visible && item.enabled &&
           (item.kind == BarItem::Kind::Button || item.kind == BarItem::Kind::Check ||
            item.kind == BarItem::Kind::SubMenu);
}

// Moves the highlight; index is -1 or a valid item. An open sub-menu closes when another item
// becomes hot, but stays when nothing does.
void PopupMenu::setHot(int index, bool byMouse) {
    if (index == hot_) return;
    // A pending opening belonged to the item that was hot until now.
    subMenuTimer_.stop();
    hot_ = index;
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (index < 0) return;
    const BarItem& item = items_[size_t(index)];
    if (openSub_ && item.subMenu != openSub_) openSub_->close();
    if (byMouse && item.kind == BarItem::Kind::SubMenu && !openSub_) {
        // Stands if the system setting cannot be read.
        DWORD delay = 400;
        SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
        subMenuTimer_.startOnce(delay);
    }
}

// Steps to the next selectable item, wrapping round. With 5 items, down from 4 gives (4 + 1 + 5) %
// 5 = 0. With nothing hot, down starts from -1 and reaches 0, up starts from 5 and reaches 4. At
// most one round is made, so a menu without selectable items stays as it is.
void PopupMenu::moveHot(int step) {
    const int count = itemCount();
    int index = hot_ >= 0 ? hot_ : (step > 0 ? -1 : count);
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (selectable(index)) {
            setHot(index, false);
            return;
        }
    }
}

void PopupMenu::activate(int index, bool byKeyboard) {
    if (!selectable(index)) return;
    BarItem& item = items_[size_t(index)];
    if (item.kind == BarItem::Kind::SubMenu && !item.onClick) {
        openSubMenu(index, byKeyboard);
        return;
    }
    // Flipped before the handler runs, so the handler reads the new state.
    if (item.kind == BarItem::Kind::Check) item.checked = !item.checked;
    // Copied because closing runs callbacks, and those may clear the items and the stored function
    // with them.
    const auto action = item.onClick;
    // The whole chain is gone before the action starts, so the action may open a window or another
    // menu.
    root().close();
    if (action) runGuarded(action);
}

void PopupMenu::openSubMenu(int index, bool byKeyboard) {
    subMenuTimer_.stop();
    PopupMenu* sub = items_[size_t(index)].subMenu;
    if (!sub) return;
    if (openSub_ != sub) {
        if (openSub_) openSub_->close();
        RECT item = rects_[size_t(index)];
        // Two points: the corners of the rectangle, from client to screen coordinates.
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&item), 2);
        RECT self{};
        GetWindowRect(hwnd_, &self);
        // For a parent spanning 100 to 312 the sub-menu starts at 310, or ends at 102 if there is
        // no room. Raising it by menuFrame puts its first row level with the item.
        sub->open(hwnd_, {self.right - menuFrame, item.top - menuFrame}, self.left + menuFrame);
        // Linked after open(), so a failure there leaves this menu without a half-open child.
        sub->parent_ = this;
        openSub_ = sub;
    }
    // A sub-menu opened by key starts with its first selectable item hot; one opened by mouse
    // waits for the pointer.
    if (byKeyboard && sub->hot_ < 0) sub->moveHot(1);
}

void PopupMenu::key(UINT virtualKey) {
    switch (virtualKey) {
    case VK_UP:
        moveHot(-1);
        break;
    case VK_DOWN:
        moveHot(1);
        break;
    case VK_RETURN:
        activate(hot_, true);
        break;
    case VK_RIGHT:
        if (selectable(hot_) && items_[size_t(hot_)].kind == BarItem::Kind::SubMenu) openSubMenu(hot_, true);
        break;
    case VK_LEFT:
        // In the root there is no level to go back to, so Left does nothing.
        if (parent_) close();
        break;
    case VK_ESCAPE:
        close();
        break;
    }
}

void PopupMenu::paint(HDC dc, const RECT& client) const {
    const SIZE icon = iconSize(images_);
    const int columnWidth = icon.cx + 8;
    const int textLeft = menuFrame + columnWidth + menuTextGap;
    fillSolid(dc, client, colours_.content);
    fillSolid(dc, {menuFrame, menuFrame, menuFrame + columnWidth, client.bottom - menuFrame}, colours_.face);
    frame(dc, client, colours_.border);

    const HGDIOBJ oldFont = SelectObject(dc, fontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < rects_.size(); ++i) {
        const BarItem& item = items_[i];
        const RECT& r = rects_[i];
        if (!item.visible || item.kind == BarItem::Kind::Container) continue;
        if (item.kind == BarItem::Kind::Separator) {
            const int middle = (r.top + r.bottom) / 2;
            line(dc, textLeft, middle, r.right - 4, middle, colours_.border);
            continue;
        }
        if (int(i) == hot_) {
            fillSolid(dc, r, mix(colours_.highlight, colours_.content, 30));
            frame(dc, r, colours_.highlight);
        }
        // Centres the icon in the row: 16 high in a row from 2 to 26 gives a top of 6.
        const int boxTop = (r.top + r.bottom - icon.cy) / 2;
        const RECT box{menuFrame + 4, boxTop, menuFrame + 4 + icon.cx, boxTop + icon.cy};
        if (item.kind == BarItem::Kind::Check && item.checked) {
            const RECT around{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
            fillSolid(dc, around, mix(colours_.highlight, colours_.content, 40));
            frame(dc, around, colours_.highlight);
            // An item with an image shows its state by the frame around the image alone.
            if (item.imageIndex < 0) checkMark(dc, box, colours_.text);
        }
        drawImage(dc, images_, item.imageIndex, box.left, box.top, item.enabled, colours_.face);
        SetTextColor(dc, item.enabled ? colours_.text : mix(colours_.text, colours_.content, 45));
        RECT text{textLeft, r.top, r.right - menuArrowWidth, r.bottom};
        // Chosen again for each row, since the row before may have been bold.
        SelectObject(dc, item.bold && boldFont_.get() ? boldFont_.get() : fontOrDefault(font_));
        DrawTextW(dc, item.caption.c_str(), int(item.caption.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (item.kind == BarItem::Kind::SubMenu) {
            const int x = r.right - 10, y = (r.top + r.bottom) / 2;
            triangle(dc, {{x - 3, y - 4}, {x + 1, y}, {x - 3, y + 4}}, colours_.text);
        }
    }
    // A font must not stay selected in the device context once it may be deleted.
    SelectObject(dc, oldFont);
}

LRESULT PopupMenu::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEACTIVATE:
        // Keeps the owner window active when the menu is clicked.
        return MA_NOACTIVATE;
    case WM_ACTIVATEAPP:
        // Another program came to the front: menus do not stay open behind it.
        if (!wParam) root().close();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        const BufferedPaint painter(hwnd_);
        paint(painter.dc(), painter.client());
        return 0;
    }
    case WM_MOUSEMOVE: {
        trackMouseLeave(hwnd_, trackingLeave_);
        const int index = itemAt(items_, rects_, pointOf(lParam));
        // Crossing a separator on the way into an open sub-menu keeps it open.
        if (selectable(index))
            setHot(index, true);
        else if (!openSub_)
            setHot(-1, true);
        return 0;
    }
    case WM_MOUSELEAVE:
        // Windows reports the leaving once per request; clearing this lets the next mouse move ask
        // again.
        trackingLeave_ = false;
        // A sub-menu item stays hot: its sub-menu is open or about to open.
        if (hot_ >= 0 && items_[size_t(hot_)].kind != BarItem::Kind::SubMenu) setHot(-1, true);
        return 0;
    case WM_LBUTTONDOWN: {
        pressed_ = true;
        const int index = itemAt(items_, rects_, pointOf(lParam));
        // A sub-menu item without a click of its own opens on the press, without the hover delay.
        // One with a click waits for the button-up.
        if (selectable(index) && items_[size_t(index)].kind == BarItem::Kind::SubMenu && !items_[size_t(index)].onClick) {
            setHot(index, true);
            runGuarded([&] { openSubMenu(index, false); });
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        // Only a click that began here: the button-up of the click that opened the menu is not one.
        if (!std::exchange(pressed_, false)) return 0;
        const int index = itemAt(items_, rects_, pointOf(lParam));
        if (selectable(index) && (items_[size_t(index)].kind != BarItem::Kind::SubMenu || items_[size_t(index)].onClick))
            activate(index, false);
        return 0;
    }
    case WM_DESTROY:
        closed();
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
