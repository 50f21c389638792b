#include "app/Program.h"

#include <memory>
#include <string>

#include "app/ServiceModules.h"
#include "app/TfrmMain.h"
#include "platform/ErrorReport.h"

namespace {
std::wstring ownPath() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path;
}
}  // namespace

int runProgram(int showCommand) {
    ServiceModules modules(ownPath());
    std::unique_ptr<TfrmMain> mainWindow;
    runGuarded([&] {
        mainWindow = std::make_unique<TfrmMain>();
        frmMain = mainWindow.get();
    });
    if (!mainWindow) return 1;
    mainWindow->show(showCommand);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    frmMain = nullptr;
    return int(msg.wParam);
}
