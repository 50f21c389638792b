/*
 * Holds the application's hint settings and runs a tooltip that is placed and shown by hand for
 * one control. The owner calls showNow, which sets the text, puts the tooltip below the pointer,
 * activates it and starts both the leave tracking and the hide timer. Leaving the control, the
 * timer running out or setOn(false) all end in hide.
 */
#include "platform/controls/Hints.h"

#include <commctrl.h>

#include "platform/win/OwnedWindow.h"

int systemHoverTimeMs() {
    UINT ms = 400;  // the system's own default
    // If the call fails, ms keeps the value set above.
    SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &ms, 0);
    return int(ms);
}

// Built at the first call, which is when the hover time and the system colour are read. Callers
// share the one object and may change it.
HintSettings& applicationHints() {
    static HintSettings settings;
    return settings;
}

// Copies the settings into the tooltip; a later change to them needs another call.
void applyHintSettings(HWND tooltip) {
    const HintSettings& hints = applicationHints();
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(hints.pauseMs, 0));
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(hints.showMs, 0));
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(hints.reshowMs, 0));
    SendMessageW(tooltip, TTM_SETTIPBKCOLOR, hints.colour, 0);
}

namespace {
constexpr int maxHintWidth = 600;  // wide enough for a drive's space text on its lines
constexpr int belowPointer = 20;   // clear of the arrow
}  // namespace

ControlHint::ControlHint(HWND control)
    : control_(control),
      tooltip_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr,
                               GetModuleHandleW(nullptr), nullptr)),
      leaveHook_(control,
                 [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
                     if (message == WM_MOUSELEAVE) {
                         // One tracking request yields one WM_MOUSELEAVE, so the flag is cleared
                         // for the next showNow to ask again.
                         trackingLeave_ = false;
                         hide();
                     }
                     return DefSubclassProc(window, message, wParam, lParam);
                 }),
      hideTimer_([this] { hide(); }) {
    // A tracking tool: shown where and when we say, not when the pointer rests.
    TTTOOLINFOW added = tool();
    added.uFlags |= TTF_TRACK | TTF_ABSOLUTE;
    added.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&added));
    // Setting a maximum width also makes the tooltip honour line breaks.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, maxHintWidth);
}

ControlHint::~ControlHint() { DestroyWindow(tooltip_); }

// The window and id together name the tool, so each message must carry the same pair that was
// added.
TTTOOLINFOW ControlHint::tool() const {
    TTTOOLINFOW t{TTTOOLINFOW_V2_SIZE};
    t.uFlags = TTF_IDISHWND;
    t.hwnd = control_;
    t.uId = reinterpret_cast<UINT_PTR>(control_);
    return t;
}

void ControlHint::setOn(bool on) {
    on_ = on;
    if (!on) hide();
}

void ControlHint::showNow(const std::wstring& text) {
    if (!on_) return;
    text_ = text;
    // A tooltip draws a TAB as a box: our line breaks (TAB, CR) go to it as CR LF.
    std::wstring lines = text;
    // Both sequences are two characters long, so the search goes on just behind the replaced pair.
    // text_ keeps the text as it was given.
    for (std::size_t at = 0; (at = lines.find(L"\t\r", at)) != std::wstring::npos; at += 2) lines.replace(at, 2, L"\r\n");
    TTTOOLINFOW changed = tool();
    changed.lpszText = lines.data();
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&changed));
    POINT at;
    GetCursorPos(&at);
    SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y + belowPointer));
    SendMessageW(tooltip_, TTM_SETTIPBKCOLOR, applicationHints().colour, 0);  // the skin's, as it is now
    TTTOOLINFOW shownTool = tool();
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&shownTool));
    trackMouseLeave(control_, trackingLeave_);
    // Each new text starts the showing time afresh.
    hideTimer_.startOnce(unsigned(applicationHints().showMs));
}

void ControlHint::hide() {
    hideTimer_.stop();
    TTTOOLINFOW hidden = tool();
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&hidden));
}
