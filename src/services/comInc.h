#pragma once
#include <string>

// Asks the shell to carry out the verb on the file, shown, owned by the application
// window; raises "ShellExecute: <system text>" when the shell refuses.
void shellExec(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters);

// The system's text for the calling thread's last error.
std::wstring getLastErrorText();
[[noreturn]] void raiseLastError(const std::wstring& prefix);

// Ctrl+V as if typed, for the window that has the focus.
void sendCtrlV();
