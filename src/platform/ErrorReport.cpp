/*
 * Sends failure messages to one replaceable reporter, a message box by default, and runs steps so
 * that an AppError or a std::exception ends there.
 */
#include "platform/ErrorReport.h"

#include <utility>

#include "core/AppError.h"
#include "platform/TextFile.h"

namespace {
HWND appWindow = nullptr;

void showErrorBox(const std::wstring& message) {
    MessageBoxW(appWindow, message.c_str(), nullptr, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

ErrorReporter& currentReporter() {
    static ErrorReporter reporter = showErrorBox;
    return reporter;
}
}  // namespace

ErrorReporter setErrorReporter(ErrorReporter reporter) {
    // An empty function would throw when called, so it brings the box back.
    return std::exchange(currentReporter(), reporter ? std::move(reporter) : ErrorReporter(showErrorBox));
}

void reportError(const std::wstring& message) { currentReporter()(message); }

void runGuarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError& e) {
        reportError(e.message());
    } catch (const std::exception& e) {
        // Exceptions of other types pass on to the caller.
        reportError(fromGbk(e.what()));
    }
}

HWND applicationWindow() { return appWindow; }
void setApplicationWindow(HWND window) { appWindow = window; }
