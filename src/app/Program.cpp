#include "app/Program.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/ServiceModules.h"
#include "app/TfrmDialogInfo.h"
#include "app/TfrmMain.h"
#include "platform/ErrorReport.h"

#include <shellapi.h>

namespace {
std::wstring ownPath() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path;
}
}  // namespace

int runProgram() {
    ServiceModules modules(ownPath());
    std::unique_ptr<TfrmMain> mainWindow;
    runGuarded([&] {
        mainWindow = std::make_unique<TfrmMain>();
        frmMain = mainWindow.get();
        int count = 0;
        if (LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
            mainWindow->commandLine.assign(arguments + std::min(count, 1), arguments + count);
            LocalFree(arguments);
        }
    });
    if (!mainWindow) return 1;
    std::unique_ptr<TfrmDialogInfo> dialog;
    runGuarded([&] {
        dialog = std::make_unique<TfrmDialogInfo>();
        frmDialogInfo = dialog.get();
    });
    mainWindow->show(SW_SHOWMAXIMIZED);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (mainWindow->previewMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    frmDialogInfo = nullptr;
    frmMain = nullptr;
    return int(msg.wParam);
}
