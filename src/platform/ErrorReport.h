#pragma once
#include <functional>
#include <string>

#include "platform/Win.h"

// The application's error box: how a failure that ends a user action or a creation step
// is shown. Tests put a recorder here; returns the one before.
using ErrorReporter = std::function<void(const std::wstring& message)>;
ErrorReporter setErrorReporter(ErrorReporter reporter);
void reportError(const std::wstring& message);

// Runs the step; a failure is shown in the error box and ends only this step.
void runGuarded(const std::function<void()>& step);
// The handler wrapped so that it runs guarded, for callbacks that are not.
inline std::function<void()> guarded(std::function<void()> handler) {
    return [handler = std::move(handler)] { runGuarded(handler); };
}

// The window that owns the program's message boxes and shell requests.
HWND applicationWindow();
void setApplicationWindow(HWND window);
