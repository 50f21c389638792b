#pragma once
#include <functional>

#include "platform/win/Win.h"
#include <commctrl.h>

// A handler in front of a window's own procedure for as long as this object lives (or the
// window, whichever goes first). The handler returns the message's result; it calls
// DefSubclassProc(window, message, wParam, lParam) to let the window handle the message too.
// A failure in the handler goes to the error box.
//
// The handler sees every message but the window's last, WM_NCDESTROY. When it fails, the
// message still reaches the window if the handler had not passed it on yet, and its result
// is the window's; if it had, the result is 0.
class WindowSubclass {
public:
    using Handler = std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;
    WindowSubclass(HWND window, Handler handler);
    ~WindowSubclass();
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;

private:
    static LRESULT CALLBACK handlerProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK passedOnProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR id, DWORD_PTR);
    void remove();

    HWND window_;  // null once the subclass is gone
    Handler handler_;
};
