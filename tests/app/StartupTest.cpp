#include <filesystem>

#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "platform/win/Handles.h"
#include "platform/win/Ole.h"
#include "platform/win/TextFile.h"
#include "support/GuiTest.h"
#include "support/HttpTestServer.h"
#include "support/ServicesFixture.h"

using namespace std::chrono_literals;

using StartupTest = ServicesFixture;

TEST_F(StartupTest, MainWindowShowsTheTitle) {
    // No greeting of a first run, and the web site is a local port where nothing listens.
    folder.writeFile(L"config\\system.ini", "[common]\r\nApplication_FirstRun=0\r\nWebSite=127.0.0.1:9\r\n");
    MainWindow window;
    window.show(SW_SHOWNORMAL);
    ASSERT_TRUE(guitest::pumpUntil([&] { return IsWindowVisible(window.handle()) != FALSE; }));
    guitest::pumpQueue();
    EXPECT_EQ(guitest::windowText(window.handle()), L"潮鹪资源管理器 - 127.0.0.1:9");
    const std::wstring shot = guitest::saveScreenshot(window.handle(), L"startup-main-window");
    EXPECT_GT(guitest::distinctColours(shot), 1) << "the window shows nothing";
    EXPECT_TRUE(reportedErrors.empty());
}

namespace {
// The built installation, beside the tests' build folder.
std::filesystem::path builtInstallation() { return std::filesystem::absolute(TIDEWREN_DIST_RELATIVE); }

// The built program and the frame picture every installation has copied into the folder.
bool installProgram(const TempFolder& install) {
    install.makeFolder(L"Skin");
    return CopyFileW((builtInstallation() / L"TidewrenExplorer.exe").c_str(), (install / L"TidewrenExplorer.exe").c_str(),
                     FALSE) &&
           CopyFileW((builtInstallation() / L"Skin" / L"filew3.bmp").c_str(), (install / L"Skin\\filew3.bmp").c_str(),
                     FALSE);
}

// A shown window of the class in the process, once there is one.
HWND shownWindowOf(DWORD processId, const wchar_t* className) {
    HWND found = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, className, nullptr); w && !found;
         w = FindWindowExW(nullptr, w, className, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == processId && IsWindowVisible(w)) found = w;
    }
    return found;
}
HWND mainWindowOf(DWORD processId) { return shownWindowOf(processId, L"TidewrenExplorerMain"); }
HWND messageDialogOf(DWORD processId) { return shownWindowOf(processId, L"TidewrenMessageDialog"); }

// The installed program started in its folder with these arguments; none when it cannot start.
KernelHandle startProgram(const TempFolder& install, const std::wstring& arguments, DWORD& processId) {
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + (install / L"TidewrenExplorer.exe") + L"\"" + arguments;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, install.path().c_str(),
                        &startup, &process))
        return KernelHandle();
    CloseHandle(process.hThread);
    processId = process.dwProcessId;
    return KernelHandle(process.hProcess);
}

// The text of the dialog's message: the static text beside its icon.
std::wstring messageOf(HWND dialog) {
    const HWND frame = FindWindowExW(dialog, nullptr, L"TidewrenGroupBox", nullptr);
    for (HWND s = FindWindowExW(frame, nullptr, L"STATIC", nullptr); s; s = FindWindowExW(frame, s, L"STATIC", nullptr))
        if ((GetWindowLongW(s, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return guitest::windowText(s);
    return L"";
}
}  // namespace

// The real program in an installation folder of its own: it removes the old log, takes the
// web site setting into its title, and ends when its window is closed.
TEST(Program, StartsAndCloses) {
    TempFolder install;
    ASSERT_TRUE(installProgram(install)) << testing::PrintToString(builtInstallation().wstring());
    install.writeFile(L"config\\system.ini", "[common]\r\nWebSite=127.0.0.1:8123\r\nApplication_FirstRun=0\r\n");
    install.writeFile(L"app.log", "old log\r\n");

    DWORD processId = 0;
    const KernelHandle processHandle = startProgram(install, L"", processId);
    ASSERT_TRUE(processHandle);

    HWND window = nullptr;
    ASSERT_TRUE(guitest::pumpUntil([&] { return (window = mainWindowOf(processId)) != nullptr; }, 30s));
    EXPECT_EQ(guitest::windowText(window), L"潮鹪资源管理器 - 127.0.0.1:8123");
    EXPECT_FALSE(install.exists(L"app.log"));

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(processHandle.get(), 30000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(processHandle.get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

// A frame picture that cannot be read does not stop the start: no error box, the main window
// shows, and closing it ends the program as ever.
TEST(Program, StartsWithoutAReadableFramePicture) {
    TempFolder install;
    ASSERT_TRUE(installProgram(install));
    install.writeFile(L"Skin\\filew3.bmp", "");
    install.writeFile(L"config\\system.ini", "[common]\r\nWebSite=127.0.0.1:9\r\nApplication_FirstRun=0\r\n");
    DWORD processId = 0;
    const KernelHandle processHandle = startProgram(install, L"", processId);
    ASSERT_TRUE(processHandle);
    const auto errorBox = [&] { return shownWindowOf(processId, L"#32770"); };
    HWND window = nullptr;
    guitest::pumpUntil([&] { return (window = mainWindowOf(processId)) != nullptr || errorBox(); }, 30s);
    guitest::pumpFor(500ms);  // an error box of the start, in another process, would be up by now
    const HWND box = errorBox();
    if (box || !window) {
        wchar_t text[512] = L"";
        if (box) GetDlgItemTextW(box, 0xFFFF, text, 512);
        TerminateProcess(processHandle.get(), 1);
        WaitForSingleObject(processHandle.get(), 30000);
        FAIL() << (window ? "" : "no main window; ") << "error box: " << testing::PrintToString(std::wstring(text));
    }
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
    ASSERT_TRUE(installProgram(install));
    const std::wstring a = install.makeFolder(L"甲 a"), b = install.makeFolder(L"乙 b");
    // No greeting of a first run, and the web site is a local port where nothing listens.
    install.writeFile(L"config\\system.ini", "[common]\r\nWebSite=127.0.0.1:9\r\nApplication_FirstRun=0\r\n");
    const std::string history = toGbk(a + L"\r\n" + b + L"\r\n");
    struct Case {
        std::wstring arguments;
        std::string after;
    } cases[] = {
        {L"", history},                          // the same tabs come back
        {L" \"" + b + L"\"", toGbk(b + L"\r\n")},  // a folder argument opens that folder only
        {L" NEW_WINDOW_ONLY", history},            // one blank tab: nothing to keep, nothing wiped
    };
    for (const auto& c : cases) {
        install.writeFile(L"config\\history.dat", history);
        DWORD processId = 0;
        const KernelHandle processHandle = startProgram(install, c.arguments, processId);
        ASSERT_TRUE(processHandle);
        HWND window = nullptr;
        ASSERT_TRUE(guitest::pumpUntil([&] { return (window = mainWindowOf(processId)) != nullptr; }, 30s));
        ASSERT_EQ(WaitForInputIdle(processHandle.get(), 30000), 0u) << "started";
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_EQ(WaitForSingleObject(processHandle.get(), 30000), WAIT_OBJECT_0);
        EXPECT_EQ(install.readFile(L"config\\history.dat"), c.after) << testing::PrintToString(c.arguments);
    }
}

// Two processes of one installation, as the new-window command starts the second: the new
// window's blank tab never wipes the history, whichever closes first, and the other window
// writes its own tabs.
TEST(Program, ANewWindowLeavesTheHistoryToTheOther) {
    TempFolder install;
    ASSERT_TRUE(installProgram(install));
    const std::wstring a = install.makeFolder(L"甲 a"), b = install.makeFolder(L"乙 b");
    install.writeFile(L"config\\system.ini", "[common]\r\nWebSite=127.0.0.1:9\r\nApplication_FirstRun=0\r\n");
    // A folder gone since: the tabs written back differ from the history read.
    const std::string history = toGbk(a + L"\r\n" + (install / L"gone") + L"\r\n" + b + L"\r\n");
    const std::string tabs = toGbk(a + L"\r\n" + b + L"\r\n");
    struct Case {
        const char* what;
        bool newWindowClosesFirst;
        std::string afterEarlierClose, afterLastClose;
    } cases[] = {
        {"new window closed first", true, history, tabs},
        {"new window closed last", false, tabs, tabs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        install.writeFile(L"config\\history.dat", history);
        struct Window {
            DWORD processId = 0;
            KernelHandle process;
            HWND window = nullptr;
        } first, second;
        for (auto [w, arguments] : {std::pair{&first, L""}, std::pair{&second, L" NEW_WINDOW_ONLY"}}) {
            w->process = startProgram(install, arguments, w->processId);
            ASSERT_TRUE(w->process);
            ASSERT_TRUE(guitest::pumpUntil([&] { return (w->window = mainWindowOf(w->processId)) != nullptr; }, 30s));
        }
        for (const Window* w : {&first, &second}) ASSERT_EQ(WaitForInputIdle(w->process.get(), 30000), 0u) << "started";
        Window& earlier = c.newWindowClosesFirst ? second : first;
        Window& later = c.newWindowClosesFirst ? first : second;
        for (auto [w, after] : {std::pair{&earlier, &c.afterEarlierClose}, std::pair{&later, &c.afterLastClose}}) {
            PostMessageW(w->window, WM_CLOSE, 0, 0);
            ASSERT_EQ(WaitForSingleObject(w->process.get(), 30000), WAIT_OBJECT_0);
            EXPECT_EQ(install.readFile(L"config\\history.dat"), *after);
        }
    }
}

// The real program against a web site that offers a newer version: it asks whether to
// download it, and closes cleanly once the question is answered.
TEST(Program, AsksAboutANewerVersionOnItsWebSite) {
    const OleApartment ole;  // for the screenshot's picture encoder
    HttpTestServer server;
    server.answer("/upgrade/version.php", {200, "1.5"});
    server.answer("/upgrade/info.php", {200, "a+b%0D"});
    TempFolder install;
    ASSERT_TRUE(installProgram(install));
    install.writeFile(L"config\\system.ini",
                      "[common]\r\nApplication_FirstRun=0\r\nWebSite=" + toGbk(server.host()) + "\r\n");

    DWORD processId = 0;
    const KernelHandle processHandle = startProgram(install, L"", processId);
    ASSERT_TRUE(processHandle);

    HWND dialog = nullptr;
    ASSERT_TRUE(guitest::pumpUntil([&] { return (dialog = messageDialogOf(processId)) != nullptr; }, 30s));
    ASSERT_EQ(WaitForInputIdle(processHandle.get(), 30000), 0u) << "the box drawn";
    EXPECT_EQ(messageOf(dialog), L"发现新版本1.5\ra b\r\r您现在要下载新版本吗？");
    guitest::saveScreenshot(dialog, L"program-update-offer");
    EXPECT_EQ(server.targets(), (std::vector<std::string>{"/upgrade/checkversionl.php", "/upgrade/checkversionu.php",
                                                          "/upgrade/version.php", "/upgrade/info.php"}));

    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    HWND window = nullptr;
    ASSERT_TRUE(guitest::pumpUntil([&] { return (window = mainWindowOf(processId)) != nullptr; }, 10s));
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(processHandle.get(), 30000), WAIT_OBJECT_0);
}

// A program folder whose files refuse every write: the user hears of it once, in one box over
// the shown window that names the folder in the program's words; moving on writes more and says
// nothing more, and closing ends the program without a box holding it.
TEST(Program, AFolderThatRefusesWritesIsToldOnceAndClosingWaitsOnNothing) {
    const OleApartment ole;  // for the screenshot
    TempFolder install;
    ASSERT_TRUE(installProgram(install));
    install.writeFile(L"config\\system.ini", "[common]\r\nWebSite=127.0.0.1:9\r\nApplication_FirstRun=0\r\n");
    install.writeFile(L"app.log", "");
    install.writeFile(L"config\\history.dat", toGbk(install.path() + L"\r\n"));
    for (const wchar_t* file : {L"config\\system.ini", L"app.log", L"config\\history.dat"})
        ASSERT_TRUE(SetFileAttributesW((install / file).c_str(), FILE_ATTRIBUTE_READONLY));
    struct Writable {
        const TempFolder& install;
        ~Writable() {
            for (const wchar_t* file : {L"config\\system.ini", L"app.log", L"config\\history.dat"})
                SetFileAttributesW((install / file).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    } writableAtEnd{install};

    DWORD processId = 0;
    const KernelHandle process = startProgram(install, L"", processId);
    ASSERT_TRUE(process);
    struct EndAtEnd {
        HANDLE process;
        ~EndAtEnd() {
            if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
            WaitForSingleObject(process, 30000);
        }
    } endAtEnd{process.get()};
    const auto errorBox = [&] { return shownWindowOf(processId, L"#32770"); };
    HWND window = nullptr;
    ASSERT_TRUE(guitest::pumpUntil([&] { return (window = mainWindowOf(processId)) != nullptr; }, 30s));
    ASSERT_TRUE(guitest::pumpUntil([&] { return errorBox() != nullptr; }, 10s));
    const HWND box = errorBox();
    wchar_t text[1024] = L"";
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    EXPECT_EQ(std::wstring(text).rfind(L"无法在文件夹“", 0), 0u) << testing::PrintToString(std::wstring(text));
    EXPECT_NE(std::wstring(text).find(install.path()), std::wstring::npos) << testing::PrintToString(std::wstring(text));
    EXPECT_EQ(guitest::windowText(box), guitest::windowText(window)) << "the program's name over its box";
    guitest::saveScreenshot(box, L"startup-store-failure");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return errorBox() == nullptr; }, 10s));

    // Sizing the window moves its splitters, which are stored: nothing more is said.
    for (int width : {900, 1100, 1000}) {
        SetWindowPos(window, nullptr, 0, 0, width, 700, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        guitest::pumpFor(300ms);  // a box of the other process would be up by now
    }
    EXPECT_EQ(errorBox(), nullptr);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.get(), 30000), WAIT_OBJECT_0) << "a box held the close";
    EXPECT_EQ(install.readFile(L"config\\history.dat"), toGbk(install.path() + L"\r\n")) << "left as it was";
}
