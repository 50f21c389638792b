#include "platform/win/WindowSubclass.h"

#include <utility>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "platform/win/ErrorReport.h"

namespace {
// The messages in handlers of this thread, innermost first: a handler may send messages
// that come back to the same window, or go to another subclassed one, before it returns.
struct HandlerCall {
    UINT_PTR subclass;
    bool passedOn = false;  // the handler called DefSubclassProc
    HandlerCall* outer;
};
thread_local HandlerCall* handlerCalls = nullptr;
}  // namespace

// Two subclasses with the object's address as their id: the handler's on top, and just
// below it one that notes when the handler passes a message on, so a failing handler's
// message is handed on at most once.
WindowSubclass::WindowSubclass(HWND window, Handler handler) : window_(window), handler_(std::move(handler)) {
    const auto id = reinterpret_cast<UINT_PTR>(this);
    if (!SetWindowSubclass(window, passedOnProc, id, 0) ||
        !SetWindowSubclass(window, handlerProc, id, reinterpret_cast<DWORD_PTR>(this))) {
        remove();
        throw AppError(outOfResourcesText(L"SetWindowSubclass"));
    }
}

WindowSubclass::~WindowSubclass() { remove(); }

void WindowSubclass::remove() {
    if (!window_) return;
    const auto id = reinterpret_cast<UINT_PTR>(this);
    RemoveWindowSubclass(window_, handlerProc, id);
    RemoveWindowSubclass(window_, passedOnProc, id);
    window_ = nullptr;
}

LRESULT CALLBACK WindowSubclass::handlerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR self) {
    auto& subclass = *reinterpret_cast<WindowSubclass*>(self);
    if (message == WM_NCDESTROY) {
        subclass.remove();
        return DefSubclassProc(window, message, wParam, lParam);
    }
    // The handler may destroy this object (its owner goes), so after it returns only the
    // call record on this stack is touched.
    HandlerCall call{id, false, handlerCalls};
    handlerCalls = &call;
    LRESULT result = 0;
    bool failed = true;
    runGuarded([&] {
        result = subclass.handler_(window, message, wParam, lParam);
        failed = false;
    });
    handlerCalls = call.outer;
    if (failed && !call.passedOn) result = DefSubclassProc(window, message, wParam, lParam);
    return result;
}

LRESULT CALLBACK WindowSubclass::passedOnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                              DWORD_PTR) {
    for (HandlerCall* call = handlerCalls; call; call = call->outer)
        if (call->subclass == id) {
            call->passedOn = true;
            break;
        }
    return DefSubclassProc(window, message, wParam, lParam);
}
