/*
 * Plays a left-button drag through SendInput. dragWithMouse presses the button and pumps messages,
 * while onStep, run by a thread timer, moves the pointer and finally releases. Both share the Drag
 * on the caller's stack through a file-level pointer.
 */
#include "support/MouseInput.h"

#include <chrono>

#include "support/GuiTest.h"

namespace guitest {
namespace {
constexpr int dragSteps = 12;
constexpr UINT stepIntervalMs = 30;

void sendMouse(DWORD flags, POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input spans 0 to 65535 over the primary screen: at 1920 pixels wide, x 1919 becomes
    // 65535.
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

// The drag under way; one at a time, as there is one mouse.
struct Drag {
    POINT from, to;
    int step = 0;
    bool done = false;
};
Drag* drag = nullptr;

void CALLBACK onStep(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!drag || drag->done) return;
    const int step = ++drag->step;
    // Multiplying first keeps short drags moving: 5 pixels at step 7 give 2, and step 12 lands
    // exactly on the target.
    const POINT at{drag->from.x + (drag->to.x - drag->from.x) * step / dragSteps,
                   drag->from.y + (drag->to.y - drag->from.y) * step / dragSteps};
    sendMouse(0, at);
    if (step < dragSteps) return;
    sendMouse(MOUSEEVENTF_LEFTUP, at);
    KillTimer(nullptr, timer);
    drag->done = true;
}
}  // namespace

void dragWithMouse(POINT from, POINT to) {
    Drag state{from, to};
    drag = &state;
    sendMouse(0, from);
    sendMouse(MOUSEEVENTF_LEFTDOWN, from);
    const UINT_PTR timer = SetTimer(nullptr, 0, stepIntervalMs, onStep);
    pumpUntil([&] { return state.done; }, std::chrono::seconds(10));
    if (!state.done) {
        KillTimer(nullptr, timer);
        // After a timeout the button must not stay down for later tests.
        sendMouse(MOUSEEVENTF_LEFTUP, to);
    }
    drag = nullptr;
}

}  // namespace guitest
