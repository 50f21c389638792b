/*
 * Small Windows helpers: failures travel from GetLastError through the system's text into a thrown
 * AppError.
 */
#include "services/comInc.h"

#include "core/AppError.h"
#include "platform/ErrorReport.h"
#include "platform/ShellRun.h"
#include "platform/SystemError.h"

std::wstring getLastErrorText() { return systemMessage(GetLastError()); }

void raiseLastError(const std::wstring& prefix) { throw AppError(prefix + L": " + getLastErrorText()); }

void shellExec(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) {
    // Success is a result above 32, so 32 itself raises. Nothing may run in between that could
    // change the last error.
    if (shellRun({applicationWindow(), verb, file, parameters, L"", SW_SHOW}) <= 32) raiseLastError(L"ShellExecute");
}

void sendCtrlV() {
    // Control goes down first and up last, so that V arrives as a shortcut.
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event('V', 0, 0, 0);
    keybd_event('V', 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
}
