#include "platform/win/ErrorReport.h"

#include <new>
#include <utility>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "core/Paths.h"
#include "platform/win/TextFile.h"

namespace {
HWND appWindow = nullptr;

void showErrorBox(const std::wstring& message) {
    // The program's own name over its box, not the system's English "Error".
    wchar_t caption[256] = L"";
    if (appWindow) GetWindowTextW(appWindow, caption, 256);
    MessageBoxW(appWindow, message.c_str(), caption[0] ? caption : nullptr, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

ErrorReporter& currentReporter() {
    static ErrorReporter reporter = showErrorBox;
    return reporter;
}

bool storeFailureTold = false;
bool closing = false;
std::wstring storeFailureWaiting;
UINT_PTR storeFailureTimer = 0;

void CALLBACK tellWaitingStoreFailure(HWND, UINT, UINT_PTR, DWORD) {
    KillTimer(nullptr, std::exchange(storeFailureTimer, 0));
    const std::wstring message = std::exchange(storeFailureWaiting, {});
    if (!closing && !message.empty()) reportError(message);
}
}  // namespace

ErrorReporter setErrorReporter(ErrorReporter reporter) {
    if (storeFailureTimer) KillTimer(nullptr, std::exchange(storeFailureTimer, 0));
    storeFailureWaiting.clear();
    storeFailureTold = false;
    closing = false;
    return std::exchange(currentReporter(), reporter ? std::move(reporter) : ErrorReporter(showErrorBox));
}

void reportError(const std::wstring& message) { currentReporter()(message); }

void reportStoreFailure(const FileError& failure) {
    if (closing || std::exchange(storeFailureTold, true)) return;
    storeFailureWaiting = cannotStoreText(getParentFolder(failure.path()), failure.systemText());
    storeFailureTimer = SetTimer(nullptr, 0, 0, tellWaitingStoreFailure);
}

void storeKept(const std::function<void()>& write) {
    try {
        write();
    } catch (const FileError& failure) {
        reportStoreFailure(failure);
    }
}

void beginClosing() { closing = true; }

void runGuarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError& e) {
        reportError(e.message());
    } catch (const std::bad_alloc&) {
        reportError(outOfResourcesText(L"std::bad_alloc"));
    } catch (const std::exception& e) {
        reportError(internalErrorText(fromGbk(e.what())));
    }
}

HWND applicationWindow() { return appWindow; }
void setApplicationWindow(HWND window) { appWindow = window; }
