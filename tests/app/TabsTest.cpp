#include <algorithm>
#include <map>
#include <random>
#include <regex>
#include <set>

#include <shlobj.h>

#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "core/PathSegments.h"
#include "core/Paths.h"
#include "files/FileUtil.h"
#include "imaging/SmallIcons.h"
#include "platform/win/Handles.h"
#include "platform/win/TextFile.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "support/GuiTest.h"
#include "support/ListProbes.h"
#include "support/ServicesFixture.h"
#include "support/ShellRecorder.h"

using namespace std::chrono_literals;

namespace {
class TabsTest : public ServicesFixture {
protected:
    TabsTest() { keepShownWindowsQuiet(); }
    ~TabsTest() override { stop(); }

    // The main window as the program shows it at a start, with these arguments.
    MainWindow& start(std::vector<std::wstring> arguments = {}) {
        stop();
        window = std::make_unique<MainWindow>(std::move(arguments));
        MoveWindow(window->handle(), 0, 0, 1280, 800, TRUE);
        window->show(SW_SHOWNORMAL);
        return *window;
    }
    void stop() { window.reset(); }

    PageControl& strip() { return window->tabStrip(); }
    TabManager& tabs() { return window->tabs(); }
    void openBlankTab() { tabs().openTab(FolderTarget::blank()); }
    void openTabAt(const std::wstring& path) { tabs().openTab(FolderTarget::atPath(path)); }
    void openTabAt(PCIDLIST_ABSOLUTE item) { tabs().openTab(FolderTarget::atItem(item)); }
    int sheetsTagged(SheetState tag) {
        int n = 0;
        for (int i = 0; i < strip().sheetCount(); ++i) n += strip().tag(i) == int(tag);
        return n;
    }
    std::vector<std::wstring> inUseNames() {
        std::vector<std::wstring> names;
        for (int i = 0; i < strip().sheetCount(); ++i)
            if (strip().tag(i) == int(SheetState::InUse)) names.push_back(strip().name(i));
        return names;
    }
    FolderPane& pane(int sheet) { return *tabs().paneOnSheet(sheet); }
    FolderPane& current() { return *tabs().activePane(); }
    bool hasPaneNamed(const std::wstring& name) {
        const auto panes = tabs().panes();
        return std::any_of(panes.begin(), panes.end(),
                           [&](const TabManager::Tab& tab) { return tab.pane && tab.pane->name() == name; });
    }
    bool spareWithin(std::chrono::milliseconds time) {
        return guitest::pumpUntil([&] { return sheetsTagged(SheetState::Spare) == 1; }, time);
    }
    // The pane shows the folder (its start folder comes on a timer tick).
    // The pane shows the folder with its items.
    bool shows(FolderPane& p, const std::wstring& path) {
        return guitest::pumpUntil(
            [&] { return withTrailingBackslash(p.list().path()) == withTrailingBackslash(path) && !p.list().listing(); },
            10s);
    }
    std::wstring desktop() { return window->desktopPath(); }
    // What the in-use tabs open or show, in strip order; "" for the Desktop.
    std::vector<std::wstring> tabPlaces() {
        std::vector<std::wstring> places = tabs().tabFolders();
        for (auto& place : places)
            if (withTrailingBackslash(place) == desktop()) place.clear();
        return places;
    }
    // A key pressed with the modifiers held, as the user presses it: posted to the active list
    // and taken through the program's message loop, which offers it to the main window first.
    void press(WPARAM key, std::initializer_list<int> held) {
        guitest::HeldKeys keys(held);
        PostMessageW(current().list().listView(), WM_KEYDOWN, key, 1);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (window->preTranslateMessage(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The in-use sheet whose tab is at the folder, or -1.
    int sheetAt(const std::wstring& path) {
        for (int i = 0; i < strip().sheetCount(); ++i)
            if (strip().tag(i) == int(SheetState::InUse) && tabs().paneOnSheet(i) &&
                tabs().paneOnSheet(i)->folderToRemember() == path)
                return i;
        return -1;
    }
    // Tabs opened at the folders, each shown; their captions by folder.
    std::map<std::wstring, std::wstring> openTabsAt(const std::vector<std::wstring>& paths) {
        std::map<std::wstring, std::wstring> captions;
        for (const std::wstring& path : paths) {
            openTabAt(path);
            EXPECT_TRUE(shows(current(), path)) << testing::PrintToString(path);
            captions[path] = strip().caption(strip().activeSheet());
        }
        return captions;
    }
    std::vector<std::wstring> closedPlaces() {
        std::vector<std::wstring> places;
        for (const ClosedTab& tab : tabs().closedTabs()) places.push_back(tab.place.path());
        return places;
    }
    int panesMade() {
        const auto panes = tabs().panes();
        return int(std::count_if(panes.begin(), panes.end(), [](const TabManager::Tab& tab) { return !!tab.pane; }));
    }

    std::unique_ptr<MainWindow> window;
};

void doubleClickAt(HWND control, POINT client) {
    POINT screen = client;
    ClientToScreen(control, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(client.x, client.y));
}

POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The folder the pane has still to open, "" when none.
std::wstring pendingPath(const FolderPane& p) { return p.startFolder() ? p.startFolder()->path() : std::wstring(); }

void clickAt(HWND window, POINT at) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// Escape, as the user closes a drop-down; the menus take the keys of the whole thread.
void closeMenu(const PopupMenu& menu, HWND anyWindow) {
    PostMessageW(anyWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    guitest::pumpUntil([&] { return !menu.isShown(); }, std::chrono::seconds(2));
}
}  // namespace

TEST_F(TabsTest, ASpareFollowsEachOpeningAndTheNextOpeningRevealsIt) {
    start();
    ASSERT_EQ(strip().sheetCount(), 1) << "the first tab is made directly";
    EXPECT_EQ(strip().tag(0), int(SheetState::InUse));
    guitest::pumpFor(500ms);  // half the spare's delay: none may be made yet
    EXPECT_EQ(sheetsTagged(SheetState::Spare), 0) << "not before the second is up";
    ASSERT_TRUE(spareWithin(3s));
    EXPECT_EQ(strip().sheetCount(), 2);
    const int spare = strip().tag(0) == int(SheetState::Spare) ? 0 : 1;
    EXPECT_FALSE(strip().tabVisible(spare));
    const std::wstring spareName = strip().name(spare);

    openBlankTab();
    EXPECT_EQ(strip().sheetCount(), 2) << "no new sheet: the spare is revealed";
    EXPECT_EQ(strip().name(1), spareName) << "moved to the end";
    EXPECT_EQ(strip().activeSheet(), 1);
    EXPECT_EQ(strip().tag(1), int(SheetState::InUse));
    EXPECT_TRUE(strip().tabVisible(1));
    EXPECT_EQ(strip().caption(1), strip().caption(0)) << "a blank tab is named after the Desktop it shows";
    EXPECT_EQ(&current(), &pane(1));
    ASSERT_TRUE(spareWithin(3s)) << "and a new spare a second later";
    EXPECT_EQ(strip().sheetCount(), 3);
}

TEST_F(TabsTest, OpeningsWithinASecondAreMadeDirectlyAndYieldOneSpare) {
    start();
    openBlankTab();  // no messages pumped since the first: its timer has not fired
    openBlankTab();
    EXPECT_EQ(strip().sheetCount(), 3);
    EXPECT_EQ(sheetsTagged(SheetState::InUse), 3);
    ASSERT_TRUE(spareWithin(3s));
    guitest::pumpFor(1100ms);  // longer than the spare's delay: a second spare would be made by now
    EXPECT_EQ(sheetsTagged(SheetState::Spare), 1) << "a burst yields one spare";
    EXPECT_EQ(tabs().panes().size(), 4u);
}

TEST_F(TabsTest, SheetAndPaneNamesAreUniqueAndFollowTheRule) {
    start();
    for (int i = 0; i < 5; ++i) openBlankTab();
    std::set<std::wstring> names;
    const std::wregex sheetName(L"F[0-9]{7,10}");
    for (int i = 0; i < strip().sheetCount(); ++i) {
        const std::wstring name = strip().name(i);
        EXPECT_TRUE(std::regex_match(name, sheetName)) << name;
        EXPECT_EQ(pane(i).name(), L"F" + name);
        EXPECT_EQ(GetParent(pane(i).handle()), strip().sheet(i));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), size_t(strip().sheetCount()));
}

TEST_F(TabsTest, TheLastTabCannotBeClosedAndDoubleClicksCloseOrOpen) {
    start();
    HWND control = strip().handle();
    // The close button of the only tab does nothing.
    const POINT close = centre(strip().closeButtonRect());
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.x, close.y));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(close.x, close.y));
    EXPECT_EQ(inUseNames().size(), 1u);

    // A double click on the only tab opens a second one instead of closing it.
    doubleClickAt(control, centre(strip().tabRect(strip().activeSheet())));
    ASSERT_EQ(inUseNames().size(), 2u);

    // With two, a double click on the active tab closes it, with its pane.
    const std::wstring closing = strip().name(strip().activeSheet());
    doubleClickAt(control, centre(strip().tabRect(strip().activeSheet())));
    EXPECT_EQ(inUseNames().size(), 1u);
    EXPECT_EQ(strip().indexOfName(closing), -1);
    EXPECT_FALSE(hasPaneNamed(L"F" + closing));

    // A double click on free strip space opens a tab: blank, or at the active tab's folder
    // when the user's switch says so, as F9 does.
    const RECT stripArea = strip().stripRect();
    const POINT freeSpace{stripArea.right - 80, (stripArea.top + stripArea.bottom) / 2};
    doubleClickAt(control, freeSpace);
    EXPECT_EQ(inUseNames().size(), 2u);
    EXPECT_EQ(tabPlaces().back(), L"");
    switches().set(OptionSwitches::Switch::NewTabAtCurrentFolder, true);
    const std::wstring here = folder.makeFolder(L"here");
    current().open(FolderTarget::atPath(here));
    doubleClickAt(control, freeSpace);
    EXPECT_EQ(tabPlaces().back(), here);
    switches().set(OptionSwitches::Switch::NewTabAtCurrentFolder, false);
    strip().setActiveSheet(strip().sheetCount() - 1);
    tabs().closeActiveTab();

    // The close button closes the active one now that there are two.
    const std::wstring active = strip().name(strip().activeSheet());
    const POINT close2 = centre(strip().closeButtonRect());
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close2.x, close2.y));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(close2.x, close2.y));
    EXPECT_EQ(inUseNames().size(), 1u);
    EXPECT_FALSE(hasPaneNamed(L"F" + active));

    // Tab images: the active one 117, the others 118.
    openBlankTab();
    strip().setActiveSheet(0);
    for (int i = 0; i < strip().sheetCount(); ++i)
        EXPECT_EQ(strip().imageIndex(i), i == 0 ? SmallIcons::activeTab : SmallIcons::otherTab);
}

TEST_F(TabsTest, APaneTakesItsFolderOnItsNextTickAndNamesItsTab) {
    const std::wstring music = folder.makeFolder(L"Music 音乐");
    start();
    openTabAt(music);
    FolderPane& p = current();
    EXPECT_EQ(strip().caption(strip().activeSheet()), L"Loading...");
    EXPECT_EQ(pendingPath(p), music);
    ASSERT_TRUE(shows(p, music));
    EXPECT_TRUE(pendingPath(p).empty());
    EXPECT_EQ(strip().caption(strip().activeSheet()), L"(C:) Music 音乐");

    // An id list too, whether or not a spare is ready.
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            ASSERT_TRUE(spareWithin(3s));
        }
        openTabAt(computer.get());
        FolderPane& q = current();
        ASSERT_TRUE(guitest::pumpUntil(
            [&] { return ILIsEqual(q.list().folder().idList().get(), computer.get()) != FALSE; }, 5s));
        EXPECT_EQ(strip().caption(strip().activeSheet()), fileutil::specialFolderDisplayName(CSIDL_DRIVES));
    }
}

TEST_F(TabsTest, HistoryKeepsTenFoldersAndStepsBackAndForth) {
    start();
    FolderPane& p = current();
    ASSERT_TRUE(shows(p, desktop()));
    std::vector<std::wstring> folders;
    for (int i = 0; i < 11; ++i) folders.push_back(folder.makeFolder(L"h" + std::to_wstring(i)));
    for (const auto& f : folders) p.open(FolderTarget::atPath(f));
    EXPECT_EQ(p.navigation().history().entries(), std::vector<std::wstring>(folders.begin() + 1, folders.end()))
        << "the last ten, oldest first";
    int shownSlots = 0;
    for (int k = 0; k < PaneHistory::slotCount; ++k) shownSlots += p.navigation().historyItem(k).visible;
    EXPECT_EQ(shownSlots, 10);
    EXPECT_EQ(p.navigation().historyItem(9).imageIndex, SmallIcons::currentHistoryEntry);
    EXPECT_EQ(p.navigation().historyItem(8).imageIndex, SmallIcons::historyEntry);

    p.goForward();  // forward at the newest: nothing
    EXPECT_EQ(p.list().path(), folders[10]);
    for (int i = 9; i >= 1; --i) {
        p.goBack();
        EXPECT_EQ(p.list().path(), folders[size_t(i)]);
    }
    p.goBack();  // back at the oldest: nothing
    EXPECT_EQ(p.list().path(), folders[1]);
    EXPECT_EQ(p.navigation().history().entries().size(), 10u);

    // Alt+digit opens a used slot; keys reach the pane through the window's preview.
    MSG alt3 = guitest::keyMessage(p.list().listView(), WM_SYSKEYDOWN, '3', true);
    EXPECT_TRUE(window->preTranslateMessage(alt3));
    EXPECT_EQ(p.list().path(), folders[4]);
}

TEST_F(TabsTest, GoingBackThenSomewhereNewAppendsAfterTheNewest) {
    start();
    FolderPane& p = current();
    ASSERT_TRUE(shows(p, desktop()));
    const std::wstring a = folder.makeFolder(L"A"), b = folder.makeFolder(L"A\\B"), c = folder.makeFolder(L"C"),
                       d = folder.makeFolder(L"D");
    for (const auto& f : {a, b, c}) p.open(FolderTarget::atPath(f));
    MSG back = guitest::keyMessage(p.list().listView(), WM_KEYDOWN, 'B');
    {
        const guitest::HeldKeys control({VK_CONTROL});
        window->preTranslateMessage(back);  // Ctrl+B
    }
    p.goBack();
    EXPECT_EQ(p.list().path(), a);
    p.open(FolderTarget::atPath(d));
    waitListed(p.list());
    const auto& entries = p.navigation().history().entries();
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(std::vector<std::wstring>(entries.end() - 4, entries.end()), (std::vector<std::wstring>{a, b, c, d}));
    p.goBack();
    EXPECT_EQ(p.list().path(), c);

    // The navigation keys and mouse buttons of Windows Explorer do the same.
    HWND list = p.list().listView();
    MSG altLeft = guitest::keyMessage(list, WM_SYSKEYDOWN, VK_LEFT, true);
    MSG altRight = guitest::keyMessage(list, WM_SYSKEYDOWN, VK_RIGHT, true);
    EXPECT_TRUE(window->preTranslateMessage(altLeft));
    EXPECT_EQ(p.list().path(), b);
    EXPECT_TRUE(window->preTranslateMessage(altRight));
    EXPECT_EQ(p.list().path(), c);
    MSG mouseBack{list, WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), 0};
    MSG mouseForward{list, WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), 0};
    EXPECT_TRUE(window->preTranslateMessage(mouseBack));
    EXPECT_EQ(p.list().path(), b);
    EXPECT_TRUE(window->preTranslateMessage(mouseForward));
    EXPECT_EQ(p.list().path(), c);
    MSG altUp = guitest::keyMessage(list, WM_SYSKEYDOWN, VK_UP, true);
    EXPECT_TRUE(window->preTranslateMessage(altUp));
    EXPECT_EQ(p.list().path() + L"\\", folder.path());
    MSG altD = guitest::keyMessage(list, WM_SYSKEYDOWN, 'D', true);
    EXPECT_TRUE(window->preTranslateMessage(altD));
    EXPECT_TRUE(IsWindowVisible(p.pathBar().pathEdit()));
    SendMessageW(p.pathBar().pathEdit(), WM_KEYDOWN, VK_ESCAPE, 0);
    guitest::pumpUntil([&] { return !IsWindowVisible(p.pathBar().pathEdit()); }, 2s);
    p.open(FolderTarget::atPath(c));
    waitListed(p.list());

    // A revisit through a path segment adds nothing.
    p.open(FolderTarget::atPath(b));
    waitListed(p.list());
    const std::size_t before = p.navigation().history().entries().size();
    int segmentA = -1;
    for (int i = 0; i < PathBar::maxPathSegments; ++i)
        if (p.pathBar().segmentTarget(i) == withTrailingBackslash(a)) segmentA = i;
    ASSERT_GE(segmentA, 0);
    const RECT r = p.pathBar().segmentRect(segmentA);
    clickAt(p.pathBar().barHandle(), {r.left + 4, (r.top + r.bottom) / 2});  // on the caption, not the arrow
    EXPECT_EQ(p.list().path(), a);
    EXPECT_EQ(p.navigation().history().entries().size(), before);
}

TEST_F(TabsTest, PathBarOfADriveRootAndOfADeepPath) {
    start();
    FolderPane& p = current();
    ASSERT_TRUE(shows(p, desktop()));
    p.open(FolderTarget::atPath(L"C:\\"));
    waitListed(p.list());
    const PathBar& bar = p.pathBar();
    EXPECT_EQ(bar.rootButton().caption, fileutil::specialFolderDisplayName(CSIDL_DRIVES));
    EXPECT_EQ(bar.rootNode(), p.folderTree().computerNode());
    EXPECT_TRUE(bar.segment(0).visible);
    EXPECT_EQ(bar.segment(0).caption, L"C:\\");
    EXPECT_EQ(bar.segmentTarget(0), L"C:\\");
    EXPECT_FALSE(bar.segment(1).visible);
    EXPECT_EQ(bar.pathFolders(), std::vector<std::wstring>{L"C:"});

    // Its drop-down lists the sub-folders of C:\.
    const RECT r = bar.segmentRect(0);
    SendMessageW(bar.barHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right - 3, (r.top + r.bottom) / 2));
    ASSERT_TRUE(bar.segmentMenu(0).isShown());
    std::vector<std::wstring> listed;
    for (int i = 0; i < bar.segmentMenu(0).itemCount(); ++i) listed.push_back(bar.segmentMenu(0).item(i).hint);
    EXPECT_EQ(listed, fileutil::subFolders(L"C:\\"));
    closeMenu(bar.segmentMenu(0), bar.barHandle());

    // A deep path with a long part: cut at 30 bytes, the link keeps the whole path.
    const std::wstring longPart = L"非常长的文件夹名称用于测试路径栏的截断效果";  // 21 characters, 42 bytes
    const std::wstring deep = folder.makeFolder(L"一\\" + longPart + L"\\三");
    p.open(FolderTarget::atPath(deep));
    waitListed(p.list());
    int longSegment = -1;
    for (int i = 0; i < PathBar::maxPathSegments; ++i)
        if (bar.segment(i).visible && bar.segmentTarget(i) == folder / (L"一\\" + longPart + L"\\")) longSegment = i;
    ASSERT_GE(longSegment, 0);
    EXPECT_EQ(bar.segment(longSegment).caption, longPart.substr(0, 15) + L"...\\");
    EXPECT_EQ(bar.segment(longSegment).hint, folder / (L"一\\" + longPart + L"\\"));
    const int last = longSegment + 1;
    EXPECT_EQ(bar.segmentTarget(last), withTrailingBackslash(deep));

    folder.makeFolder(L"一\\" + longPart + L"\\三\\子目录 한");
    const RECT lastRect = bar.segmentRect(last);
    SendMessageW(bar.barHandle(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(lastRect.right - 3, (lastRect.top + lastRect.bottom) / 2));
    ASSERT_TRUE(bar.segmentMenu(last).isShown());
    EXPECT_EQ(bar.segmentMenu(last).item(0).caption, L"子目录 한");
    guitest::pumpQueue();
    guitest::saveScreenshot(GetDesktopWindow(), L"pane-deep-path-dropdown");
    closeMenu(bar.segmentMenu(last), bar.barHandle());
}

// A place that is not there is named in the program's message box, over the window; the pane
// stays and the box keeps the typed text. Nothing typed closes the box; a file opens its folder.
TEST_F(TabsTest, EditModeNamesAMissingPlaceAndComesBack) {
    start();
    MessageDialog dialog;
    const std::wstring here = folder.makeFolder(L"here");
    openTabAt(here);
    FolderPane& q = current();
    ASSERT_TRUE(shows(q, here));
    q.beginPathEdit();
    ASSERT_TRUE(IsWindowVisible(q.pathBar().pathEdit()));
    EXPECT_EQ(guitest::windowText(q.pathBar().pathEdit()), here);
    EXPECT_FALSE(q.pathBar().segment(0).visible);

    const std::wstring missing = L"Q:\\no such\\place";
    std::wstring shownText;
    guitest::whenShown(dialog.handle(), [&] {
        shownText = guitest::windowText(dialog.messageLabel());
        guitest::saveScreenshot(GetDesktopWindow(), L"pane-missing-typed-path");
        SendMessageW(dialog.dismissButton(), BM_CLICK, 0, 0);
    });
    SetWindowTextW(q.pathBar().pathEdit(), (L"\"" + missing + L"\"").c_str());
    SendMessageW(q.pathBar().pathEdit(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(shownText, L"找不到“Q:\\no such\\place”，请检查路径是否正确。");
    guitest::pumpQueue();
    EXPECT_EQ(q.list().path(), here);
    EXPECT_TRUE(IsWindowVisible(q.pathBar().pathEdit())) << "the typing goes on";
    EXPECT_EQ(guitest::windowText(q.pathBar().pathEdit()), L"\"" + missing + L"\"");
    EXPECT_EQ(GetFocus(), q.pathBar().pathEdit());

    // Nothing typed: the path bar is back.
    SetWindowTextW(q.pathBar().pathEdit(), L"");
    SendMessageW(q.pathBar().pathEdit(), WM_KEYDOWN, VK_RETURN, 0);
    guitest::pumpUntil([&] { return !IsWindowVisible(q.pathBar().pathEdit()); }, 2s);
    EXPECT_EQ(q.list().path(), here);
    EXPECT_FALSE(IsWindowVisible(q.pathBar().pathEdit()));
    int lastSegment = 0;
    while (lastSegment + 1 < PathBar::maxPathSegments && !q.pathBar().segmentTarget(lastSegment + 1).empty())
        ++lastSegment;
    EXPECT_EQ(q.pathBar().segmentTarget(lastSegment), withTrailingBackslash(here));
    EXPECT_TRUE(q.pathBar().segment(lastSegment).visible) << "the path bar is back";

    // A file opens its folder with the file selected; a folder opens.
    folder.writeFile(L"here\\file.txt", "f");
    const std::wstring there = folder.makeFolder(L"there");
    q.open(FolderTarget::atPath(there));
    q.beginPathEdit();
    SetWindowTextW(q.pathBar().pathEdit(), (here + L"\\file.txt").c_str());
    SendMessageW(q.pathBar().pathEdit(), WM_KEYDOWN, VK_RETURN, 0);
    waitListed(q.list());
    EXPECT_EQ(q.list().path(), here);
    ASSERT_EQ(q.list().selectedCount(), 1);
    EXPECT_EQ(q.list().displayName(q.list().selectedIndex()), L"file.txt");
    q.beginPathEdit();
    SetWindowTextW(q.pathBar().pathEdit(), there.c_str());
    SendMessageW(q.pathBar().pathEdit(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(q.list().path(), there);
}

// A folder that will not be read is named in the program's message box over the window, and
// the pane shows it empty behind.
TEST_F(TabsTest, AFolderThatWillNotBeReadIsNamedOverTheWindow) {
    start();
    MessageDialog dialog;
    const std::wstring held = folder.makeFolder(L"held 占用");
    folder.writeFile(L"held 占用\\inside.txt", "i");
    // Under Wine as the owner no access list refuses a listing; a handle that shares nothing does.
    const FileHandle holder(
        CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(holder);
    std::wstring shownText;
    guitest::whenShown(dialog.handle(), [&] {
        shownText = guitest::windowText(dialog.messageLabel());
        guitest::saveScreenshot(GetDesktopWindow(), L"pane-folder-not-read");
        SendMessageW(dialog.dismissButton(), BM_CLICK, 0, 0);
    });
    openTabAt(held);
    FolderPane& p = current();
    ASSERT_TRUE(shows(p, held));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !shownText.empty(); }, 5s));
    EXPECT_EQ(shownText, L"无法读取“" + held + L"”：没有访问权限，或它正被其他程序占用。");
    EXPECT_EQ(p.list().count(), 0);
}

// A name the list cannot take is explained in the program's message box over the window; once
// it is answered, the name is open again with the typed text, ready for another try.
TEST_F(TabsTest, ARefusedRenameIsExplainedAndTheNameStaysOpenForAnotherTry) {
    start();
    MessageDialog dialog;
    const std::wstring docs = folder.makeFolder(L"docs");
    folder.writeFile(L"docs\\报告.txt", "a");
    folder.writeFile(L"docs\\taken.txt", "b");
    openTabAt(docs);
    FolderPane& p = current();
    ASSERT_TRUE(shows(p, docs));
    const HWND lv = p.list().listView();
    const auto renameTo = [&](const std::wstring& typed) {
        const int row = rowOf(p.list(), L"报告.txt");
        ListView_SetItemState(lv, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SendMessageW(lv, WM_KEYDOWN, VK_F2, 0);
        const HWND editor = ListView_GetEditControl(lv);
        ASSERT_NE(editor, nullptr);
        SetWindowTextW(editor, typed.c_str());
        SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
    };
    const struct {
        const wchar_t* typed;
        const wchar_t* message;
        const wchar_t* screenshot;
    } cases[] = {
        {L"报告 <终稿>.txt", L"文件名不能包含下列任何字符: \\ / : * ? \" < > |", L"rename-refused-characters"},
        {L"TAKEN.txt", L"此位置已有名为“TAKEN.txt”的文件或文件夹，请换一个名称。", L"rename-refused-taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        std::wstring shownText;
        guitest::whenShown(dialog.handle(), [&] {
            shownText = guitest::windowText(dialog.messageLabel());
            for (HWND shown : {window->handle(), dialog.handle()})
                RedrawWindow(shown, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            guitest::saveScreenshot(GetDesktopWindow(), c.screenshot);
            SendMessageW(dialog.dismissButton(), BM_CLICK, 0, 0);
        });
        renameTo(c.typed);
        ASSERT_TRUE(guitest::pumpUntil([&] { return ListView_GetEditControl(lv) != nullptr; }, 5s));
        EXPECT_EQ(shownText, c.message);
        EXPECT_EQ(guitest::windowText(ListView_GetEditControl(lv)), c.typed);
        EXPECT_EQ(GetFocus(), ListView_GetEditControl(lv)) << "typing goes on in the name";
        SendMessageW(ListView_GetEditControl(lv), WM_KEYDOWN, VK_ESCAPE, 0);
    }
    renameTo(L"报告 终稿.txt");
    EXPECT_TRUE(guitest::pumpUntil([&] { return folder.exists(L"docs\\报告 终稿.txt"); }, 5s));
    EXPECT_TRUE(folder.exists(L"docs\\taken.txt"));
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(TabsTest, NewTabsFromHereAndANewWindow) {
    start();
    const std::wstring docs = folder.makeFolder(L"docs");
    folder.writeFile(L"docs\\a.txt", "a");
    openTabAt(docs);
    FolderPane& p = current();
    ASSERT_TRUE(shows(p, docs));
    const int tabsBefore = int(inUseNames().size());

    // F9 with the "new tab at the current folder" switch: the selected file's folder.
    switches().set(OptionSwitches::Switch::NewTabAtCurrentFolder, true);
    ListView_SetItemState(p.list().listView(), 0, LVIS_SELECTED, LVIS_SELECTED);
    MSG f9 = guitest::keyMessage(p.list().listView(), WM_KEYDOWN, VK_F9);
    EXPECT_TRUE(window->preTranslateMessage(f9));
    EXPECT_EQ(int(inUseNames().size()), tabsBefore + 1);
    EXPECT_TRUE(shows(current(), docs));
    // Without it, a blank tab.
    switches().set(OptionSwitches::Switch::NewTabAtCurrentFolder, false);
    MSG f9again = guitest::keyMessage(current().list().listView(), WM_KEYDOWN, VK_F9);
    window->preTranslateMessage(f9again);
    EXPECT_EQ(pendingPath(current()), L"");
    EXPECT_EQ(int(inUseNames().size()), tabsBefore + 2);

    ShellRecorder shell;
    MSG f10 = guitest::keyMessage(current().list().listView(), WM_SYSKEYDOWN, VK_F10);
    EXPECT_TRUE(window->preTranslateMessage(f10));
    ASSERT_EQ(shell.requests.size(), 1u);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_EQ(shell.requests[0].file, self);
    EXPECT_EQ(shell.requests[0].parameters, L"NEW_WINDOW_ONLY");
}

TEST_F(TabsTest, StatusPanelSwitchIsStoredAsMinusOneOrZero) {
    start();
    FolderPane& p = current();
    EXPECT_TRUE(p.statusPanelShown());
    p.toggleStatusPanel();
    EXPECT_FALSE(p.statusPanelShown());
    EXPECT_EQ(settings().common(L"List_StatusBar_Visible"), L"0");
    EXPECT_EQ(p.panelSwitches().statusPanelToggle().imageIndex, SmallIcons::showStatusPanel);
    p.toggleStatusPanel();
    EXPECT_EQ(settings().common(L"List_StatusBar_Visible"), L"-1");
    EXPECT_TRUE(p.statusPanelShown());

    // The easy filter bar's own buttons.
    p.hideEasyFilterBar();
    EXPECT_FALSE(p.easyFilterBarShown());
    EXPECT_TRUE(p.panelSwitches().showEasyFilterButton().visible);
    EXPECT_EQ(settings().common(L"File_List_Quick_Filter"), L"0");
    p.showEasyFilterBar();
    EXPECT_TRUE(p.easyFilterBarShown());
    EXPECT_EQ(settings().common(L"File_List_Quick_Filter"), L"-1");

    // Every opening applies the stored options to the opened pane.
    settings().setCommon(L"List_StatusBar_Visible", L"0");
    settings().setCommon(L"File_List_Quick_Filter", L"0");
    openBlankTab();
    EXPECT_FALSE(current().statusPanelShown());
    EXPECT_FALSE(current().easyFilterBarShown());

    // The splitter position is shared through the settings once the tree is ready.
    current().treeListSplitter().setPosition(333);
    EXPECT_EQ(settings().common(L"Startup_SPMain_Position"), L"333");
}

TEST_F(TabsTest, TabHistoryRoundTripsAndLeavesOutTheDesktopAndVirtualFolders) {
    const std::wstring music = folder.makeFolder(L"Music");
    const std::wstring korean = folder.makeFolder(L"음악 😀");  // not in GBK
    start();
    openTabAt(L"C:\\");
    openTabAt(music);
    openTabAt(korean);
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    openTabAt(computer.get());
    ASSERT_TRUE(shows(pane(2), music));
    ASSERT_TRUE(shows(pane(3), korean));
    window->saveTabHistory();
    const auto text = readTextFile(folder / L"config\\history.dat");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, L"C:\\\r\n" + music + L"\r\n" + korean + L"\r\n");

    start();
    EXPECT_EQ(tabPlaces(), (std::vector<std::wstring>{L"C:\\", music, korean}));
    EXPECT_EQ(strip().activeSheet(), 2) << "the last line's tab is active";
    EXPECT_TRUE(shows(current(), korean)) << "the same folder, though GBK cannot hold its name";
}

TEST_F(TabsTest, StartupTabsFollowTheCommandLineAndTheHistory) {
    const std::wstring a = folder.makeFolder(L"a"), b = folder.makeFolder(L"b");
    folder.writeFile(L"file.txt", "f");
    const std::wstring historyFile = folder / L"config\\history.dat";
    struct Case {
        std::vector<std::wstring> arguments;
        std::vector<std::wstring> history;
        bool loadHistory;
        std::vector<std::wstring> pending;  // of the in-use tabs, "" for a blank one
    } cases[] = {
        {{}, {}, true, {L""}},
        {{}, {a, b}, true, {a, b}},
        {{L"NEW_WINDOW_ONLY"}, {a}, true, {L""}},
        {{L"new_window_only"}, {a}, true, {L""}},
        {{a}, {b}, true, {a}},
        {{folder / L"file.txt"}, {b}, true, {L""}},
        {{folder / L"nowhere"}, {b}, true, {L""}},
        {{a, b}, {}, true, {a}},
        {{a}, {b}, false, {L""}},  // switched off: neither is looked at
    };
    for (const auto& c : cases) {
        std::wstring text;
        for (const auto& line : c.history) text += line + L"\r\n";
        writeTextFile(historyFile, text);
        settings().setCommon(L"Startup_LoadHistory", c.loadHistory ? L"-1" : L"0");
        start(c.arguments);
        EXPECT_EQ(tabPlaces(), c.pending) << testing::PrintToString(c.arguments) << testing::PrintToString(text);
    }
    settings().setCommon(L"Startup_LoadHistory", L"-1");
    // An unreadable history (here a folder in its place) is none: one blank tab.
    DeleteFileW(historyFile.c_str());
    ASSERT_TRUE(CreateDirectoryW(historyFile.c_str(), nullptr));
    start();
    EXPECT_EQ(inUseNames().size(), 1u);
    RemoveDirectoryW(historyFile.c_str());
    // A missing file.
    start();
    EXPECT_EQ(inUseNames().size(), 1u);
    // Lines that name no existing folder by its full path open nothing.
    writeTextFile(historyFile, L"\r\n   \r\n" + a + L"\r\n" + folder / L"gone" + L"\r\nb\r\n\\b\r\n" + b + L"\r\n");
    start();
    EXPECT_EQ(tabPlaces(), (std::vector<std::wstring>{a, b}));
    writeTextFile(historyFile, L"\r\n" + folder / L"gone" + L"\r\n");
    start();
    EXPECT_EQ(tabPlaces(), std::vector<std::wstring>{L""}) << "none left: the one blank tab";
    // Random bytes: the one blank tab, at once.
    std::string noise(8192, '\0');
    std::mt19937 random(7);
    for (char& byte : noise) byte = char(random());
    {
        FileHandle file(CreateFileW(historyFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.get(), noise.data(), DWORD(noise.size()), &written, nullptr));
    }
    start();
    EXPECT_EQ(tabPlaces(), std::vector<std::wstring>{L""});
}

// A folder whose path the shell will not take (260 characters or more under Wine) opens from
// the command line and from the saved tabs, lists its items, names its tab and is saved again.
TEST_F(TabsTest, AFolderPastTheShellsPathLengthOpensAtTheStart) {
    const std::wstring part = L"长路径 " + std::wstring(50, L'y');
    std::wstring relative = part;
    while (folder.path().size() + relative.size() < 260) relative += L"\\" + part;
    const std::wstring deep = folder.makeFolder(relative);
    folder.makeFolder(relative + L"\\子 sub");
    folder.writeFile(relative + L"\\notes.txt", "n");
    writeTextFile(folder / L"config\\history.dat", deep + L"\r\n");
    for (const auto& arguments : {std::vector<std::wstring>{deep}, std::vector<std::wstring>{}}) {
        start(arguments);
        FolderPane& p = current();
        ASSERT_TRUE(shows(p, deep)) << testing::PrintToString(arguments);
        EXPECT_EQ(p.list().count(), 2);
        EXPECT_EQ(strip().caption(strip().activeSheet()), tabCaption(part, deep));
        EXPECT_EQ(tabPlaces(), std::vector<std::wstring>{deep});
    }
}

// A history over 1 MB is no history of the program's: it is set aside as history.dat.bad and
// the start opens one blank tab; up to 1 MB it is read.
TEST_F(TabsTest, AHistoryOverOneMegabyteIsSetAside) {
    constexpr std::size_t limit = 1 << 20;
    const std::wstring a = folder.makeFolder(L"a");
    for (const std::size_t size : {limit, limit + 1}) {
        std::string bytes = toGbk(a) + "\r\n";
        bytes += std::string(size - bytes.size(), '\n');  // blank lines open nothing
        folder.writeFile(L"config\\history.dat", bytes);
        start();
        const bool setAside = size > limit;
        EXPECT_EQ(tabPlaces(), std::vector<std::wstring>{setAside ? L"" : a}) << size;
        EXPECT_EQ(folder.exists(L"config\\history.dat"), !setAside) << size;
        if (setAside) {
            EXPECT_EQ(folder.readFile(L"config\\history.dat.bad"), bytes);
        }
    }
}

TEST_F(TabsTest, SavedTabsGetCaptionsAtOnceAndTheirPanesWhenShownOrIdle) {
    std::vector<std::wstring> saved;
    std::wstring text;
    for (const wchar_t* name : {L"一", L"two", L"三 3", L"four", L"five", L"六"}) {
        saved.push_back(folder.makeFolder(name));
        text += saved.back() + L"\r\n";
    }
    folder.writeFile(L"六\\a.txt", "a");
    writeTextFile(folder / L"config\\history.dat", text);
    start();
    ASSERT_EQ(tabPlaces(), saved);
    EXPECT_EQ(panesMade(), 1) << "only the active tab's pane before the first paint";
    EXPECT_EQ(strip().activeSheet(), 5);
    EXPECT_EQ(strip().caption(0), L"(C:) 一");
    EXPECT_EQ(strip().caption(2), L"(C:) 三 3");
    ASSERT_TRUE(shows(current(), saved[5]));
    EXPECT_EQ(current().list().count(), 1);
    guitest::saveScreenshot(window->handle(), L"tabs-saved-at-start");

    // Closed before the others were ever shown: nothing is lost, the strip's order kept.
    window->saveTabHistory();
    EXPECT_EQ(readTextFile(folder / L"config\\history.dat"), text);

    // Shown: made on the spot, at its folder, with its caption.
    strip().setActiveSheet(1);
    ASSERT_NE(tabs().paneOnSheet(1), nullptr);
    EXPECT_EQ(tabs().activePane(), tabs().paneOnSheet(1));
    ASSERT_TRUE(shows(current(), saved[1]));
    EXPECT_EQ(strip().caption(1), L"(C:) two");

    // The rest while the user does nothing; with the spare, one pane more than tabs.
    EXPECT_TRUE(guitest::pumpUntil([&] { return panesMade() == 7; }, 20s));
    for (int sheet = 0; sheet < 6; ++sheet) EXPECT_TRUE(shows(pane(sheet), saved[size_t(sheet)])) << sheet;
    EXPECT_EQ(tabPlaces(), saved);
}

TEST_F(TabsTest, TabKeysMiddleClickAndDraggingAsInWindows) {
    const std::wstring a = folder.makeFolder(L"a"), b = folder.makeFolder(L"b"), c = folder.makeFolder(L"c");
    writeTextFile(folder / L"config\\history.dat", a + L"\r\n" + b + L"\r\n" + c + L"\r\n");
    start();
    auto key = [&](WPARAM k, std::initializer_list<int> held) {
        guitest::HeldKeys keys(held);
        const MSG msg = guitest::keyMessage(current().list().handle(), WM_KEYDOWN, k);
        EXPECT_TRUE(window->preTranslateMessage(msg)) << k;
    };
    key(VK_TAB, {VK_CONTROL});
    EXPECT_EQ(strip().activeSheet(), 0) << "Ctrl+Tab goes round";
    key(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(strip().activeSheet(), 2);
    key(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(strip().activeSheet(), 1);
    ASSERT_TRUE(shows(current(), b));

    // Dragging the active tab to the end of the strip; the history follows the strip.
    HWND control = strip().handle();
    const POINT from = centre(strip().tabRect(1)), to = centre(strip().tabRect(2));
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y + 1));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y + 1));
    EXPECT_EQ(tabPlaces(), (std::vector<std::wstring>{a, c, b}));
    EXPECT_EQ(strip().activeSheet(), 2) << "the dragged tab stays the active one";
    // A click without a move reorders nothing.
    const POINT first = centre(strip().tabRect(0));
    clickAt(control, first);
    EXPECT_EQ(tabPlaces(), (std::vector<std::wstring>{a, c, b}));
    EXPECT_EQ(strip().activeSheet(), 0);

    // A middle click closes the tab under it, active or not.
    const POINT middle = centre(strip().tabRect(1));
    SendMessageW(control, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(middle.x, middle.y));
    SendMessageW(control, WM_MBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
    EXPECT_EQ(tabPlaces(), (std::vector<std::wstring>{a, b}));

    // Ctrl+W closes the active tab, but never the last one; Ctrl+T opens one.
    key('W', {VK_CONTROL});
    EXPECT_EQ(tabPlaces(), (std::vector<std::wstring>{b}));
    key('W', {VK_CONTROL});
    EXPECT_EQ(tabPlaces(), (std::vector<std::wstring>{b}));
    key('T', {VK_CONTROL});
    EXPECT_EQ(tabPlaces(), (std::vector<std::wstring>{b, L""}));
    EXPECT_EQ(strip().activeSheet(), strip().sheetCount() - 1);
    // Without Ctrl these are the list's.
    const MSG plainT = guitest::keyMessage(current().list().handle(), WM_KEYDOWN, 'T');
    EXPECT_FALSE(window->preTranslateMessage(plainT));
}

// Tabs closed each way the user closes them come back with Ctrl+Shift+T, newest first, each at
// its folder under its caption, until none is left; then the key does nothing, not even sort the
// list by type as it once did. Ctrl+T still opens a new tab.
TEST_F(TabsTest, CtrlShiftTReopensTheClosedTabsNewestFirst) {
    const std::wstring a = folder.makeFolder(L"工作 a"), b = folder.makeFolder(L"b"), c = folder.makeFolder(L"c");
    start();
    press('T', {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(tabPlaces(), (std::vector<std::wstring>{L""})) << "nothing closed yet";
    EXPECT_EQ(current().views().sortMenu().item(1).imageIndex, -1) << "not sorted by type";

    auto captions = openTabsAt({a, b, c});
    press('W', {VK_CONTROL});  // c, the active one
    const POINT middle = centre(strip().tabRect(sheetAt(b)));
    SendMessageW(strip().handle(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(middle.x, middle.y));
    SendMessageW(strip().handle(), WM_MBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
    strip().setActiveSheet(sheetAt(a));
    const POINT close = centre(strip().closeButtonRect());
    SendMessageW(strip().handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.x, close.y));
    SendMessageW(strip().handle(), WM_LBUTTONUP, 0, MAKELPARAM(close.x, close.y));
    ASSERT_EQ(tabPlaces(), (std::vector<std::wstring>{L""}));
    EXPECT_EQ(closedPlaces(), (std::vector<std::wstring>{a, b, c}));

    std::vector<std::wstring> places{L""};
    for (const std::wstring& path : {a, b, c}) {
        press('T', {VK_CONTROL, VK_SHIFT});
        ASSERT_TRUE(shows(current(), path)) << testing::PrintToString(path);
        places.push_back(path);
        EXPECT_EQ(tabPlaces(), places);
        EXPECT_EQ(strip().caption(strip().activeSheet()), captions[path]);
    }
    EXPECT_TRUE(tabs().closedTabs().empty());
    press('T', {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(tabPlaces(), places) << "none left to reopen";
    EXPECT_EQ(current().views().sortMenu().item(1).imageIndex, -1);

    press('T', {VK_CONTROL});
    places.push_back(L"");
    EXPECT_EQ(tabPlaces(), places);
}

// Only the last twenty closed tabs are kept, the oldest dropping off; the spare is never one.
TEST_F(TabsTest, TheNewestTwentyClosedTabsAreKept) {
    start();
    std::vector<std::wstring> paths;
    for (int i = 0; i < 22; ++i) {
        paths.push_back(folder.makeFolder(L"f" + std::to_wstring(i)));
        openTabAt(paths.back());
    }
    ASSERT_TRUE(spareWithin(3s));
    for (const std::wstring& path : paths) {
        ASSERT_GE(sheetAt(path), 0) << testing::PrintToString(path);
        tabs().closeTabOnSheet(sheetAt(path));  // as a middle click on its tab
    }
    ASSERT_EQ(tabPlaces(), (std::vector<std::wstring>{L""}));
    EXPECT_EQ(sheetsTagged(SheetState::Spare), 1);
    const std::vector<std::wstring> newest(paths.rbegin(), paths.rbegin() + 20);
    EXPECT_EQ(closedPlaces(), newest) << "f1 and f0 dropped off";

    press('T', {VK_CONTROL, VK_SHIFT});
    ASSERT_TRUE(shows(current(), paths.back()));
    EXPECT_EQ(tabs().closedTabs().size(), 19u);
}

// The new-tab button's drop-down lists the closed tabs under their heading, the most recent
// first, as they are each time it opens; a click on one reopens it and takes it off the list.
TEST_F(TabsTest, TheNewTabMenuListsTheClosedTabsAndReopensOne) {
    const std::wstring a = folder.makeFolder(L"工作 a"), b = folder.makeFolder(L"照片"), c = folder.makeFolder(L"c");
    start();
    auto captions = openTabsAt({a, b, c});
    auto openMenu = [&]() -> const PopupMenu& {
        const FolderPane& pane = current();
        const PopupMenu& menu = pane.navigation().newTabMenu();
        const ToolBar& bar = pane.controls().viewsBar();
        for (int i = 0; i < bar.itemCount(); ++i)
            if (bar.item(i).subMenu == &menu) {
                const RECT r = bar.itemRect(i);
                guitest::clickAt(bar.handle(), {r.right - 4, (r.top + r.bottom) / 2});  // its arrow
            }
        EXPECT_TRUE(menu.isShown());
        return menu;
    };
    auto entries = [](const PopupMenu& menu) {
        std::vector<std::wstring> all;
        for (int i = 0; i < menu.itemCount(); ++i) {
            const BarItem& item = menu.item(i);
            all.push_back(item.kind == BarItem::Kind::Separator ? L"-" : item.caption);
        }
        return all;
    };
    const std::wstring here = L"从当前位置创建新标签页", newWindow = L"新建窗口", heading = L"最近关闭的标签页";

    const PopupMenu* menu = &openMenu();
    EXPECT_EQ(entries(*menu), (std::vector<std::wstring>{here, newWindow})) << "nothing closed";
    closeMenu(*menu, window->handle());

    for (const std::wstring& path : {c, b, a}) tabs().closeTabOnSheet(sheetAt(path));
    menu = &openMenu();
    EXPECT_EQ(entries(*menu), (std::vector<std::wstring>{here, newWindow, L"-", heading, captions[a], captions[b], captions[c]}));
    EXPECT_EQ(menu->item(3).kind, BarItem::Kind::Label);
    EXPECT_EQ(menu->item(5).hint, b) << "the full path";
    guitest::pumpQueue();
    guitest::saveScreenshot(window->handle(), L"new-tab-menu-closed-tabs");

    guitest::clickAt(menu->handle(), guitest::centreOf(menu->itemRect(5)));
    EXPECT_FALSE(menu->isShown());
    ASSERT_TRUE(shows(current(), b));
    EXPECT_EQ(tabPlaces(), (std::vector<std::wstring>{L"", b}));
    EXPECT_EQ(closedPlaces(), (std::vector<std::wstring>{a, c}));

    menu = &openMenu();
    EXPECT_EQ(entries(*menu), (std::vector<std::wstring>{here, newWindow, L"-", heading, captions[a], captions[c]}));
    closeMenu(*menu, window->handle());
}

TEST_F(TabsTest, ScreenshotOfSeveralTabs) {
    const std::wstring deep = folder.makeFolder(L"工作\\项目 Alpha\\文档");
    start();
    openTabAt(L"C:\\windows");
    openTabAt(deep);
    ASSERT_TRUE(shows(current(), deep));
    guitest::pumpQueue();
    guitest::saveScreenshot(window->handle(), L"tabs-several");

    // What the screen shows of each tab: something drawn on the strip's background, and the
    // active tab's fill (its most common colour) unlike the others'.
    HDC screen = GetDC(nullptr);
    const auto pixelsOf = [&](RECT r) {
        MapWindowPoints(strip().handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(screen, x, y));
        return pixels;
    };
    const auto fillOf = [](const std::vector<COLORREF>& pixels) {
        std::map<COLORREF, int> counts;
        for (COLORREF c : pixels) ++counts[c];
        return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    };
    const RECT stripArea = strip().stripRect();
    RECT lastTab{};
    std::vector<int> shown;
    for (int i = 0; i < strip().sheetCount(); ++i)
        if (strip().tabVisible(i)) {
            shown.push_back(i);
            lastTab = strip().tabRect(i);
        }
    ASSERT_EQ(shown.size(), 3u) << "three tabs, the spare hidden";
    EXPECT_EQ(strip().activeSheet(), shown.back());
    EXPECT_TRUE(strip().caption(shown.back()).ends_with(L" 文档")) << "the caption names the folder after its drive";
    const COLORREF background = fillOf(pixelsOf({lastTab.right + 4, stripArea.top, lastTab.right + 40, stripArea.bottom}));
    std::vector<COLORREF> fills;
    for (int i : shown) {
        const auto pixels = pixelsOf(strip().tabRect(i));
        ASSERT_FALSE(pixels.empty()) << i;
        EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [&](COLORREF c) { return c != background; }), int(pixels.size()) / 4)
            << "tab " << i;
        fills.push_back(fillOf(pixels));
    }
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(fills[0], fills[1]) << "the inactive tabs look alike";
    EXPECT_NE(fills[2], fills[0]) << "the active tab stands out";
}

// Enter in a pane's search box opens a tab of its own, named after the text, whose list
// streams the finds below the pane's folder; the pane it came from stays where it was.
TEST_F(TabsTest, TheSearchBoxOpensASearchTab) {
    const std::wstring work = folder.makeFolder(L"work");
    folder.writeFile(L"work\\deep\\er\\readme.txt", "x");
    start();
    openTabsAt({work});
    FolderPane& from = current();
    const HWND box = from.controls().searchBox();
    SetFocus(box);
    SetWindowTextW(box, L"readme");
    SendMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_NE(&current(), &from);
    ASSERT_TRUE(guitest::pumpUntil([&] { return current().list().isSearch() && !current().list().searching(); }));
    EXPECT_EQ(strip().caption(strip().activeSheet()), L"搜索: readme");
    ASSERT_EQ(current().list().count(), 1);
    EXPECT_EQ(current().list().itemPath(0), work + L"\\deep\\er\\readme.txt");
    EXPECT_EQ(from.list().path(), work);
    EXPECT_FALSE(from.list().isSearch());

    // Closed and brought back, it searches again.
    press('W', {VK_CONTROL});
    ASSERT_EQ(&current(), &from);
    press('T', {VK_CONTROL, VK_SHIFT});
    ASSERT_NE(&current(), &from);
    ASSERT_TRUE(guitest::pumpUntil([&] { return current().list().isSearch() && !current().list().searching(); }));
    EXPECT_EQ(strip().caption(strip().activeSheet()), L"搜索: readme");
    EXPECT_EQ(current().list().count(), 1);
}
