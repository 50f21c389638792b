/*
 * Keeps a row of sheets, each a child window that can hold one content window, and shows the
 * active one beside a strip of tabs it draws itself. Changes to sheets, captions, images or the
 * font lead to layoutTabs, which stores a rectangle per tab; painting and hit testing both read
 * those. Every switch to another sheet passes through activate, which calls onSheetChanging before
 * and onChange after. Indexes shift as sheets are moved or removed, so code that must survive this
 * holds the sheet's window and looks its index up again. measure must run before layout, as the
 * strip's height decides where the sheets stand.
 */
#include "platform/controls/PageControl.h"

#include <algorithm>
#include <cstdlib>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "platform/win/ErrorReport.h"
#include "platform/win/Handles.h"
#include "platform/win/OwnedWindow.h"

namespace {
constexpr wchar_t controlClass[] = L"TidewrenPageControl";
constexpr wchar_t sheetClass[] = L"TidewrenPageSheet";

// Geometry of the strip in pixels.
constexpr int stripMargin = 2;     // strip ends to the outermost tabs
constexpr int tabSpacing = 2;      // between neighbouring tabs
constexpr int tabPadding = 8;      // tab side to its image or caption
constexpr int imageGap = 4;        // image to caption
constexpr int closeSize = 14;      // the close button is square
constexpr int closeGap = 4;        // caption to close button
constexpr int closeInset = 5;      // close button to the tab's right side
// Tab widths are held between these two; a caption that does not fit is drawn with an ellipsis.
constexpr int minTabWidth = 56;
constexpr int maxTabWidth = 200;
constexpr int listButtonWidth = 18;
constexpr int inactiveDrop = 2;    // inactive tabs stand this much lower than the active one
constexpr int textMargin = 12;     // strip height beyond the caption or image

// The percentage is the share of b, whereas bardrawing::mix counts the share of a. A channel going
// from 200 to 100 at 35 percent becomes 200 - 35 = 165.
COLORREF mix(COLORREF a, COLORREF b, int percentOfB) {
    const auto channel = [&](int shift) {
        const int x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        return COLORREF(x + (y - x) * percentOfB / 100) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Fills without a brush, so painting creates no GDI objects.
void fill(HDC dc, const RECT& r, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void frame(HDC dc, const RECT& r, COLORREF colour) {
    fill(dc, {r.left, r.top, r.right, r.top + 1}, colour);
    fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
    fill(dc, {r.left, r.top, r.left + 1, r.bottom}, colour);
    fill(dc, {r.right - 1, r.top, r.right, r.bottom}, colour);
}

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

RECT intersection(const RECT& a, const RECT& b) {
    RECT r{};
    IntersectRect(&r, &a, &b);
    return r;
}

// Menus take "&" as the mnemonic marker; a folder name may hold one.
std::wstring menuText(const std::wstring& caption) {
    std::wstring text;
    for (wchar_t c : caption) {
        if (c == L'&') text += L'&';
        text += c;
    }
    return text;
}

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

// The selected font stays in the DC until the object goes.
class FontSelection {
public:
    FontSelection(HDC dc, HFONT font) : dc_(dc), old_(SelectObject(dc, font)) {}
    ~FontSelection() { SelectObject(dc_, old_); }
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};
}  // namespace

PageControl::PageControl(HWND parent, const Options& options) : options_(options) {
    registerWindowClass(controlClass, ownedWindowProc<PageControl>, CS_DBLCLKS);
    registerWindowClass(sheetClass, sheetProc);
    // WS_CLIPCHILDREN keeps the control's own painting off the sheets.
    CreateWindowExW(0, controlClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                    parent, nullptr, instance(), this);
    if (!hwnd_) throw AppError(outOfResourcesText(L"CreateWindowEx"));
    measure();
    layout();
}

PageControl::~PageControl() {
    // The sheets are child windows and go with the control, as does content still placed in them.
    if (hwnd_) DestroyWindow(hwnd_);
}

// The new window starts hidden and is shown by activate. When no sheet is active, the new one
// becomes so at once, which fires onSheetChanging and onChange; otherwise only the tabs are laid
// out. Returns the index of the sheet, which is added at the end.
int PageControl::addSheet(const std::wstring& caption, int imageIndex) {
    const RECT r = sheetRect();
    HWND sheet = CreateWindowExW(0, sheetClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r.left, r.top,
                                 width(r), height(r), hwnd_, nullptr, instance(), nullptr);
    if (!sheet) throw AppError(outOfResourcesText(L"CreateWindowEx"));
    Sheet s;
    s.window = sheet;
    s.caption = caption;
    s.imageIndex = imageIndex;
    sheets_.push_back(std::move(s));
    const int index = sheetCount() - 1;
    if (active_ < 0)
        activate(index, false);
    else
        layoutTabs();
    return index;
}

// Destroys the sheet with the content inside it. Removing an inactive sheet fires no onChange;
// removing the active one does, either here when no sheet is left or through activate.
void PageControl::removeSheet(int index) {
    HWND doomed = sheets_.at(size_t(index)).window;
    const bool wasActive = index == active_;
    // Asked before the window is destroyed, since the focus is lost with it. The next sheet takes
    // the focus only if this one had it.
    const bool hadFocus = wasActive && (GetFocus() == doomed || IsChild(doomed, GetFocus()));
    // Erased before DestroyWindow, so that messages sent during the destruction no longer find the
    // sheet in the list.
    sheets_.erase(sheets_.begin() + index);
    // With sheet 3 active, removing sheet 1 makes the active index 2. The -1 also tells activate
    // that there is no old sheet to hide.
    if (wasActive)
        active_ = -1;
    else if (active_ > index)
        --active_;
    DestroyWindow(doomed);
    if (!wasActive) {
        layoutTabs();
        return;
    }
    if (sheets_.empty()) {
        layoutTabs();
        if (onChange) onChange();
        return;
    }
    // The neighbour that takes the user's eye: the next tab, else the one before; a
    // sheet without a tab only when no tab is left.
    int next = -1;
    for (int i = index; i < sheetCount() && next < 0; ++i)
        if (sheets_[size_t(i)].tabVisible) next = i;
    for (int i = index - 1; i >= 0 && next < 0; --i)
        if (sheets_[size_t(i)].tabVisible) next = i;
    if (next < 0) next = std::min(index, sheetCount() - 1);
    activate(next, hadFocus);
}

HWND PageControl::sheet(int index) const { return sheets_.at(size_t(index)).window; }

// Moves the content into the sheet and fills it. From then on the WM_SIZE branch of sheetProc
// keeps the two the same size.
void PageControl::setSheetContent(int index, HWND content) {
    Sheet& s = sheets_.at(size_t(index));
    s.content = content;
    SetParent(content, s.window);
    RECT r;
    GetClientRect(s.window, &r);
    SetWindowPos(content, nullptr, 0, 0, r.right, r.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Gives -1 for a window that is not in the list, a null one included.
int PageControl::indexOf(HWND sheet) const {
    for (int i = 0; i < sheetCount(); ++i)
        if (sheets_[size_t(i)].window == sheet) return i;
    return -1;
}

// With equal names the first sheet wins.
int PageControl::indexOfName(const std::wstring& name) const {
    for (int i = 0; i < sheetCount(); ++i)
        if (sheets_[size_t(i)].name == name) return i;
    return -1;
}

// Moves one sheet and closes the gap: with A B C D, moving 1 to 3 gives A C D B, and moving 3 to 1
// gives A D B C. Equal indexes change nothing. The active sheet stays the same, so no handler is
// called.
void PageControl::moveSheet(int from, int to) {
    // These two lines serve as range checks: at throws before anything has been changed.
    sheets_.at(size_t(from));
    sheets_.at(size_t(to));
    HWND active = active_ >= 0 ? sheets_[size_t(active_)].window : nullptr;
    if (from < to)
        std::rotate(sheets_.begin() + from, sheets_.begin() + from + 1, sheets_.begin() + to + 1);
    else
        std::rotate(sheets_.begin() + to, sheets_.begin() + from, sheets_.begin() + from + 1);
    // The active sheet may have been shifted by the move, so it is found again by its window.
    active_ = indexOf(active);
    layoutTabs();
}

std::wstring PageControl::caption(int index) const { return sheets_.at(size_t(index)).caption; }

void PageControl::setCaption(int index, const std::wstring& caption) {
    sheets_.at(size_t(index)).caption = caption;
    layoutTabs();
}

int PageControl::imageIndex(int index) const { return sheets_.at(size_t(index)).imageIndex; }

void PageControl::setImageIndex(int index, int imageIndex) {
    sheets_.at(size_t(index)).imageIndex = imageIndex;
    layoutTabs();
}

std::wstring PageControl::name(int index) const { return sheets_.at(size_t(index)).name; }
void PageControl::setName(int index, const std::wstring& name) { sheets_.at(size_t(index)).name = name; }
int PageControl::tag(int index) const { return sheets_.at(size_t(index)).tag; }
void PageControl::setTag(int index, int tag) { sheets_.at(size_t(index)).tag = tag; }
bool PageControl::tabVisible(int index) const { return sheets_.at(size_t(index)).tabVisible; }

// Affects the tab alone: an active sheet whose tab is hidden stays active and on view.
void PageControl::setTabVisible(int index, bool visible) {
    sheets_.at(size_t(index)).tabVisible = visible;
    layoutTabs();
}

// Setting the sheet that is already active does nothing and calls no handler. The focus follows to
// the new sheet only when it was inside the old one, so a switch does not pull it from elsewhere.
void PageControl::setActiveSheet(int index) {
    sheets_.at(size_t(index));
    if (index == active_) return;
    HWND old = active_ >= 0 ? sheets_[size_t(active_)].window : nullptr;
    activate(index, old && (GetFocus() == old || IsChild(old, GetFocus())));
}

// Performs the switch without checking whether the sheet is already active; that is left to the
// callers. onChange comes last, when the sheet, the focus and the tabs are all in their new state.
void PageControl::activate(int index, bool takeFocus) {
    if (onSheetChanging) onSheetChanging(index);
    // Read after onSheetChanging has run, so a change the handler made to the active sheet is
    // taken into account.
    HWND old = active_ >= 0 ? sheets_[size_t(active_)].window : nullptr;
    const Sheet& s = sheets_.at(size_t(index));
    active_ = index;
    // The sheet may have missed resizes while it was hidden, as layout places just the active one.
    placeSheet(s.window);
    // Show the new sheet before hiding the old one, so nothing behind them flashes.
    ShowWindow(s.window, SW_SHOWNA);
    if (old && old != s.window) ShowWindow(old, SW_HIDE);
    // The content gets the focus where there is one, the bare sheet otherwise.
    if (takeFocus) SetFocus(s.content ? s.content : s.window);
    layoutTabs();
    if (onChange) onChange();
}

void PageControl::setImageList(HIMAGELIST images) {
    images_ = images;
    // The height of the images counts towards the strip, so the sheet may have to move as well as
    // the tabs.
    measure();
    layout();
}

void PageControl::setFont(HFONT font) {
    font_ = font;
    measure();
    layout();
}

void PageControl::setColours(const SkinColours& colours) {
    colours_ = colours;
    // The sheets take their background from this control's colours when they are erased, hence the
    // erasing and the children.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The visible part of a tab: a tab reaching past the end of the tab area is cut there. Empty for a
// hidden or scrolled out tab.
RECT PageControl::tabRect(int index) const {
    const RECT& tab = sheets_.at(size_t(index)).tab;
    return IsRectEmpty(&tab) ? RECT{} : intersection(tab, tabArea());
}

// Placed from the visible part of the active tab, so a tab cut at the end keeps its button in
// view. With the right side at 200 the button runs from 181 to 195.
RECT PageControl::closeButtonRect() const {
    if (!options_.closeButton || active_ < 0) return {};
    const RECT tab = tabRect(active_);
    if (IsRectEmpty(&tab)) return {};
    const int top = tab.top + (height(tab) - closeSize) / 2;
    const RECT button{tab.right - closeInset - closeSize, top, tab.right - closeInset, top + closeSize};
    // A tab wider than the whole strip can hide its own close button.
    return button.left >= tab.left ? button : RECT{};
}

RECT PageControl::tabListButtonRect() const {
    const RECT strip = stripRect();
    if (!options_.tabListButton || IsRectEmpty(&strip)) return {};
    const int right = strip.right - stripMargin;
    // The button lines up with the inactive tabs, and one pixel is left free for the line along
    // the sheet.
    if (options_.position == TabPosition::Top)
        return {right - listButtonWidth, strip.top + 1 + inactiveDrop, right, strip.bottom - 1};
    return {right - listButtonWidth, strip.top + 1, right, strip.bottom - 1 - inactiveDrop};
}

// Empty when the tabs are hidden. A control lower than the strip cuts the strip to its own height,
// so the rectangle never leaves the client area.
RECT PageControl::stripRect() const {
    if (options_.position == TabPosition::Hidden || !hwnd_) return {};
    RECT client;
    GetClientRect(hwnd_, &client);
    const int h = std::min(stripHeight_, int(client.bottom));
    if (options_.position == TabPosition::Top) return {0, 0, client.right, h};
    return {0, client.bottom - h, client.right, client.bottom};
}

int PageControl::tabAt(POINT client) const {
    for (int i = 0; i < sheetCount(); ++i) {
        const RECT r = tabRect(i);
        if (PtInRect(&r, client)) return i;
    }
    return -1;
}

// The client area less the strip; with hidden tabs it is the whole client area.
RECT PageControl::sheetRect() const {
    RECT r{};
    if (hwnd_) GetClientRect(hwnd_, &r);
    const RECT strip = stripRect();
    if (options_.position == TabPosition::Top) r.top = strip.bottom;
    if (options_.position == TabPosition::Bottom) r.bottom = strip.top;
    return r;
}

// The part of the strip open to tabs, without the margins and the list button. A strip 400 wide
// with the button leaves 2 to 378.
RECT PageControl::tabArea() const {
    RECT area = stripRect();
    if (IsRectEmpty(&area)) return {};
    area.left += stripMargin;
    area.right -= stripMargin;
    if (options_.tabListButton) area.right -= listButtonWidth + tabSpacing;
    return area;
}

// The close button lies inside the active tab, so a point on it also hits that tab; the press
// handler therefore asks for buttons first.
PageControl::Button PageControl::buttonAt(POINT client) const {
    const RECT close = closeButtonRect(), list = tabListButtonRect();
    if (PtInRect(&close, client)) return Button::Close;
    if (PtInRect(&list, client)) return Button::TabList;
    return Button::None;
}

void PageControl::measure() {
    HDC dc = GetDC(hwnd_);
    TEXTMETRICW metrics{};
    {
        FontSelection selection(dc, font_ ? font_ : HFONT(GetStockObject(DEFAULT_GUI_FONT)));
        GetTextMetricsW(dc, &metrics);
    }
    ReleaseDC(hwnd_, dc);
    int imageWidth = 0, imageHeight = 0;
    if (images_) ImageList_GetIconSize(images_, &imageWidth, &imageHeight);
    // The larger of text and image counts: text 16 high and images 16 high give 16 + 12 + 2 = 30.
    stripHeight_ = std::max(int(metrics.tmHeight), imageHeight) + textMargin + inactiveDrop;
}

void PageControl::layout() {
    // A sheet out of sight is sized when it is shown: a resize lays out only what is seen.
    if (active_ >= 0) placeSheet(sheets_[size_t(active_)].window);
    layoutTabs();
}

// Resizing the sheet sends it WM_SIZE, through which its content is resized too.
void PageControl::placeSheet(HWND sheet) const {
    const RECT r = sheetRect();
    MoveWindow(sheet, r.left, r.top, width(r), height(r), TRUE);
}

// Works out the tabs in steps: measure the wanted widths, choose the first tab to show, then set
// the rectangles from left to right. Needs stripHeight_ from measure. Run it after any change to
// the sheets, the active index or the control's size, since drawing and hit testing rely on the
// stored rectangles.
void PageControl::layoutTabs() {
    // Cleared first, so that tabs left out below stay empty, which drawing and tabRect take as not
    // shown.
    for (Sheet& s : sheets_) s.tab = {};
    const RECT area = tabArea();
    std::vector<int> shown;  // sheets with a tab, in strip order
    for (int i = 0; i < sheetCount(); ++i)
        if (sheets_[size_t(i)].tabVisible) shown.push_back(i);
    if (!IsRectEmpty(&area) && !shown.empty()) {
        std::vector<int> widths;
        HDC dc = GetDC(hwnd_);
        {
            FontSelection selection(dc, font_ ? font_ : HFONT(GetStockObject(DEFAULT_GUI_FONT)));
            int imageWidth = 0, imageHeight = 0;
            if (images_) ImageList_GetIconSize(images_, &imageWidth, &imageHeight);
            for (int i : shown) {
                const Sheet& s = sheets_[size_t(i)];
                SIZE text{};
                GetTextExtentPoint32W(dc, s.caption.c_str(), int(s.caption.size()), &text);
                int w = tabPadding + text.cx;
                if (images_ && s.imageIndex >= 0) w += imageWidth + imageGap;
                // Only the active tab has room for the close button. A caption of 80 pixels
                // without an image needs 8 + 80 + 8 = 96, or 8 + 80 + 4 + 14 + 5 = 111 when active
                // with the button.
                w += i == active_ && options_.closeButton ? closeGap + closeSize + closeInset : tabPadding;
                widths.push_back(std::clamp(w, minTabWidth, maxTabWidth));
            }
        }
        ReleaseDC(hwnd_, dc);

        // Scroll by whole tabs: the active tab comes into view, and no room is left empty
        // at the end while tabs are scrolled out at the start.
        const int n = int(shown.size());
        // The width from first to last, both included, with the spacing between them: three tabs
        // of 100 take 304.
        const auto span = [&](int first, int last) {
            int w = 0;
            for (int k = first; k <= last; ++k) w += widths[size_t(k)] + (k > first ? tabSpacing : 0);
            return w;
        };
        // Tabs may have gone since the last layout, so the old scroll position can lie past the
        // end.
        firstShown_ = std::clamp(firstShown_, 0, n - 1);
        const auto activeAt = std::find(shown.begin(), shown.end(), active_);
        // An active sheet without a tab is not in the list and leaves the scroll position to the
        // other rules.
        if (activeAt != shown.end()) {
            const int a = int(activeAt - shown.begin());
            // An active tab before the first shown one pulls the start back to itself; one past
            // the end pushes it on. With three tabs of 100, an area of 250 and the last one
            // active, the start moves to 1, as 304 is too wide and 202 fits. The start stops at
            // the active tab even if that alone is too wide.
            firstShown_ = std::min(firstShown_, a);
            while (firstShown_ < a && span(firstShown_, a) > width(area)) ++firstShown_;
        }
        while (firstShown_ > 0 && span(firstShown_ - 1, n - 1) <= width(area)) --firstShown_;

        const RECT strip = stripRect();
        const bool top = options_.position == TabPosition::Top;
        int x = area.left;
        // Stops at the first tab that would begin past the area. The last one set may stick out;
        // painting clips it and tabRect cuts it.
        for (int k = firstShown_; k < n && x < area.right; ++k) {
            const int i = shown[size_t(k)];
            RECT r{x, strip.top, x + widths[size_t(k)], strip.bottom};
            // The active tab stands out of the row and covers the line to its sheet.
            const int drop = i == active_ ? 0 : inactiveDrop;
            // At the top the active tab runs from 1 to the strip's full height, while the others
            // run from 3 to one pixel short of it, leaving the line visible. At the bottom the
            // same holds upside down.
            if (top) {
                r.top += 1 + drop;
                r.bottom -= i == active_ ? 0 : 1;
            } else {
                r.top += i == active_ ? 0 : 1;
                r.bottom -= 1 + drop;
            }
            sheets_[size_t(i)].tab = r;
            x = r.right + tabSpacing;
        }
    }
    // No mouse move comes when the tabs shift, so the hot tab and button are looked up again here.
    if (trackingLeave_) {
        // Tabs moved under a resting mouse.
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(hwnd_, &cursor);
        hot_ = tabAt(cursor);
        hotButton_ = buttonAt(cursor);
    }
    invalidateStrip();
}

void PageControl::closeActive() {
    if (active_ < 0) return;
    // Kept by window, as onCanClose runs the owner's code. If that code has already removed the
    // sheet, the index below is -1 and nothing more is done.
    HWND sheet = sheets_[size_t(active_)].window;
    if (onCanClose && !onCanClose()) return;
    // The handler may have rearranged the sheets.
    const int index = indexOf(sheet);
    if (index >= 0) removeSheet(index);
}

// Lists the sheets that have a tab, including those scrolled out of the strip, and activates the
// one picked.
void PageControl::showTabList() {
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < sheetCount(); ++i)
        if (sheets_[size_t(i)].tabVisible)
            AppendMenuW(menu, MF_STRING | (i == active_ ? MF_CHECKED : 0), UINT_PTR(i + 1),
                        menuText(sheets_[size_t(i)].caption).c_str());
    const RECT button = tabListButtonRect();
    const bool top = options_.position == TabPosition::Top;
    // The menu opens away from the strip: below the button for tabs at the top, above it for tabs
    // at the bottom, with its right side at the button's.
    POINT at{button.right, top ? button.bottom : button.top};
    ClientToScreen(hwnd_, &at);
    const int picked = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTALIGN | (top ? TPM_TOPALIGN : TPM_BOTTOMALIGN),
                                      at.x, at.y, 0, hwnd_, nullptr);
    DestroyMenu(menu);
    if (picked > 0 && picked <= sheetCount()) setActiveSheet(picked - 1);
}

// Repaints the strip only when the hot tab or button changes, not at every move.
void PageControl::mouseMove(POINT client) {
    trackMouseLeave(hwnd_, trackingLeave_);
    const int hot = tabAt(client);
    const Button button = buttonAt(client);
    if (hot == hot_ && button == hotButton_) return;
    hot_ = hot;
    hotButton_ = button;
    invalidateStrip();
}

void PageControl::dragTo(POINT client) {
    // A tab held and moved past the system's drag distance follows the pointer along the strip.
    if (!dragging_ && std::abs(client.x - dragFrom_.x) < GetSystemMetrics(SM_CXDRAG) &&
        std::abs(client.y - dragFrom_.y) < GetSystemMetrics(SM_CYDRAG))
        return;
    // Once set, it stays until the capture ends, so going back to the starting point still moves
    // the tab.
    dragging_ = true;
    const RECT strip = stripRect();
    // Takes the middle of the strip instead of the pointer's height, so the drag goes on when the
    // pointer wanders above or below.
    const int over = tabAt({client.x, (strip.top + strip.bottom) / 2});  // off the strip's height too
    if (over < 0 || over == dragged_) return;
    moveSheet(dragged_, over);
    // The held tab now has the index it was moved to; the next move must start from there.
    dragged_ = over;
}

void PageControl::invalidateStrip() {
    const RECT strip = stripRect();
    InvalidateRect(hwnd_, &strip, FALSE);
}

// Draws the strip, with the active tab after the others and the buttons on top. The area below is
// filled only when no sheet is active, as otherwise the sheet covers it.
void PageControl::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const RECT strip = stripRect();
    if (!IsRectEmpty(&strip)) {
        // Drawn off screen and copied in one go: no flicker while tabs change.
        HDC memory = CreateCompatibleDC(dc);
        GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, width(strip), height(strip)));
        const HGDIOBJ oldBitmap = SelectObject(memory, bitmap.get());
        // Lets the drawing code use client coordinates: a strip whose top is at 370 lands on row 0
        // of the bitmap. The copy at the end names its source in the same coordinates.
        SetViewportOrgEx(memory, -strip.left, -strip.top, nullptr);

        fill(memory, strip, colours_.content);
        const RECT line = options_.position == TabPosition::Top
                              ? RECT{strip.left, strip.bottom - 1, strip.right, strip.bottom}
                              : RECT{strip.left, strip.top, strip.right, strip.top + 1};
        fill(memory, line, colours_.border);
        {
            FontSelection selection(memory, font_ ? font_ : HFONT(GetStockObject(DEFAULT_GUI_FONT)));
            SetBkMode(memory, TRANSPARENT);
            const RECT area = tabArea();
            // Keeps a tab that sticks out from running under the list button. The clipping is
            // lifted again for the buttons, since the list button lies outside this area.
            IntersectClipRect(memory, area.left, area.top, area.right, area.bottom);
            for (int i = 0; i < sheetCount(); ++i)
                if (i != active_ && !IsRectEmpty(&sheets_[size_t(i)].tab)) drawTab(memory, i);
            if (active_ >= 0 && !IsRectEmpty(&sheets_[size_t(active_)].tab)) drawTab(memory, active_);
            SelectClipRgn(memory, nullptr);
            drawCloseButton(memory);
            drawTabListButton(memory);
        }

        BitBlt(dc, strip.left, strip.top, width(strip), height(strip), memory, strip.left, strip.top, SRCCOPY);
        // The bitmap must leave the DC before it is deleted, which happens at the end of this
        // block.
        SelectObject(memory, oldBitmap);
        DeleteDC(memory);
    }
    if (active_ < 0) fill(dc, sheetRect(), colours_.content);
    EndPaint(hwnd_, &ps);
}

void PageControl::drawTab(HDC dc, int index) const {
    const Sheet& s = sheets_[size_t(index)];
    const RECT& r = s.tab;
    const bool active = index == active_;
    const bool top = options_.position == TabPosition::Top;
    // The active tab's own colour goes before the hot one, so it does not change under the
    // pointer.
    fill(dc, r, active ? colours_.content2 : index == hot_ ? mix(colours_.face, colours_.highlight, 35) : colours_.face);
    // Both sides and the outer edge; the inner edge is open towards the sheet.
    fill(dc, {r.left, r.top, r.left + 1, r.bottom}, colours_.border);
    fill(dc, {r.right - 1, r.top, r.right, r.bottom}, colours_.border);
    fill(dc, top ? RECT{r.left, r.top, r.right, r.top + 1} : RECT{r.left, r.bottom - 1, r.right, r.bottom},
         colours_.border);
    if (active)
        fill(dc, top ? RECT{r.left + 1, r.top + 1, r.right - 1, r.top + 3} : RECT{r.left + 1, r.bottom - 3, r.right - 1, r.bottom - 1},
             colours_.highlight);

    // The image and the text use the same paddings as the width reckoned in layoutTabs; a change
    // in one place needs the other.
    int x = r.left + tabPadding;
    if (images_ && s.imageIndex >= 0) {
        int imageWidth = 0, imageHeight = 0;
        ImageList_GetIconSize(images_, &imageWidth, &imageHeight);
        ImageList_Draw(images_, s.imageIndex, dc, x, r.top + (height(r) - imageHeight) / 2, ILD_TRANSPARENT);
        x += imageWidth + imageGap;
    }
    RECT text{x, r.top, r.right - tabPadding, r.bottom};
    // Ends the caption before the close button, which drawCloseButton paints later.
    if (active && options_.closeButton) text.right = r.right - closeInset - closeSize - closeGap;
    SetTextColor(dc, colours_.text);
    DrawTextW(dc, s.caption.c_str(), int(s.caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void PageControl::drawCloseButton(HDC dc) const {
    const RECT r = closeButtonRect();
    if (IsRectEmpty(&r)) return;
    if (hotButton_ == Button::Close) {
        // A pressed button is tinted more strongly, but only while the pointer is on it; moving
        // off shows that a release there will not close.
        fill(dc, r, mix(colours_.content2, colours_.highlight, closePressed_ ? 60 : 30));
        frame(dc, r, colours_.border);
    }
    // A cross two pixels thick.
    const int inset = 4, size = width(r) - 2 * inset;
    // With the size of 14 the cross has 5 rows. The two strokes start at 4 and 8 from the left,
    // meet in the middle row at 6, and end on swapped sides.
    for (int k = 0; k < size - 1; ++k) {
        const int y = r.top + inset + k;
        fill(dc, {r.left + inset + k, y, r.left + inset + k + 2, y + 1}, colours_.text);
        fill(dc, {r.right - inset - k - 2, y, r.right - inset - k, y + 1}, colours_.text);
    }
}

void PageControl::drawTabListButton(HDC dc) const {
    const RECT r = tabListButtonRect();
    if (IsRectEmpty(&r)) return;
    fill(dc, r, hotButton_ == Button::TabList ? mix(colours_.face, colours_.highlight, 35) : colours_.face);
    frame(dc, r, colours_.border);
    // A small triangle pointing down.
    const int cx = r.left + width(r) / 2, cy = r.top + height(r) / 2 - 1;
    // Four rows, 7, 5, 3 and 1 pixels wide.
    for (int k = 0; k < 4; ++k) fill(dc, {cx - 3 + k, cy + k, cx + 4 - k, cy + k + 1}, colours_.text);
}

// The cast is unchecked, so the window must be a page control. Null when no pointer is stored in
// the window.
PageControl* PageControl::fromWindow(HWND control) {
    return reinterpret_cast<PageControl*>(GetWindowLongPtrW(control, GWLP_USERDATA));
}

LRESULT PageControl::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The casts to short keep the sign: with the mouse captured, a point left of or above the
    // control is negative, and 0xFFFB must read as -5.
    const POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
    switch (message) {
    case WM_SIZE:
        layout();
        if (onResize) onResize();
        return 0;
    case WM_ERASEBKGND:
        // The paint code and the sheets cover the client area, so erasing would only add flicker.
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_MOUSEMOVE:
        // The drag comes first, so the hot tab is then looked up in the new order.
        if (dragged_ >= 0) dragTo(point);
        mouseMove(point);
        return 0;
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        hot_ = -1;
        hotButton_ = Button::None;
        invalidateStrip();
        return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click. The buttons treat
    // it as another press; elsewhere on the strip it goes to onDblClick.
    case WM_LBUTTONDBLCLK: {
        const Button button = buttonAt(point);
        if (button == Button::TabList) {
            showTabList();
        } else if (button == Button::Close) {
            closePressed_ = true;
            // With the capture the release arrives even off the button, and letting go there
            // cancels the close.
            SetCapture(hwnd_);
            invalidateStrip();
        } else if (message == WM_LBUTTONDOWN) {
            const int index = tabAt(point);
            if (index >= 0) {
                setActiveSheet(index);
                // Read back from active_ after the switch, during which the owner's handlers have
                // run.
                dragged_ = active_;
                dragFrom_ = point;
                SetCapture(hwnd_);
            }
        } else {
            const RECT strip = stripRect();
            if (PtInRect(&strip, point) && onDblClick) onDblClick();
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (closePressed_) {
            // ReleaseCapture sends WM_CAPTURECHANGED, which clears closePressed_ and the drag
            // state. closeActive follows once the capture is gone, so onCanClose can open a dialog
            // without the mouse being held here.
            const bool inside = buttonAt(point) == Button::Close;
            ReleaseCapture();
            if (inside) closeActive();
        } else if (dragged_ >= 0) {
            ReleaseCapture();
        }
        return 0;
    case WM_MBUTTONUP:
        if (const int index = tabAt(point); index >= 0 && onMiddleClick) onMiddleClick(index);
        return 0;
    // The one place where a press or a drag ends, whether the button was released or another
    // window took the capture.
    case WM_CAPTURECHANGED:
        dragged_ = -1;
        dragging_ = false;
        if (closePressed_) {
            closePressed_ = false;
            invalidateStrip();
        }
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// Serves the sheet windows, which hold no pointer of their own and reach the control through their
// parent.
LRESULT CALLBACK PageControl::sheetProc(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
    const PageControl* self = fromWindow(GetParent(sheet));
    switch (message) {
    case WM_ERASEBKGND:
        if (self) {
            RECT r;
            GetClientRect(sheet, &r);
            fill(HDC(wParam), r, self->colours_.content);
            return 1;
        }
        break;
    case WM_SIZE:
        if (self) {
            // The sheet gets its first size while it is being created, before addSheet has put it
            // in the list, so no index is found then.
            const int index = self->indexOf(sheet);
            HWND content = index >= 0 ? self->sheets_[size_t(index)].content : nullptr;
            // Content that has been destroyed or moved to another parent is left alone.
            if (content && IsChild(sheet, content)) MoveWindow(content, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        }
        return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
        // The sheet is only a frame: its content reports to whoever placed the control.
        return SendMessageW(GetParent(GetParent(sheet)), message, wParam, lParam);
    }
    return DefWindowProcW(sheet, message, wParam, lParam);
}
