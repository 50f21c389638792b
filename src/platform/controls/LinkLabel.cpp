/*
 * Shows a caption in a window sized to fit it, with optional click, enter and leave handlers and a
 * hint. The caption and font go through measure, whose width_ and height_ then serve for creating,
 * moving and painting the window. The tooltip is created at the first mouse move over a label that
 * has a hint; until then setHint merely stores the text.
 */
#include "platform/controls/LinkLabel.h"

#include <commctrl.h>

#include "platform/controls/Hints.h"
#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"

namespace {
constexpr wchar_t labelClass[] = L"TidewrenLinkLabel";
constexpr int padding = 3;  // either side of the caption
constexpr int maxHintWidth = 600;
}  // namespace

LinkLabel::LinkLabel(HWND parent, std::wstring caption, HFONT font) : caption_(std::move(caption)), font_(font) {
    registerWindowClass(labelClass, ownedWindowProc<LinkLabel>);
    // The label has no window yet, so the parent's device context does the measuring, and the size
    // is ready for CreateWindowExW.
    measure(parent);
    CreateWindowExW(0, labelClass, caption_.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, width_, height_, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
}

void LinkLabel::measure(HWND window) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font_);
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption_.c_str(), int(caption_.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    // A caption 50 by 15 pixels gives a label of 56 by 19.
    width_ = int(extent.cx) + 2 * padding;
    height_ = int(extent.cy) + 4;
}

void LinkLabel::setCaption(std::wstring caption) {
    // The same caption would give the same size, so nothing is measured or repainted.
    if (caption == caption_) return;
    caption_ = std::move(caption);
    measure(hwnd_);
    SetWindowTextW(hwnd_, caption_.c_str());
    SetWindowPos(hwnd_, nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

LinkLabel::~LinkLabel() {
    // The label's window owns the tooltip and would take it along when destroyed, so the tooltip
    // goes first, while its handle is still good.
    if (tooltip_) DestroyWindow(tooltip_);
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void LinkLabel::setColour(COLORREF background) {
    if (background_ == background) return;
    background_ = background;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void LinkLabel::setTextColour(COLORREF text) {
    text_ = text;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void LinkLabel::setHint(const std::wstring& hint) {
    hint_ = hint;
    if (tooltip_) showHintText();
}

// Needs the tooltip and its tool to exist. An empty hint switches the tooltip off, and a later
// text switches it on again.
void LinkLabel::showHintText() {
    // A tooltip draws a TAB as a box: the line breaks go to it as CR LF.
    std::wstring lines = hint_;
    for (std::size_t at = 0; (at = lines.find(L"\t\r", at)) != std::wstring::npos; at += 2) lines.replace(at, 2, L"\r\n");
    // The window and id must match those given to TTM_ADDTOOLW in makeTooltip, or the text reaches
    // no tool.
    TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE, TTF_IDISHWND | TTF_SUBCLASS, hwnd_, UINT_PTR(hwnd_)};
    tool.lpszText = lines.data();
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip_, TTM_ACTIVATE, !hint_.empty(), 0);
}

// Made when first needed: a bar of many labels is built at every folder change.
void LinkLabel::makeTooltip() {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, maxHintWidth);
    applyHintSettings(tooltip_);
    // TTF_SUBCLASS lets the tooltip watch the label's mouse messages itself. The tool is added
    // with an empty text, and showHintText then fills it in, which works only once the tool is
    // known.
    TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE, TTF_IDISHWND | TTF_SUBCLASS, hwnd_, UINT_PTR(hwnd_)};
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    showHintText();
}

void LinkLabel::moveTo(int x, int y) { MoveWindow(hwnd_, x, y, width_, height_, TRUE); }

int LinkLabel::left() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    // Turns the screen rectangle into the parent's client coordinates, the ones moveTo takes; the
    // 2 stands for the rectangle's two corners.
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return int(r.left);
}

int LinkLabel::top() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return int(r.top);
}

void LinkLabel::paint(HDC dc) const {
    RECT r{0, 0, width_, height_};
    fillSolid(dc, r, background_);
    HGDIOBJ old = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text_);
    // DT_NOPREFIX shows an ampersand in the caption as it is.
    DrawTextW(dc, caption_.c_str(), int(caption_.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

LRESULT LinkLabel::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        BufferedPaint painting(hwnd_);
        paint(painting.dc());
        return 0;
    }
    case WM_ERASEBKGND:
        // Painting covers the whole label, so erasing first would only flicker.
        return 1;
    case WM_SETCURSOR:
        // Without a click handler the default handling picks the cursor.
        if (!onClick) break;
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    case WM_MOUSEMOVE:
        if (!tooltip_ && !hint_.empty()) {
            makeTooltip();
            // The tooltip was not yet watching when this move arrived, so the message is handed to
            // it by hand and the first hover counts as well.
            MSG relayed{hwnd_, message, wParam, lParam};
            SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
        // While the leave is awaited the pointer is already inside, so onMouseEnter fires once per
        // visit.
        if (tracking_) return 0;
        trackMouseLeave(hwnd_, tracking_);
        if (onMouseEnter) onMouseEnter();
        return 0;
    case WM_MOUSELEAVE:
        tracking_ = false;
        if (onMouseLeave) onMouseLeave();
        return 0;
    case WM_LBUTTONUP:
        if (onClick) onClick();
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
