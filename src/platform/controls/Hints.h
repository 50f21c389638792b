#pragma once
#include <string>

#include "platform/win/Timer.h"
#include "platform/win/Win.h"
#include "platform/win/WindowSubclass.h"
#include <commctrl.h>

// The system's hover time: how long the pointer rests before a hint, as the user set it.
int systemHoverTimeMs();

// How the program's hints (tooltips) behave, for the whole application: the pause before
// a hint, how long it stays, the pause between hints, and its colour.
struct HintSettings {
    int pauseMs = systemHoverTimeMs();
    int showMs = 5000;
    int reshowMs = 100;
    COLORREF colour = GetSysColor(COLOR_INFOBK);
};
HintSettings& applicationHints();

// Gives a tooltip control the application's hint settings.
void applyHintSettings(HWND tooltip);

// The hint of one control, with a text its owner gives as the pointer moves over it: it
// comes at once below the pointer and goes when the pointer leaves the control or after the
// application's showing time. Lines break at a TAB followed by a CR.
class ControlHint {
public:
    explicit ControlHint(HWND control);
    ~ControlHint();
    ControlHint(const ControlHint&) = delete;
    ControlHint& operator=(const ControlHint&) = delete;

    // Off, it goes and does not show.
    void setOn(bool on);
    void showNow(const std::wstring& text);
    const std::wstring& text() const { return text_; }  // the last shown
    bool shown() const { return IsWindowVisible(tooltip_) != FALSE; }

private:
    TTTOOLINFOW tool() const;
    void hide();

    HWND control_;
    HWND tooltip_;
    std::wstring text_;
    bool on_ = true;
    bool trackingLeave_ = false;
    WindowSubclass leaveHook_;
    Timer hideTimer_;
};
