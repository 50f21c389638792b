#pragma once
#include <functional>
#include <string>

#include "platform/win/Win.h"

class FileError;

// The application's error box: how a failure that ends a user action or a creation step
// is shown. Tests put a recorder here; returns the one before.
using ErrorReporter = std::function<void(const std::wstring& message)>;
ErrorReporter setErrorReporter(ErrorReporter reporter);
void reportError(const std::wstring& message);

// A failure to store what the program keeps for itself (settings, history, logs, caches) stops
// nothing, so one box a run says it all, naming the folder and the reason: it goes to the
// reporter once per reporter set (once a run for the program), from the message loop, so that
// no drag or start is held up by it, and not at all once closing has begun, where no box may
// hold the window. User-interface thread only.
void reportStoreFailure(const FileError& failure);
void beginClosing();
// Runs a write of what the program keeps for itself, reporting its failure as above.
void storeKept(const std::function<void()>& write);

// Runs the step; a failure is shown in the error box and ends only this step.
void runGuarded(const std::function<void()>& step);
// The handler wrapped so that it runs guarded, for callbacks that are not.
inline std::function<void()> guarded(std::function<void()> handler) {
    return [handler = std::move(handler)] { runGuarded(handler); };
}

// The window that owns the program's message boxes and shell requests.
HWND applicationWindow();
void setApplicationWindow(HWND window);
