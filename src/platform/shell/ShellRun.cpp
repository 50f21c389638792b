#include "platform/shell/ShellRun.h"

#include <utility>

#include <shellapi.h>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "platform/win/ErrorReport.h"
#include "platform/win/SystemError.h"

namespace {
INT_PTR executeThroughShell(const ShellRequest& r) {
    auto orNull = [](const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); };
    return reinterpret_cast<INT_PTR>(ShellExecuteW(r.owner, orNull(r.verb), r.file.c_str(), orNull(r.parameters),
                                                   orNull(r.directory), r.show));
}

ShellRunner& currentRunner() {
    static ShellRunner runner = executeThroughShell;
    return runner;
}
}  // namespace

INT_PTR shellRun(const ShellRequest& request) { return currentRunner()(request); }

void shellExecuteOrThrow(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) {
    const INT_PTR result = shellRun({applicationWindow(), verb, file, parameters, L"", SW_SHOW});
    if (result > 32) return;
    const DWORD code = GetLastError();
    if (result == SE_ERR_NOASSOC || result == SE_ERR_ASSOCINCOMPLETE || code == ERROR_NO_ASSOCIATION)
        throw AppError(noProgramForText(file));
    throw AppError(cannotOpenText(file, systemMessage(code, file)));
}

ShellRunner setShellRunner(ShellRunner runner) {
    return std::exchange(currentRunner(), runner ? std::move(runner) : ShellRunner(executeThroughShell));
}
