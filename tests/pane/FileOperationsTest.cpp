#include "pane/FileOperations.h"

#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>
#include <shellapi.h>

#include "pane/PaneSelection.h"
#include "pane/StatusPanel.h"
#include "platform/shell/ClipboardFiles.h"
#include "platform/shell/DragDrop.h"
#include "platform/win/SystemError.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/TextTable.h"
#include "support/ShellRecorder.h"

using namespace std::chrono_literals;

namespace {
std::int64_t itemsInRecycleBin(const std::wstring& root) {
    SHQUERYRBINFO info{sizeof info};
    return SUCCEEDED(SHQueryRecycleBinW(root.c_str(), &info)) ? info.i64NumItems : -1;
}

void emptyClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

std::vector<std::wstring> clipboardFiles() {
    ComPtr<IDataObject> data;
    if (FAILED(OleGetClipboard(data.put()))) return {};
    return filesOf(data.get());
}

// A folder of three files with the awkward names and a sub-folder.
class FileOperationsTest : public SelectionTest {
protected:
    FileOperationsTest() {
        dir = folder.makeFolder(L"work");
        for (const std::wstring& name : {ampersandName, percentName, emojiName})
            folder.writeFile(L"work\\" + name, "bytes of " + std::string(name.begin(), name.begin() + 1));
        folder.makeFolder(L"work\\sub");
    }
    const FileOperations& ops() const { return pane->fileOperations(); }
    // As a click on the status panel's link does.
    void clickLink(StatusPanel::Link link) { pane->statusPanel().link(link).onClick(); }
    bool inWork(const std::wstring& name) const { return folder.exists(L"work\\" + name); }

    std::wstring dir;
};
}  // namespace

// The link deletes to the bin; Shift+Delete (with Ctrl too) deletes for good, asking unless the
// user's switch says not to. Nothing but the selection goes, and nothing at all without one.
TEST_F(FileOperationsTest, DeleteToTheBinOrForGoodAsTheSwitchSays) {
    FolderPane& p = openAt(dir);
    const std::wstring root = dir.substr(0, 3);
    struct Case {
        const char* what;
        std::vector<std::wstring> selected;
        std::function<void()> act;
        bool unasked;  // the user's switch
        int answer;
        bool gone, asks, binned;
    } cases[] = {
        {"link, no", {ampersandName}, [&] { clickLink(StatusPanel::Link::Delete); }, false, IDNO, false, true, false},
        {"link, yes", {ampersandName}, [&] { clickLink(StatusPanel::Link::Delete); }, false, IDYES, true, true, true},
        {"Shift+Delete, no", {percentName}, [&] { pressKey(VK_DELETE, {VK_SHIFT}); }, false, IDNO, false, true, false},
        {"Shift+Delete, yes", {percentName}, [&] { pressKey(VK_DELETE, {VK_SHIFT}); }, false, IDYES, true, true, false},
        {"Ctrl+Shift+Delete unasked", {emojiName, L"sub"}, [&] { pressKey(VK_DELETE, {VK_CONTROL, VK_SHIFT}); }, true,
         IDNO, true, false, false},
    };
    wchar_t trash[MAX_PATH];
    const bool ownBin = GetEnvironmentVariableW(L"XDG_DATA_HOME", trash, MAX_PATH) != 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switches().set(OptionSwitches::Switch::DeleteWithoutAsking, c.unasked);
        if (c.binned && !ownBin) continue;  // never into the user's own bin
        ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(c.selected[0]) >= 0; }, 5s));
        selectOnly(c.selected);
        const std::int64_t inBin = itemsInRecycleBin(root);
        guitest::ShellQuestionAnswerer answerer(sheet.handle(), c.answer);
        c.act();
        EXPECT_EQ(answerer.asked() > 0, c.asks);
        for (const std::wstring& name : c.selected) EXPECT_EQ(inWork(name), !c.gone) << testing::PrintToString(name);
        EXPECT_EQ(itemsInRecycleBin(root), inBin + (c.binned ? 1 : 0));
        if (c.gone) folder.writeFile(L"work\\" + c.selected[0], "again");
    }
    // Nothing selected: nothing asked, nothing gone.
    p.list().clearSelection();
    guitest::ShellQuestionAnswerer answerer(sheet.handle(), IDYES);
    pressKey(VK_DELETE, {VK_SHIFT});
    clickLink(StatusPanel::Link::Delete);
    EXPECT_EQ(answerer.asked(), 0);
    for (const std::wstring& name : {ampersandName, percentName, emojiName}) EXPECT_TRUE(inWork(name));
}

// Items selected and then gone from the disk are left out; the rest reach the clipboard
// in the reverse of the order they were selected in, and paste lands in the other folder.
TEST_F(FileOperationsTest, CopyThenPasteIntoAnotherFolderAndCutMoves) {
    const std::wstring other = folder.makeFolder(L"other");
    const std::wstring gone = folder.writeFile(L"work\\gone.txt", "g");
    FolderPane& p = openAt(dir);
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(L"gone.txt") >= 0; }, 5s));
    selectOnly({ampersandName, L"gone.txt", emojiName});
    DeleteFileW(gone.c_str());
    const std::wstring shown = withTrailingBackslash(p.list().path());
    EXPECT_EQ(ops().selectedPaths(), (std::vector<std::wstring>{shown + emojiName, shown + ampersandName}));

    clickLink(StatusPanel::Link::Copy);
    EXPECT_EQ(clipboardFiles(), ops().selectedPaths());
    openAt(other);
    EXPECT_TRUE(ops().canPaste());
    clickLink(StatusPanel::Link::Paste);
    EXPECT_EQ(folder.readFile(L"other\\" + ampersandName), folder.readFile(L"work\\" + ampersandName));
    EXPECT_TRUE(folder.exists(L"other\\" + emojiName));
    EXPECT_TRUE(inWork(ampersandName)) << "a copy";

    // The list's own keys take the same road.
    openAt(dir);
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(percentName) >= 0; }, 5s));
    selectOnly({percentName});
    pressKey('X', {VK_CONTROL});
    openAt(other);
    pressKey('V', {VK_CONTROL});
    EXPECT_TRUE(folder.exists(L"other\\" + percentName));
    EXPECT_FALSE(inWork(percentName)) << "a cut moves";
}

// The operations act on what the list shows selected at that moment, whatever changed the rows
// under it: a filter that hides the selected item, F5, an item moved away by someone else; the
// links and the count follow the real selection, also one made with the keys.
TEST_F(FileOperationsTest, OnlyWhatTheListShowsSelectedIsActedOn) {
    FolderPane& p = openAt(dir);
    ShellList& list = p.list();
    const auto deleteLinkOn = [&] { return p.statusPanel().link(StatusPanel::Link::Delete).enabled; };
    guitest::ShellQuestionAnswerer answerer(sheet.handle(), IDYES);
    switches().set(OptionSwitches::Switch::DeleteWithoutAsking, true);

    // Hidden by the quick filter: no longer selected, never deleted.
    selectOnly({ampersandName});
    ASSERT_TRUE(guitest::pumpUntil(deleteLinkOn, 2s));
    SetWindowTextW(p.quickFilter().box(), L"sub");
    ASSERT_TRUE(guitest::pumpUntil([&] { return !p.quickFilter().pending(); }, 2s));
    EXPECT_TRUE(ops().selectedPaths().empty());
    pressKey(VK_DELETE, {VK_SHIFT});
    EXPECT_TRUE(inWork(ampersandName));
    EXPECT_TRUE(guitest::pumpUntil([&] { return !deleteLinkOn(); }, 2s)) << "the link follows";
    SetWindowTextW(p.quickFilter().box(), L"");
    ASSERT_TRUE(guitest::pumpUntil([&] { return !p.quickFilter().pending(); }, 2s));

    // F5 keeps the selection as the list shows it, and the operations act on just that.
    selectOnly({percentName});
    pressKey(VK_F5);
    waitListed(list);
    ASSERT_EQ(list.selectedCount(), 1);
    EXPECT_EQ(list.displayName(list.selectedIndex()), percentName);
    EXPECT_EQ(ops().selectedPaths(), std::vector<std::wstring>{withTrailingBackslash(list.path()) + percentName});

    // Moved away by someone else: gone from the selection, the links off.
    ASSERT_TRUE(MoveFileW((dir + L"\\" + percentName).c_str(), (folder / percentName).c_str()));
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(percentName) < 0; }, 5s));
    EXPECT_EQ(list.selectedCount(), 0);
    EXPECT_TRUE(ops().selectedPaths().empty());
    EXPECT_TRUE(guitest::pumpUntil([&] { return !deleteLinkOn(); }, 2s));

    // End selects the last item: the panel names it.
    SetFocus(list.listView());
    SendMessageW(list.listView(), WM_KEYDOWN, VK_END, 0);
    SendMessageW(list.listView(), WM_KEYUP, VK_END, 0);
    ASSERT_EQ(list.selectedCount(), 1);
    const std::wstring last = list.displayName(list.count() - 1);
    EXPECT_TRUE(guitest::pumpUntil([&] { return p.statusPanel().nameLabel().caption == last; }, 2s))
        << testing::PrintToString(last);
    EXPECT_TRUE(guitest::pumpUntil(deleteLinkOn, 2s));
    switches().set(OptionSwitches::Switch::DeleteWithoutAsking, false);
}

// Paste wants files on the clipboard and a folder with a path; elsewhere Ctrl+V does nothing.
TEST_F(FileOperationsTest, PasteWantsFilesAndAFolderOnDisk) {
    FolderPane& p = openAt(dir);
    emptyClipboard();
    EXPECT_FALSE(ops().canPaste());
    selectOnly({ampersandName});
    clickLink(StatusPanel::Link::Copy);
    EXPECT_TRUE(ops().canPaste());
    const IdList computer = specialFolderIdList(CSIDL_DRIVES);
    p.list().setIdList(computer.get());
    waitListed(p.list());
    EXPECT_FALSE(ops().canPaste());
    pressKey('V', {VK_CONTROL});
    clickLink(StatusPanel::Link::Paste);
    EXPECT_TRUE(reportedErrors.empty());
}

// F11 takes the plain name, then the numbered ones; an existing file is never emptied, and
// a folder without a path gets nothing.
TEST_F(FileOperationsTest, NewTextFileTakesTheFirstFreeNameAndNeverEmptiesOne) {
    openAt(dir);
    const std::wstring base = texts().txtNewTextFile();
    auto numbered = [&](int n) { return base + L" (" + std::to_wstring(n) + L").txt"; };
    struct Case {
        std::vector<std::wstring> taken;
        std::wstring made;  // "" for none
    } cases[] = {
        {{}, base + L".txt"},
        {{base + L".txt"}, numbered(1)},
        {{base + L".txt", numbered(1), numbered(3)}, numbered(2)},
    };
    const std::wstring place = folder.makeFolder(L"new");
    openAt(place);
    for (const Case& c : cases) {
        for (const std::wstring& name : fileutil::folderEntries(place, fileutil::EntryNames::FullPaths))
            if (name.back() != L'.') DeleteFileW(name.c_str());
        for (const std::wstring& name : c.taken) folder.writeFile(L"new\\" + name, "keep");
        EXPECT_TRUE(pressKey(VK_F11));
        EXPECT_TRUE(folder.exists(L"new\\" + c.made)) << testing::PrintToString(c.made);
        EXPECT_EQ(folder.readFile(L"new\\" + c.made), "");
        for (const std::wstring& name : c.taken) EXPECT_EQ(folder.readFile(L"new\\" + name), "keep");
    }

    // Every name up to (1000) taken: nothing made, nothing emptied.
    folder.writeFile(L"new\\" + base + L".txt", "keep");
    for (int n = 1; n <= 1000; ++n) folder.writeFile(L"new\\" + numbered(n), "keep");
    const std::size_t entries = fileutil::folderEntries(place, fileutil::EntryNames::Bare).size();
    pressKey(VK_F11);
    EXPECT_EQ(fileutil::folderEntries(place, fileutil::EntryNames::Bare).size(), entries);
    EXPECT_EQ(folder.readFile(L"new\\" + numbered(1000)), "keep");

    const IdList computer = specialFolderIdList(CSIDL_DRIVES);
    pane->list().setIdList(computer.get());
    waitListed(pane->list());
    ShellRecorder shell;
    pressKey(VK_F11);
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_TRUE(reportedErrors.empty());
}

// F12, Ctrl+Shift+N and the empty space's menu make a new folder; the menu is the folder's
// own, offers 新建 and no way to delete the folder that was never selected.
TEST_F(FileOperationsTest, NewFolderFromTheKeysAndTheEmptySpacesMenu) {
    FolderPane& p = openAt(dir);
    const std::wstring base = texts().txtNewFolder();
    EXPECT_TRUE(pressKey(VK_F12));
    EXPECT_TRUE(fileutil::directoryExists(dir + L"\\" + base));
    EXPECT_TRUE(pressKey('N', {VK_CONTROL, VK_SHIFT}));
    EXPECT_TRUE(fileutil::directoryExists(dir + L"\\" + base + L" (2)"));
    EXPECT_EQ(withTrailingBackslash(p.list().path()), withTrailingBackslash(dir)) << "not Ctrl+N's forward";

    p.list().clearSelection();
    ShellMenu menu = p.list().emptySpaceMenu();
    ASSERT_TRUE(menu);
    const auto verbs = menu.verbs();
    auto offers = [&](const wchar_t* verb) { return std::find(verbs.begin(), verbs.end(), verb) != verbs.end(); };
    EXPECT_TRUE(offers(L"NewFolder"));
    EXPECT_TRUE(offers(L"NewTextFile"));
    EXPECT_TRUE(offers(L"copy")) << "the folder's own menu";
    EXPECT_FALSE(offers(L"delete"));
    ASSERT_TRUE(menu.invoke(L"NewFolder"));
    EXPECT_TRUE(fileutil::directoryExists(dir + L"\\" + base + L" (3)"));
    ASSERT_TRUE(menu.invoke(L"copy"));
    EXPECT_EQ(clipboardFiles(), std::vector<std::wstring>{p.list().path()});

    // A right click on empty space brings it up.
    p.list().clearSelection();
    const HWND lv = p.list().listView();
    RECT r;
    GetClientRect(lv, &r);
    POINT at{r.right - 30, r.bottom - 30};
    ClientToScreen(lv, &at);
    bool wasUp = false;
    guitest::whenMenuUp([&] {
        wasUp = true;
        guitest::saveScreenshot(GetDesktopWindow(), L"empty-space-menu");
    });
    SendMessageW(p.list().handle(), WM_CONTEXTMENU, WPARAM(lv), MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(wasUp);

    // Where no folder can be made, the menu offers none.
    const IdList computer = specialFolderIdList(CSIDL_DRIVES);
    p.list().setIdList(computer.get());
    waitListed(p.list());
    const auto virtualVerbs = p.list().emptySpaceMenu().verbs();
    EXPECT_EQ(std::find(virtualVerbs.begin(), virtualVerbs.end(), L"NewFolder"), virtualVerbs.end());
    EXPECT_TRUE(reportedErrors.empty());
}

// Above the folder's own entries, the empty space's menu offers what Windows' background menu
// does: the pane's views and sorts with the current one checked, refresh, and paste while the
// clipboard holds files; each does what the pane's buttons and keys do.
TEST_F(FileOperationsTest, EmptySpaceMenuOffersViewsSortsRefreshAndPaste) {
    FolderPane& p = openAt(dir);
    const TextTable& t = texts();
    const std::wstring source = folder.writeFile(L"elsewhere\\pasted.txt", "pasted");
    p.list().clearSelection();
    const auto verbsOf = [&](ShellMenu menu) { return menu.verbs(); };
    const auto count = [](const std::vector<std::wstring>& verbs, const wchar_t* verb) {
        return std::count(verbs.begin(), verbs.end(), verb);
    };

    emptyClipboard();
    auto verbs = verbsOf(p.list().emptySpaceMenu());
    for (const wchar_t* verb : {L"ViewList", L"ViewWideThumbnails", L"SortName", L"SortModified", L"refresh"})
        EXPECT_EQ(count(verbs, verb), 1) << testing::PrintToString(verb);
    EXPECT_EQ(count(verbs, L"paste"), 0) << "nothing to paste";
    EXPECT_EQ(count(verbs, L"copy"), 1) << "the folder's own entries stay";

    // The choices act as the buttons do, and the menu shows the pane's state.
    ASSERT_TRUE(p.list().emptySpaceMenu().invoke(L"ViewIcon"));
    EXPECT_EQ(p.views().viewMode(), ViewMode::Icon);
    ASSERT_TRUE(p.list().emptySpaceMenu().invoke(L"SortSize"));
    EXPECT_EQ(p.views().sortMarks().markOf(SortColumn::Size), SortMarks::ascending);
    EXPECT_EQ(p.views().sortMarks().markOf(SortColumn::Name), SortMarks::none);
    ASSERT_TRUE(p.list().emptySpaceMenu().invoke(L"refresh"));
    EXPECT_TRUE(p.list().listing()) << "the folder is read again";
    waitListed(p.list());

    putFilesOnClipboard(p.list().handle(), {source}, false);
    verbs = verbsOf(p.list().emptySpaceMenu());
    EXPECT_EQ(count(verbs, L"paste"), 1) << "ours, in place of the folder's own";
    ASSERT_TRUE(p.list().emptySpaceMenu().invoke(L"paste"));
    EXPECT_TRUE(guitest::pumpUntil([&] { return inWork(L"pasted.txt"); }, 5s));

    // The right click shows them at the top; the view sub-menu opened from the keyboard.
    const auto [top, views, sorts] = rightClickEmptySpace(p.list(), {VK_DOWN, VK_RIGHT}, L"empty-space-menu-views");
    ASSERT_GE(top.size(), 8u);
    EXPECT_EQ(std::vector(top.begin(), top.begin() + 8),
              (std::vector<std::wstring>{t.txtView(), t.txtSortBy(), t.txtRefresh(), L"-", t.txtPaste(), L"-",
                                         t.txtNew(), L"-"}));
    const std::wstring checked = L"\u2713";
    EXPECT_EQ(views, (std::vector<std::wstring>{t.txtList(), t.txtSmallIcon(), checked + t.txtIcon(), t.txtDetail(),
                                                L"-", t.txtThumbnails()}));
    EXPECT_EQ(sorts, (std::vector<std::wstring>{t.txtName(), t.txtType(), checked + t.txtSize(), t.txtModified()}));
    EXPECT_TRUE(reportedErrors.empty());
}

// A name the pane cannot take is explained in the host's message box, and the name stays open
// with the typed text for another try. Names with percent signs come back as they are.
TEST_F(FileOperationsTest, RefusedRenamesAreExplainedAndTheNameStaysOpen) {
    FolderPane& p = openAt(dir);
    const HWND lv = p.list().listView();
    const auto renameTo = [&](const std::wstring& typed) {
        selectOnly({ampersandName});
        ListView_SetItemState(lv, rowOf(ampersandName), LVIS_FOCUSED, LVIS_FOCUSED);
        pressKey(VK_F2);
        const HWND editor = ListView_GetEditControl(lv);
        if (!editor) return false;
        SetWindowTextW(editor, typed.c_str());
        SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
        return guitest::pumpUntil([&] { return ListView_GetEditControl(lv) != nullptr; }, 3s);
    };
    const auto escape = [&] {
        const guitest::HeldKeys escapeKey{VK_ESCAPE};
        SendMessageW(ListView_GetEditControl(lv), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    const struct {
        const char* what;
        std::wstring typed, message;
    } cases[] = {
        {"no name", L"", L"必须键入文件名。"},
        {"characters", L"报告?.txt", L"文件名不能包含下列任何字符: \\ / : * ? \" < > |"},
        {"taken", percentName, L"此位置已有名为“" + percentName + L"”的文件或文件夹，请换一个名称。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        ASSERT_TRUE(renameTo(c.typed)) << "the name is open again";
        EXPECT_EQ(host.messages, std::vector<std::wstring>{c.message});
        EXPECT_EQ(guitest::windowText(ListView_GetEditControl(lv)), c.typed);
        escape();
        EXPECT_TRUE(inWork(ampersandName));
    }

    // The system's own refusal names the file and gives the system's reason.
    host.messages.clear();
    const HANDLE held = CreateFileW((dir + L"\\" + ampersandName).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const bool reopened = renameTo(L"new name.txt");
    CloseHandle(held);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(host.messages,
              std::vector<std::wstring>{L"无法重命名“" + ampersandName + L"”（" + systemMessage(ERROR_SHARING_VIOLATION) + L"）"});
    escape();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(reportedErrors.empty());
}

// The tools start at the folder with its path as one argument; Notepad opens the one
// selected file and nothing else.
TEST_F(FileOperationsTest, ToolsStartAtTheFolderAndNotepadOpensOneFile) {
    const std::wstring place = folder.makeFolder(L"R&D 100% 旧 😀");
    folder.writeFile(L"R&D 100% 旧 😀\\" + ampersandName, "n");
    folder.writeFile(L"R&D 100% 旧 😀\\b.txt", "b");
    folder.makeFolder(L"R&D 100% 旧 😀\\sub");
    FolderPane& p = openAt(place);
    const std::wstring shown = p.list().path();
    ShellRecorder shell;
    p.fileOperations().toolsMenu().item(0).onClick();  // the command prompt
    EXPECT_TRUE(pressKey(VK_F6));
    ASSERT_EQ(shell.requests.size(), 2u);
    EXPECT_EQ(shell.requests[0].file, L"cmd.exe");
    EXPECT_EQ(shell.requests[0].directory, shown);
    EXPECT_EQ(shell.requests[0].parameters, L"") << "the name, with its & and %, is never on cmd's line";
    EXPECT_EQ(shell.requests[1].file, L"explorer.exe");
    EXPECT_EQ(argumentsOf(shell.requests[1].parameters), std::vector<std::wstring>{shown});

    struct Case {
        std::vector<std::wstring> selected;
        std::wstring opened;
    } cases[] = {
        {{ampersandName}, withTrailingBackslash(shown) + ampersandName},
        {{L"sub"}, L""},
        {{ampersandName, L"b.txt"}, L""},
        {{}, L""},
    };
    for (const Case& c : cases) {
        shell.requests.clear();
        selectOnly(c.selected);
        EXPECT_TRUE(pressKey(VK_F7));
        ASSERT_EQ(shell.requests.size(), 1u);
        EXPECT_EQ(shell.requests[0].file, L"Notepad.exe");
        EXPECT_EQ(argumentsOf(shell.requests[0].parameters),
                  c.opened.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.opened});
    }
}

// F8 saves the one selected item, or else the folder, and nothing where there is no path.
TEST_F(FileOperationsTest, SaveToQuickLaunchTakesTheOneSelectedItemOrTheFolder) {
    FolderPane& p = openAt(dir);
    const std::wstring shown = withTrailingBackslash(p.list().path());
    selectOnly({emojiName});
    EXPECT_TRUE(pressKey(VK_F8));
    selectOnly({emojiName, ampersandName});
    EXPECT_TRUE(pressKey(VK_F8));
    selectOnly({});
    EXPECT_TRUE(pressKey(VK_F8));
    EXPECT_EQ(host.quickLaunchShortcuts,
              (std::vector<std::wstring>{shown + emojiName, withoutTrailingBackslash(shown), withoutTrailingBackslash(shown)}));
    const IdList computer = specialFolderIdList(CSIDL_DRIVES);
    p.list().setIdList(computer.get());
    waitListed(p.list());
    EXPECT_TRUE(pressKey(VK_F8));
    EXPECT_EQ(host.quickLaunchShortcuts.size(), 3u);
}

// F4 and Alt+Enter show the shell's sheet of the selection, and nothing without one.
TEST_F(FileOperationsTest, PropertiesShowTheShellsSheetOfTheSelection) {
    FolderPane& p = openAt(dir);
    {
        guitest::ShellQuestionAnswerer answerer(sheet.handle(), IDCANCEL);
        EXPECT_TRUE(pressKey(VK_F4));
        EXPECT_EQ(answerer.asked(), 0);
    }
    selectOnly({ampersandName});
    {
        guitest::ShellQuestionAnswerer answerer(sheet.handle(), IDCANCEL);
        EXPECT_TRUE(pressKey(VK_F4));
        EXPECT_GE(answerer.asked(), 1);
    }
    {
        guitest::ShellQuestionAnswerer answerer(sheet.handle(), IDCANCEL);
        EXPECT_TRUE(p.preTranslateMessage(guitest::keyMessage(p.list().listView(), WM_SYSKEYDOWN, VK_RETURN, true)));
        EXPECT_GE(answerer.asked(), 1);
    }
    EXPECT_TRUE(reportedErrors.empty());
}
