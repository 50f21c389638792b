#pragma once
#include "platform/win/ErrorReport.h"
#include "platform/win/Win.h"

// Registers a window class of the program once; later calls do nothing.
inline void registerWindowClass(const wchar_t* name, WNDPROC proc, UINT style = 0, HBRUSH background = nullptr) {
    WNDCLASSEXW wc{sizeof wc};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) return;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

// Asks for WM_MOUSELEAVE once while the pointer stays over the window; `tracking` holds the
// request and is cleared by the owner when the message comes.
inline void trackMouseLeave(HWND window, bool& tracking) {
    if (tracking) return;
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
    tracking = TrackMouseEvent(&track) != FALSE;
}

// The window procedure of a class whose windows each belong to one C++ object. The object
// comes as CreateWindowEx's creation parameter; it gets its handle in hwnd_ at
// WM_NCCREATE, loses it at WM_NCDESTROY, and handles the messages in between in
// onMessage(message, wParam, lParam). The handlers run the program's event code: a
// failure there ends in the error box instead of unwinding through Windows.
// The owner befriends it: template <class> friend LRESULT CALLBACK ownedWindowProc(...).
template <class Owner>
LRESULT CALLBACK ownedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!owner) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        owner->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    runGuarded([&] { result = owner->onMessage(message, wParam, lParam); });
    return result;
}
