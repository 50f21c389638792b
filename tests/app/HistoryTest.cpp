#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "core/Paths.h"
#include "core/TabHistory.h"
#include "platform/win/TextFile.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "support/GuiTest.h"
#include "support/ServicesFixture.h"

using namespace std::chrono_literals;

namespace {
using Lines = std::vector<std::wstring>;

// Main windows of one installation, in this process as the program's separate processes would
// have them: each window counts for itself.
class HistoryTest : public ServicesFixture {
protected:
    HistoryTest() {
        keepShownWindowsQuiet();
        settings().setCommon(L"Startup_LoadHistory", L"-1");
    }

    std::unique_ptr<MainWindow> openWindow(std::vector<std::wstring> arguments, int left = 0) {
        auto window = std::make_unique<MainWindow>(std::move(arguments));
        MoveWindow(window->handle(), left, 0, 900, 700, TRUE);
        window->show(SW_SHOWNORMAL);
        return window;
    }

    // As the close box does. The object goes as soon as its window has, as at the program's end,
    // whose loop stops right there: a timer pumped in between would find the window gone.
    void close(std::unique_ptr<MainWindow>& window) {
        SendMessageW(window->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_FALSE(IsWindow(window->handle()));
        window.reset();
        guitest::pumpQueue();  // the closed window's quit message
    }

    void writeHistory(const Lines& paths) { writeTextFile(historyFile(), historyFileText(paths)); }
    std::optional<std::wstring> history() { return readTextFile(historyFile()); }
    std::wstring historyFile() { return folder / L"config\\history.dat"; }
};

// What the user does in a window before it closes.
struct Use {
    std::wstring openAt;           // a tab opened at this folder
    bool closeFolderTabs = false;  // then every tab that names a folder closed
};

void pressCtrl(MainWindow& window, WPARAM key) {
    guitest::HeldKeys ctrl({VK_CONTROL});
    const MSG msg = guitest::keyMessage(window.tabs().activePane()->list().handle(), WM_KEYDOWN, key);
    EXPECT_TRUE(window.preTranslateMessage(msg)) << key;
}

// A blank tab, then Ctrl+W on every tab that names a folder.
void closeFolderTabs(MainWindow& window) {
    window.tabs().openTab(FolderTarget::blank());
    for (;;) {
        const Lines all = window.tabs().tabFolders();
        const Lines folders = keptTabPaths(all, window.desktopPath());
        if (folders.empty()) break;
        window.tabStrip().setActiveSheet(int(std::find(all.begin(), all.end(), folders.front()) - all.begin()));
        pressCtrl(window, 'W');
        ASSERT_EQ(window.tabs().tabFolders().size(), all.size() - 1);
    }
}

void use(MainWindow& window, const Use& how) {
    if (!how.openAt.empty()) window.tabs().openTab(FolderTarget::atPath(how.openAt));
    if (how.closeFolderTabs) closeFolderTabs(window);
}
}  // namespace

// The first window reopens the history and opens a tab more; a new window (the new-window
// command's NEW_WINDOW_ONLY) is used or not, and the two close in either order. A window
// writes the folders it has; one without any never wipes what was saved before it.
TEST_F(HistoryTest, TwoWindowsCloseInEitherOrder) {
    const std::wstring a = folder.makeFolder(L"甲 a"), b = folder.makeFolder(L"乙 b"), c = folder.makeFolder(L"丙 c"),
                       d = folder.makeFolder(L"丁 d");
    const Lines saved = {a, b}, first = {a, b, c}, second = {d};
    struct Case {
        const char* what;
        Use newWindow;
        bool newWindowClosesFirst;
        Lines afterEarlierClose, afterLastClose;
    } cases[] = {
        {"blank new window closed first", {}, true, saved, first},
        {"blank new window closed last", {}, false, first, first},
        {"new window with a folder closed first", {d}, true, second, first},
        {"new window with a folder closed last", {d}, false, first, second},
        {"new window whose folder tab was closed, closed first", {d, true}, true, saved, first},
        // The user emptied the last window open: the history the user made.
        {"new window whose folder tab was closed, closed last", {d, true}, false, first, {}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        writeHistory(saved);
        auto firstWindow = openWindow({});
        ASSERT_EQ(firstWindow->tabs().tabFolders(), saved);
        use(*firstWindow, {c});
        auto newWindow = openWindow({L"NEW_WINDOW_ONLY"}, 400);
        use(*newWindow, t.newWindow);
        guitest::pumpQueue();

        close(t.newWindowClosesFirst ? newWindow : firstWindow);
        EXPECT_EQ(history(), historyFileText(t.afterEarlierClose));
        close(t.newWindowClosesFirst ? firstWindow : newWindow);
        EXPECT_EQ(history(), historyFileText(t.afterLastClose));
    }
    EXPECT_TRUE(reportedErrors.empty()) << testing::PrintToString(reportedErrors);
}

// One window alone, and whether its close may leave a history without folders.
TEST_F(HistoryTest, ALoneWindowWipesOnlyWhatTheUserClosed) {
    const std::wstring a = folder.makeFolder(L"甲 a"), b = folder.makeFolder(L"乙 b"), c = folder.makeFolder(L"丙 c");
    const std::wstring unplugged = L"Q:\\照片";  // a drive not there today
    struct Case {
        const char* what;
        Lines before;
        std::vector<std::wstring> arguments;
        Use use;
        Lines after;
    } cases[] = {
        {"reopened, a tab more", {a, b}, {}, {c}, {a, b, c}},
        {"a folder argument replaces the history", {a, b}, {c}, {}, {c}},
        {"new window, blank", {a, b}, {L"NEW_WINDOW_ONLY"}, {}, {a, b}},
        {"new window, a folder opened", {a, b}, {L"NEW_WINDOW_ONLY"}, {c}, {c}},
        {"history of a drive not plugged in", {unplugged}, {}, {}, {unplugged}},
        {"every folder tab closed", {a, b}, {}, {L"", true}, {}},
        {"new window, its folder tab closed", {a, b}, {L"NEW_WINDOW_ONLY"}, {c, true}, {}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        writeHistory(t.before);
        auto window = openWindow(t.arguments);
        use(*window, t.use);
        guitest::pumpQueue();
        close(window);
        EXPECT_EQ(history(), historyFileText(t.after));
    }
    EXPECT_TRUE(reportedErrors.empty()) << testing::PrintToString(reportedErrors);
}

// The end of the user's session ends the program without a close: the tabs are saved all the
// same, by the same rule.
TEST_F(HistoryTest, TheEndOfTheSessionSavesAsACloseDoes) {
    const std::wstring a = folder.makeFolder(L"甲 a"), b = folder.makeFolder(L"乙 b");
    writeHistory({a});
    auto firstWindow = openWindow({});
    auto newWindow = openWindow({L"NEW_WINDOW_ONLY"}, 400);
    firstWindow->tabs().openTab(FolderTarget::atPath(b));
    for (MainWindow* window : {newWindow.get(), firstWindow.get()}) {
        SendMessageW(window->handle(), WM_QUERYENDSESSION, 0, 0);
        SendMessageW(window->handle(), WM_ENDSESSION, TRUE, 0);
    }
    EXPECT_EQ(history(), historyFileText({a, b}));
    EXPECT_TRUE(reportedErrors.empty()) << testing::PrintToString(reportedErrors);
}
