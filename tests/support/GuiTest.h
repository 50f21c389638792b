#pragma once
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/win/Win.h"

// Helpers for tests that drive real windows on the test display.
namespace guitest {

// Dispatches messages until done() is true or the time is up; returns done().
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Dispatches messages until the queue is empty, paint messages included: what is already
// asked for has happened, what the screen shows is drawn.
void pumpQueue();
// Dispatches messages for the given time: only for showing that something does not happen.
void pumpFor(std::chrono::milliseconds duration);

// A plain top-level window for tests that need a parent or a target; destroyed with the object.
class TestWindow {
public:
    explicit TestWindow(const std::wstring& title, int width = 400, int height = 300);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND handle() const { return hwnd_; }

private:
    HWND hwnd_;
};

// Modifier keys (VK_CONTROL, VK_SHIFT ...) held down while the object lives, as the
// thread's keyboard state tells the windows that read it.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

// Answers the shell's questions (modal boxes of class #32770 in this process) with the
// button while the object lives, from a timer that the box's own message loop runs.
class ShellQuestionAnswerer {
public:
    ShellQuestionAnswerer(HWND window, int button);
    ~ShellQuestionAnswerer();
    ShellQuestionAnswerer(const ShellQuestionAnswerer&) = delete;
    ShellQuestionAnswerer& operator=(const ShellQuestionAnswerer&) = delete;

    int asked() const { return int(answered_.size()); }

private:
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD);
    static BOOL CALLBACK answer(HWND box, LPARAM);

    HWND window_;
    int button_;
    std::vector<HWND> answered_;
};

// Runs the action once, as soon as the window is shown, from a thread timer that a modal
// loop (a dialog's own) runs too. One action waits at a time.
void whenShown(HWND window, std::function<void()> action);
// Runs the action once a pop-up menu shows, then closes the menu. One action waits at a time.
void whenMenuUp(std::function<void()> action);
// The same with the menu shown first, after the keys were given to its loop (Down, Right
// opens the first entry's sub-menu).
void whenMenuUp(std::function<void(HMENU menu)> action, std::vector<WPARAM> keys);
// A menu's entries: the captions, a check mark before a checked one, "-" for a separator.
std::vector<std::wstring> menuEntries(HMENU menu);

inline POINT centreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// A left click at a point of the window's client area, sent as the mouse's messages.
inline void clickAt(HWND window, POINT client) {
    const LPARAM at = MAKELPARAM(client.x, client.y);
    SendMessageW(window, WM_MOUSEMOVE, 0, at);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
}

// A key message as the message loop takes it from the queue, with the Alt flag of a
// WM_SYSKEYDOWN when asked.
MSG keyMessage(HWND target, UINT message, WPARAM key, bool alt = false);

// The window's text.
std::wstring windowText(HWND window);

// What the screen shows of the window, saved as a PNG under screenshots\ in the working
// folder (the build folder of the tests). Returns the file's full path.
std::wstring saveScreenshot(HWND window, const std::wstring& name);

// Counts the different colours in a PNG made by saveScreenshot: a window that shows
// something has more than one.
int distinctColours(const std::wstring& pngPath);

}  // namespace guitest
