/*
 * Builds the services, the main window and the message dialog in that order, then pumps messages
 * until WM_QUIT, whose wParam becomes the exit code. The services are declared first and so
 * destroyed last, after the dialog and the window. Without a main window the run ends with 1,
 * while a missing dialog does not stop it.
 */
#include "app/Program.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "platform/win/ErrorReport.h"

#include <shellapi.h>

namespace {
std::wstring ownPath() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path;
}

// The program's arguments, without its own name.
std::vector<std::wstring> arguments() {
    std::vector<std::wstring> list;
    int count = 0;
    if (LPWSTR* all = CommandLineToArgvW(GetCommandLineW(), &count)) {
        // The min keeps the start inside the array when count is 0.
        list.assign(all + std::min(count, 1), all + count);
        LocalFree(all);
    }
    return list;
}
}  // namespace

int runProgram() {
    AppServices services(ownPath());
    std::unique_ptr<MainWindow> mainWindow;
    runGuarded([&] { mainWindow = std::make_unique<MainWindow>(arguments()); });
    if (!mainWindow) return 1;
    std::unique_ptr<MessageDialog> dialog;
    runGuarded([&] { dialog = std::make_unique<MessageDialog>(); });
    mainWindow->show(SW_SHOWMAXIMIZED);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (mainWindow->preTranslateMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}
