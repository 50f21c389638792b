#include <algorithm>
#include <regex>
#include <set>

#include <shlobj.h>

#include <gtest/gtest.h>

#include "app/TFrameFileList.h"
#include "app/TfrmMain.h"
#include "app/dmMain.h"
#include "core/Paths.h"
#include "files/dmFileUtil.h"
#include "imaging/dmImgMain.h"
#include "platform/TextFile.h"
#include "services/dmConfig.h"
#include "support/GuiTest.h"
#include "support/ServicesFixture.h"
#include "support/ShellRecorder.h"

using namespace std::chrono_literals;

namespace {
class TabsTest : public ServicesFixture {
protected:
    ~TabsTest() override { stop(); }

    // The main window as the program shows it at a start, with these arguments.
    TfrmMain& start(std::vector<std::wstring> arguments = {}) {
        stop();
        window = std::make_unique<TfrmMain>();
        frmMain = window.get();
        window->commandLine = std::move(arguments);
        MoveWindow(window->handle(), 0, 0, 1280, 800, TRUE);
        window->show(SW_SHOWNORMAL);
        return *window;
    }
    void stop() {
        frmMain = nullptr;
        window.reset();
    }

    PageControl& strip() { return *window->mainPage; }
    int sheetsTagged(int tag) {
        int n = 0;
        for (int i = 0; i < strip().pageCount(); ++i) n += strip().tag(i) == tag;
        return n;
    }
    std::vector<std::wstring> inUseNames() {
        std::vector<std::wstring> names;
        for (int i = 0; i < strip().pageCount(); ++i)
            if (strip().tag(i) == sheetInUse) names.push_back(strip().name(i));
        return names;
    }
    TFrameFileList& pane(int sheet) { return *dmMain->paneOfSheet(strip().name(sheet)); }
    TFrameFileList& current() { return *dmMain->currentPane(); }
    bool spareWithin(std::chrono::milliseconds time) {
        return guitest::pumpUntil([&] { return sheetsTagged(sheetSpare) == 1; }, time);
    }
    // The pane shows the folder (its start folder comes on a timer tick).
    bool shows(TFrameFileList& p, const std::wstring& path) {
        return guitest::pumpUntil([&] { return withTrailingBackslash(p.ShellListView->path()) == withTrailingBackslash(path); },
                                  5s);
    }
    std::wstring desktop() { return withTrailingBackslash(window->desktopPath); }

    std::unique_ptr<TfrmMain> window;
};

void doubleClickAt(HWND control, POINT client) {
    POINT screen = client;
    ClientToScreen(control, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(client.x, client.y));
}

POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

MSG keyMessage(HWND target, UINT message, WPARAM key, bool alt = false) {
    MSG msg{};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = key;
    msg.lParam = alt ? (1 << 29) : 0;
    return msg;
}
}  // namespace

TEST_F(TabsTest, ASpareFollowsEachOpeningAndTheNextOpeningRevealsIt) {
    start();
    ASSERT_EQ(strip().pageCount(), 1) << "the first tab is made directly";
    EXPECT_EQ(strip().tag(0), sheetInUse);
    guitest::pumpFor(500ms);
    EXPECT_EQ(sheetsTagged(sheetSpare), 0) << "not before the second is up";
    ASSERT_TRUE(spareWithin(3s));
    EXPECT_EQ(strip().pageCount(), 2);
    const int spare = strip().tag(0) == sheetSpare ? 0 : 1;
    EXPECT_FALSE(strip().tabVisible(spare));
    const std::wstring spareName = strip().name(spare);

    window->openBlankTab();
    EXPECT_EQ(strip().pageCount(), 2) << "no new sheet: the spare is revealed";
    EXPECT_EQ(strip().name(1), spareName) << "moved to the end";
    EXPECT_EQ(strip().activePage(), 1);
    EXPECT_EQ(strip().tag(1), sheetInUse);
    EXPECT_TRUE(strip().tabVisible(1));
    EXPECT_EQ(strip().caption(1), strip().caption(0)) << "a blank tab is named after the Desktop it shows";
    EXPECT_EQ(&current(), &pane(1));
    ASSERT_TRUE(spareWithin(3s)) << "and a new spare a second later";
    EXPECT_EQ(strip().pageCount(), 3);
}

TEST_F(TabsTest, OpeningsWithinASecondAreMadeDirectlyAndYieldOneSpare) {
    start();
    window->openBlankTab();  // no messages pumped since the first: its timer has not fired
    window->openBlankTab();
    EXPECT_EQ(strip().pageCount(), 3);
    EXPECT_EQ(sheetsTagged(sheetInUse), 3);
    guitest::pumpFor(2500ms);
    EXPECT_EQ(sheetsTagged(sheetSpare), 1) << "a burst yields one spare";
    EXPECT_EQ(dmMain->paneRegistry().size(), 4u);
}

TEST_F(TabsTest, SheetAndPaneNamesAreUniqueAndFollowTheRule) {
    start();
    for (int i = 0; i < 5; ++i) window->openBlankTab();
    std::set<std::wstring> names;
    const std::wregex sheetName(L"F[0-9]{7,10}");
    for (int i = 0; i < strip().pageCount(); ++i) {
        const std::wstring name = strip().name(i);
        EXPECT_TRUE(std::regex_match(name, sheetName)) << name;
        EXPECT_EQ(pane(i).name(), L"F" + name);
        EXPECT_EQ(GetParent(pane(i).handle()), strip().page(i));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), size_t(strip().pageCount()));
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
    doubleClickAt(control, centre(strip().tabRect(strip().activePage())));
    ASSERT_EQ(inUseNames().size(), 2u);

    // With two, a double click on the active tab closes it, with its pane.
    const std::wstring closing = strip().name(strip().activePage());
    doubleClickAt(control, centre(strip().tabRect(strip().activePage())));
    EXPECT_EQ(inUseNames().size(), 1u);
    EXPECT_EQ(strip().indexOfName(closing), -1);
    EXPECT_EQ(dmMain->paneOfSheet(closing), nullptr);

    // A double click on free strip space opens a tab.
    RECT stripArea = strip().stripRect();
    doubleClickAt(control, {stripArea.right - 80, (stripArea.top + stripArea.bottom) / 2});
    EXPECT_EQ(inUseNames().size(), 2u);

    // The close button closes the active one now that there are two.
    const std::wstring active = strip().name(strip().activePage());
    const POINT close2 = centre(strip().closeButtonRect());
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close2.x, close2.y));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(close2.x, close2.y));
    EXPECT_EQ(inUseNames().size(), 1u);
    EXPECT_EQ(dmMain->paneOfSheet(active), nullptr);

    // Tab images: the active one 117, the others 118.
    window->openBlankTab();
    strip().setActivePage(0);
    for (int i = 0; i < strip().pageCount(); ++i)
        EXPECT_EQ(strip().imageIndex(i), i == 0 ? TdmImg_Main::activeTab : TdmImg_Main::otherTab);
}

TEST_F(TabsTest, APaneTakesItsFolderOnItsNextTickAndNamesItsTab) {
    const std::wstring music = folder.makeFolder(L"Music 音乐");
    start();
    window->openTabAtPath(music);
    TFrameFileList& p = current();
    EXPECT_EQ(strip().caption(strip().activePage()), L"Loading...");
    EXPECT_EQ(p.pendingPath, music);
    ASSERT_TRUE(shows(p, music));
    EXPECT_TRUE(p.pendingPath.empty());
    EXPECT_EQ(strip().caption(strip().activePage()), L"(C:) Music 音乐");

    // An id list too, whether or not a spare is ready.
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    for (int round = 0; round < 2; ++round) {
        if (round == 1) ASSERT_TRUE(spareWithin(3s));
        window->openTabAtIdList(computer.get());
        TFrameFileList& q = current();
        ASSERT_TRUE(guitest::pumpUntil(
            [&] { return ILIsEqual(q.ShellListView->folder().idList().get(), computer.get()) != FALSE; }, 5s));
        EXPECT_EQ(strip().caption(strip().activePage()), dmFileUtil->getSpecialFolderDisplayName(CSIDL_DRIVES));
    }
}

TEST_F(TabsTest, HistoryKeepsTenFoldersAndStepsBackAndForth) {
    start();
    TFrameFileList& p = current();
    ASSERT_TRUE(shows(p, desktop()));
    std::vector<std::wstring> folders;
    for (int i = 0; i < 11; ++i) folders.push_back(folder.makeFolder(L"h" + std::to_wstring(i)));
    for (const auto& f : folders) p.openPath(f);
    EXPECT_EQ(p.history.entries(), std::vector<std::wstring>(folders.begin() + 1, folders.end()))
        << "the last ten, oldest first";
    int shownSlots = 0;
    for (const BarButton& slot : p.historyButtons) shownSlots += slot->visible;
    EXPECT_EQ(shownSlots, 10);
    EXPECT_EQ(p.historyButtons[9]->imageIndex, TdmImg_Main::currentHistoryEntry);
    EXPECT_EQ(p.historyButtons[8]->imageIndex, TdmImg_Main::historyEntry);

    p.btnNextClick();  // forward at the newest: nothing
    EXPECT_EQ(p.ShellListView->path(), folders[10]);
    for (int i = 9; i >= 1; --i) {
        p.btnPrvClick();
        EXPECT_EQ(p.ShellListView->path(), folders[size_t(i)]);
    }
    p.btnPrvClick();  // back at the oldest: nothing
    EXPECT_EQ(p.ShellListView->path(), folders[1]);
    EXPECT_EQ(p.history.entries().size(), 10u);

    // Alt+digit opens a used slot; keys reach the pane through the window's preview.
    MSG alt3 = keyMessage(p.ShellListView->listView(), WM_SYSKEYDOWN, '3', true);
    EXPECT_TRUE(window->previewMessage(alt3));
    EXPECT_EQ(p.ShellListView->path(), folders[4]);
}

TEST_F(TabsTest, GoingBackThenSomewhereNewAppendsAfterTheNewest) {
    start();
    TFrameFileList& p = current();
    ASSERT_TRUE(shows(p, desktop()));
    const std::wstring a = folder.makeFolder(L"A"), b = folder.makeFolder(L"A\\B"), c = folder.makeFolder(L"C"),
                       d = folder.makeFolder(L"D");
    for (const auto& f : {a, b, c}) p.openPath(f);
    MSG back = keyMessage(p.ShellListView->listView(), WM_KEYDOWN, 'B');
    {
        const guitest::HeldKeys control({VK_CONTROL});
        window->previewMessage(back);  // Ctrl+B
    }
    p.btnPrvClick();
    EXPECT_EQ(p.ShellListView->path(), a);
    p.openPath(d);
    const auto& entries = p.history.entries();
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(std::vector<std::wstring>(entries.end() - 4, entries.end()), (std::vector<std::wstring>{a, b, c, d}));
    p.btnPrvClick();
    EXPECT_EQ(p.ShellListView->path(), c);

    // The navigation keys and mouse buttons of Windows Explorer do the same.
    HWND list = p.ShellListView->listView();
    MSG altLeft = keyMessage(list, WM_SYSKEYDOWN, VK_LEFT, true), altRight = keyMessage(list, WM_SYSKEYDOWN, VK_RIGHT, true);
    EXPECT_TRUE(window->previewMessage(altLeft));
    EXPECT_EQ(p.ShellListView->path(), b);
    EXPECT_TRUE(window->previewMessage(altRight));
    EXPECT_EQ(p.ShellListView->path(), c);
    MSG mouseBack{list, WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), 0};
    MSG mouseForward{list, WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), 0};
    EXPECT_TRUE(window->previewMessage(mouseBack));
    EXPECT_EQ(p.ShellListView->path(), b);
    EXPECT_TRUE(window->previewMessage(mouseForward));
    EXPECT_EQ(p.ShellListView->path(), c);
    MSG altUp = keyMessage(list, WM_SYSKEYDOWN, VK_UP, true);
    EXPECT_TRUE(window->previewMessage(altUp));
    EXPECT_EQ(p.ShellListView->path() + L"\\", folder.path());
    MSG altD = keyMessage(list, WM_SYSKEYDOWN, 'D', true);
    EXPECT_TRUE(window->previewMessage(altD));
    EXPECT_TRUE(IsWindowVisible(p.edtFullPath));
    SendMessageW(p.edtFullPath, WM_KEYDOWN, VK_ESCAPE, 0);
    guitest::pumpUntil([&] { return !IsWindowVisible(p.edtFullPath); }, 2s);
    p.openPath(c);

    // A revisit through a path segment adds nothing.
    p.openPath(b);
    const std::size_t before = p.history.entries().size();
    int segmentA = -1;
    for (int i = 0; i < TFrameFileList::segmentCount; ++i)
        if (p.pathSegmentLinks[size_t(i)] == withTrailingBackslash(a)) segmentA = i;
    ASSERT_GE(segmentA, 0);
    const RECT r = p.barDropLink->itemRect(p.segmentButtons[size_t(segmentA)].index());
    const POINT at{r.left + 4, (r.top + r.bottom) / 2};  // on the caption, not the arrow
    SendMessageW(p.barDropLink->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(p.barDropLink->handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(p.ShellListView->path(), a);
    EXPECT_EQ(p.history.entries().size(), before);
}

TEST_F(TabsTest, PathBarOfADriveRootAndOfADeepPath) {
    start();
    TFrameFileList& p = current();
    ASSERT_TRUE(shows(p, desktop()));
    p.openPath(L"C:\\");
    EXPECT_EQ(p.btnPathRoot->caption, dmFileUtil->getSpecialFolderDisplayName(CSIDL_DRIVES));
    EXPECT_EQ(p.pathRootNode, p.myComputerNode);
    EXPECT_TRUE(p.segmentButtons[0]->visible);
    EXPECT_EQ(p.segmentButtons[0]->caption, L"C:\\");
    EXPECT_EQ(p.pathSegmentLinks[0], L"C:\\");
    EXPECT_FALSE(p.segmentButtons[1]->visible);
    EXPECT_EQ(p.pathParts, std::vector<std::wstring>{L"C:"});

    // Its drop-down lists the sub-folders of C:\.
    const RECT r = p.barDropLink->itemRect(p.segmentButtons[0].index());
    SendMessageW(p.barDropLink->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right - 3, (r.top + r.bottom) / 2));
    ASSERT_TRUE(p.segmentMenus[0].isShown());
    std::vector<std::wstring> expected, listed;
    dmFileUtil->getSubFolders(L"C:\\", expected);
    for (int i = 0; i < p.segmentMenus[0].itemCount(); ++i) listed.push_back(p.segmentMenus[0].item(i).hint);
    EXPECT_EQ(listed, expected);
    p.segmentMenus[0].close();

    // A deep path with a long part: cut at 30 bytes, the link keeps the whole path.
    const std::wstring longPart = L"非常长的文件夹名称用于测试路径栏的截断效果";  // 21 characters, 42 bytes
    const std::wstring deep = folder.makeFolder(L"一\\" + longPart + L"\\三");
    p.openPath(deep);
    int longSegment = -1;
    for (int i = 0; i < TFrameFileList::segmentCount; ++i)
        if (p.segmentButtons[size_t(i)]->visible && p.pathSegmentLinks[size_t(i)] == folder / (L"一\\" + longPart + L"\\"))
            longSegment = i;
    ASSERT_GE(longSegment, 0);
    EXPECT_EQ(p.segmentButtons[size_t(longSegment)]->caption, longPart.substr(0, 15) + L"...\\");
    EXPECT_EQ(p.segmentButtons[size_t(longSegment)]->hint, folder / (L"一\\" + longPart + L"\\"));
    const int last = longSegment + 1;
    EXPECT_EQ(p.pathSegmentLinks[size_t(last)], withTrailingBackslash(deep));

    folder.makeFolder(L"一\\" + longPart + L"\\三\\子目录 한");
    const RECT lastRect = p.barDropLink->itemRect(p.segmentButtons[size_t(last)].index());
    SendMessageW(p.barDropLink->handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(lastRect.right - 3, (lastRect.top + lastRect.bottom) / 2));
    ASSERT_TRUE(p.segmentMenus[size_t(last)].isShown());
    EXPECT_EQ(p.segmentMenus[size_t(last)].item(0).caption, L"子目录 한");
    guitest::pumpFor(200ms);
    guitest::saveScreenshot(GetDesktopWindow(), L"pane-deep-path-dropdown");
    p.segmentMenus[size_t(last)].close();
}

TEST_F(TabsTest, EditModeIgnoresAWrongPathAndComesBack) {
    start();
    TFrameFileList& p = current();
    const std::wstring here = folder.makeFolder(L"here");
    window->openTabAtPath(here);
    TFrameFileList& q = current();
    ASSERT_TRUE(shows(q, here));
    q.btnEditPathClick();
    ASSERT_TRUE(IsWindowVisible(q.edtFullPath));
    EXPECT_EQ(guitest::windowText(q.edtFullPath), here);
    EXPECT_FALSE(q.segmentButtons[0]->visible);
    for (const std::wstring& wrong : {std::wstring(L"Q:\\no such\\place"), std::wstring(L""), folder / L"file.txt"}) {
        if (wrong.ends_with(L"file.txt")) folder.writeFile(L"file.txt", "f");
        q.btnEditPathClick();
        SetWindowTextW(q.edtFullPath, wrong.c_str());
        SendMessageW(q.edtFullPath, WM_KEYDOWN, VK_RETURN, 0);
        guitest::pumpUntil([&] { return !IsWindowVisible(q.edtFullPath); }, 2s);
        EXPECT_EQ(q.ShellListView->path(), here) << testing::PrintToString(wrong);
        EXPECT_FALSE(IsWindowVisible(q.edtFullPath));
        int lastSegment = 0;
        while (lastSegment + 1 < TFrameFileList::segmentCount && !q.pathSegmentLinks[size_t(lastSegment + 1)].empty())
            ++lastSegment;
        EXPECT_EQ(q.pathSegmentLinks[size_t(lastSegment)], withTrailingBackslash(here));
        EXPECT_TRUE(q.segmentButtons[size_t(lastSegment)]->visible) << "the path bar is back";
    }
    // A right one opens.
    const std::wstring there = folder.makeFolder(L"there");
    q.btnEditPathClick();
    SetWindowTextW(q.edtFullPath, there.c_str());
    SendMessageW(q.edtFullPath, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(q.ShellListView->path(), there);
    (void)p;
}

TEST_F(TabsTest, NewTabsFromHereAndANewWindow) {
    start();
    const std::wstring docs = folder.makeFolder(L"docs");
    folder.writeFile(L"docs\\a.txt", "a");
    window->openTabAtPath(docs);
    TFrameFileList& p = current();
    ASSERT_TRUE(shows(p, docs));
    const int tabsBefore = int(inUseNames().size());

    // F9 with the "new tab at the current folder" switch: the selected file's folder.
    window->btnNewTabAtDir->checked = true;
    ListView_SetItemState(p.ShellListView->listView(), 0, LVIS_SELECTED, LVIS_SELECTED);
    MSG f9 = keyMessage(p.ShellListView->listView(), WM_KEYDOWN, VK_F9);
    EXPECT_TRUE(window->previewMessage(f9));
    EXPECT_EQ(int(inUseNames().size()), tabsBefore + 1);
    EXPECT_TRUE(shows(current(), docs));
    // Without it, a blank tab.
    window->btnNewTabAtDir->checked = false;
    MSG f9again = keyMessage(current().ShellListView->listView(), WM_KEYDOWN, VK_F9);
    window->previewMessage(f9again);
    EXPECT_EQ(current().pendingPath, L"");
    EXPECT_EQ(int(inUseNames().size()), tabsBefore + 2);

    ShellRecorder shell;
    MSG f10 = keyMessage(current().ShellListView->listView(), WM_SYSKEYDOWN, VK_F10);
    EXPECT_TRUE(window->previewMessage(f10));
    ASSERT_EQ(shell.requests.size(), 1u);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EXPECT_EQ(shell.requests[0].file, self);
    EXPECT_EQ(shell.requests[0].parameters, L"NEW_WINDOW_ONLY");
}

TEST_F(TabsTest, StatusPanelSwitchIsStoredAsMinusOneOrZero) {
    start();
    TFrameFileList& p = current();
    EXPECT_TRUE(IsWindowVisible(p.pnlBottom_A->handle()));
    p.btnOpPanelShowHideClick();
    EXPECT_FALSE(IsWindowVisible(p.pnlBottom_A->handle()));
    EXPECT_EQ(dmConfig->readCommon(L"List_StatusBar_Visible"), L"0");
    EXPECT_EQ(p.btnOpPanelShowHide->imageIndex, TdmImg_Main::showStatusPanel);
    p.btnOpPanelShowHideClick();
    EXPECT_EQ(dmConfig->readCommon(L"List_StatusBar_Visible"), L"-1");
    EXPECT_TRUE(IsWindowVisible(p.pnlBottom_A->handle()));

    // The easy filter bar's own buttons.
    p.imgEasyFilter_hideClick();
    EXPECT_FALSE(IsWindowVisible(p.pnlEasyFilter->handle()));
    EXPECT_TRUE(p.imgEasyFilter_show->visible);
    EXPECT_EQ(dmConfig->readCommon(L"File_List_Quick_Filter"), L"0");
    p.imgEasyFilter_showClick();
    EXPECT_TRUE(IsWindowVisible(p.pnlEasyFilter->handle()));
    EXPECT_EQ(dmConfig->readCommon(L"File_List_Quick_Filter"), L"-1");

    // Every opening applies the stored options to the opened pane.
    dmConfig->writeCommon(L"List_StatusBar_Visible", L"0");
    dmConfig->writeCommon(L"File_List_Quick_Filter", L"0");
    window->openBlankTab();
    EXPECT_FALSE(IsWindowVisible(current().pnlBottom_A->handle()));
    EXPECT_FALSE(IsWindowVisible(current().pnlEasyFilter->handle()));

    // The splitter position is shared through the settings once the tree is ready.
    current().spMain->setPosition(333);
    EXPECT_EQ(dmConfig->readCommon(L"Startup_SPMain_Position"), L"333");
}

TEST_F(TabsTest, TabHistoryRoundTripsAndLeavesOutTheDesktopAndVirtualFolders) {
    const std::wstring music = folder.makeFolder(L"Music");
    const std::wstring korean = folder.makeFolder(L"음악 😀");  // not in GBK
    start();
    window->openTabAtPath(L"C:\\");
    window->openTabAtPath(music);
    window->openTabAtPath(korean);
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    window->openTabAtIdList(computer.get());
    ASSERT_TRUE(shows(pane(2), music));
    guitest::pumpFor(400ms);
    window->FormClose();
    const auto text = readTextFile(folder / L"config\\history.dat");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, L"C:\\\r\n" + music + L"\r\n" + korean + L"\r\n");

    start();
    const auto names = inUseNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(pane(strip().indexOfName(names[0])).pendingPath, L"C:\\");
    TFrameFileList& last = pane(strip().indexOfName(names[2]));
    EXPECT_EQ(&current(), &last) << "the last line's tab is active";
    EXPECT_TRUE(shows(last, korean)) << "the same folder, though GBK cannot hold its name";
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
        dmConfig->writeCommon(L"Startup_LoadHistory", c.loadHistory ? L"-1" : L"0");
        start(c.arguments);
        std::vector<std::wstring> pending;
        for (const auto& name : inUseNames()) pending.push_back(pane(strip().indexOfName(name)).pendingPath);
        EXPECT_EQ(pending, c.pending) << testing::PrintToString(c.arguments) << testing::PrintToString(text);
    }
    dmConfig->writeCommon(L"Startup_LoadHistory", L"-1");
    // An unreadable history (here a folder in its place) is none: one blank tab.
    DeleteFileW(historyFile.c_str());
    ASSERT_TRUE(CreateDirectoryW(historyFile.c_str(), nullptr));
    start();
    EXPECT_EQ(inUseNames().size(), 1u);
    RemoveDirectoryW(historyFile.c_str());
    // A missing file, then a history with an empty line between two folders.
    start();
    EXPECT_EQ(inUseNames().size(), 1u);
    writeTextFile(historyFile, a + L"\r\n\r\n" + folder / L"gone" + L"\r\n");
    start();
    ASSERT_EQ(inUseNames().size(), 3u);
    TFrameFileList& gone = pane(strip().indexOfName(inUseNames()[2]));
    EXPECT_TRUE(shows(gone, desktop())) << "a folder that no longer exists shows the Desktop";
}

TEST_F(TabsTest, ScreenshotOfSeveralTabs) {
    const std::wstring deep = folder.makeFolder(L"工作\\项目 Alpha\\文档");
    start();
    window->openTabAtPath(L"C:\\windows");
    window->openTabAtPath(deep);
    ASSERT_TRUE(shows(current(), deep));
    guitest::pumpFor(300ms);
    guitest::saveScreenshot(window->handle(), L"tabs-several");
}
