#pragma once
#include <functional>
#include <string>

#include "platform/win/Win.h"

// One request to the shell to open or run something.
struct ShellRequest {
    HWND owner = nullptr;
    std::wstring verb, file, parameters, directory;
    int show = SW_SHOWNORMAL;
};

// Hands the request to ShellExecuteW and returns its result (above 32 is success).
INT_PTR shellRun(const ShellRequest& request);

// Carries out the verb on the file, shown, owned by the application window; throws the
// program's words for the refusal, naming the file.
void shellExecuteOrThrow(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters);

// Tests put a recorder here so that nothing is really started; returns the one before.
using ShellRunner = std::function<INT_PTR(const ShellRequest&)>;
ShellRunner setShellRunner(ShellRunner runner);
