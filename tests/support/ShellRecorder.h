#pragma once
#include <string>
#include <vector>

#include <shellapi.h>

#include "platform/shell/ShellRun.h"

// Records the shell requests made while it lives instead of starting anything, and
// answers each with the given result (and last error).
class ShellRecorder {
public:
    explicit ShellRecorder(INT_PTR result = 42, DWORD error = 0)
        : previous_(setShellRunner([this, result, error](const ShellRequest& r) {
              requests.push_back(r);
              SetLastError(error);
              return result;
          })) {}
    ~ShellRecorder() { setShellRunner(previous_); }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    std::vector<ShellRequest> requests;

private:
    ShellRunner previous_;
};

// How a program that splits its command line by the C runtime's rules sees the parameters.
inline std::vector<std::wstring> argumentsOf(const std::wstring& parameters) {
    int count = 0;
    wchar_t** args = CommandLineToArgvW((L"program.exe " + parameters).c_str(), &count);
    std::vector<std::wstring> result(args + 1, args + count);
    LocalFree(args);
    return result;
}
