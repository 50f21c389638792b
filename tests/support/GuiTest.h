#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/Win.h"

// Helpers for tests that drive real windows on the test display.
namespace guitest {

// Dispatches messages until done() is true or the time is up; returns done().
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Dispatches messages for the given time.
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

// The window's text.
std::wstring windowText(HWND window);

// What the screen shows of the window, saved as a PNG under screenshots\ in the working
// folder (the build folder of the tests). Returns the file's full path.
std::wstring saveScreenshot(HWND window, const std::wstring& name);

// Counts the different colours in a PNG made by saveScreenshot: a window that shows
// something has more than one.
int distinctColours(const std::wstring& pngPath);

}  // namespace guitest
