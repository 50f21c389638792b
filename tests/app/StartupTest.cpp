#include <filesystem>

#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "platform/Handles.h"
#include "platform/TextFile.h"
#include "support/GuiTest.h"
#include "support/ServicesFixture.h"

using namespace std::chrono_literals;

using StartupTest = ServicesFixture;

TEST_F(StartupTest, MainWindowShowsTheTitle) {
    MainWindow window;
    window.show(SW_SHOWNORMAL);
    ASSERT_TRUE(guitest::pumpUntil([&] { return IsWindowVisible(window.handle()) != FALSE; }));
    guitest::pumpFor(300ms);
    EXPECT_EQ(guitest::windowText(window.handle()), L"潮鹪资源管理器 - tidewren.example");
    const std::wstring shot = guitest::saveScreenshot(window.handle(), L"startup-main-window");
    EXPECT_GT(guitest::distinctColours(shot), 1) << "the window shows nothing";
    EXPECT_TRUE(reportedErrors.empty());
}

namespace {
// The built program, beside the tests' build folder.
std::wstring builtProgram() {
    return (std::filesystem::absolute(TIDEWREN_DIST_RELATIVE) / L"TidewrenExplorer.exe").wstring();
}

// The main window of the process, once it has one.
HWND mainWindowOf(DWORD processId) {
    HWND found = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"TidewrenExplorerMain", nullptr); w && !found;
         w = FindWindowExW(nullptr, w, L"TidewrenExplorerMain", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == processId && IsWindowVisible(w)) found = w;
    }
    return found;
}
}  // namespace

// The real program in an installation folder of its own: it removes the old log, takes the
// web site setting into its title, and ends when its window is closed.
TEST(Program, StartsAndCloses) {
    TempFolder install;
    ASSERT_TRUE(CopyFileW(builtProgram().c_str(), (install / L"TidewrenExplorer.exe").c_str(), FALSE))
        << testing::PrintToString(builtProgram());
    install.writeFile(L"config\\system.ini", "[common]\r\nWebSite=127.0.0.1:8123\r\n");
    install.writeFile(L"app.log", "old log\r\n");

    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + (install / L"TidewrenExplorer.exe") + L"\"";
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, install.path().c_str(),
                               &startup, &process));
    KernelHandle processHandle(process.hProcess);
    CloseHandle(process.hThread);

    HWND window = nullptr;
    ASSERT_TRUE(guitest::pumpUntil([&] { return (window = mainWindowOf(process.dwProcessId)) != nullptr; }, 30s));
    EXPECT_EQ(guitest::windowText(window), L"潮鹪资源管理器 - 127.0.0.1:8123");
    EXPECT_FALSE(install.exists(L"app.log"));

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(processHandle.get(), 30000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(processHandle.get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

// The real program reopens the tabs of its history, or what its command line says, and
// writes the tabs' folders back when its window is closed.
TEST(Program, ReopensItsTabsAndWritesThemBackAtClose) {
    TempFolder install;
    ASSERT_TRUE(CopyFileW(builtProgram().c_str(), (install / L"TidewrenExplorer.exe").c_str(), FALSE));
    const std::wstring a = install.makeFolder(L"甲 a"), b = install.makeFolder(L"乙 b");
    const std::string history = toGbk(a + L"\r\n" + b + L"\r\n");
    struct Case {
        std::wstring arguments;
        std::string after;
    } cases[] = {
        {L"", history},                          // the same tabs come back
        {L" \"" + b + L"\"", toGbk(b + L"\r\n")},  // a folder argument opens that folder only
        {L" NEW_WINDOW_ONLY", ""},                 // one blank tab: the Desktop, left out
    };
    for (const auto& c : cases) {
        install.writeFile(L"config\\history.dat", history);
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION process{};
        std::wstring commandLine = L"\"" + (install / L"TidewrenExplorer.exe") + L"\"" + c.arguments;
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   install.path().c_str(), &startup, &process));
        KernelHandle processHandle(process.hProcess);
        CloseHandle(process.hThread);
        HWND window = nullptr;
        ASSERT_TRUE(guitest::pumpUntil([&] { return (window = mainWindowOf(process.dwProcessId)) != nullptr; }, 30s));
        guitest::pumpFor(1500ms);
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_EQ(WaitForSingleObject(processHandle.get(), 30000), WAIT_OBJECT_0);
        EXPECT_EQ(install.readFile(L"config\\history.dat"), c.after) << testing::PrintToString(c.arguments);
    }
}
