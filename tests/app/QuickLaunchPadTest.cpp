/*
 * Runs the quick launch pad against real group folders in a temporary installation, first on a
 * bare host window and then inside the main window. Tests act as a user would, with window
 * messages, menu clicks and drop calls, and check the outcome in the list, on disk and in the
 * settings. Folders the pad opens land in a recording callback, and program starts in a shell
 * recorder. The list follows its folder on a timer, so tests that write files directly wait until
 * the row appears before using it.
 */
#include "app/QuickLaunchPad.h"

#include <filesystem>

#include <shlobj.h>

#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "core/FailureText.h"
#include "core/Paths.h"
#include "files/FileUtil.h"
#include "files/QuickLaunchFolders.h"
#include "platform/shell/DragDrop.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/TextTable.h"
#include "support/GuiTest.h"
#include "support/ListProbes.h"
#include "support/ServicesFixture.h"
#include "support/ShellLinks.h"
#include "support/ShellRecorder.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {
// The configured path is relative, so the result depends on the directory the tests are run from.
fs::path builtInstallation() { return fs::absolute(TIDEWREN_DIST_RELATIVE); }

// A pad on a window of its own, as the main window holds it, with what it opens recorded.
class QuickLaunchPadTest : public ServicesFixture {
protected:
    // A target carrying an item id list is recorded as "item:" plus its path, which leaves just
    // the prefix for an object without one; other targets are recorded by path alone. Tests can
    // thus tell the two ways of opening apart.
    QuickLaunchPadTest() : host(L"pad", 420, 400), parking(L"parking") {
        pad = std::make_unique<QuickLaunchPad>(host.handle(), parking.handle(), [this](const FolderTarget& target) {
            opened.push_back(target.item() ? L"item:" + pathOfIdList(target.item()) : target.path());
        });
        RECT client;
        GetClientRect(host.handle(), &client);
        MoveWindow(pad->handle(), 0, 0, client.right, client.bottom, TRUE);
        pad->setFont(texts().uiFont());
        pad->applyCaptions();
        pad->start();
        ShowWindow(host.handle(), SW_SHOWNOACTIVATE);  // the list places its items once shown
    }
    // The pad goes first, while its host windows and the vector its callback writes to still
    // exist. Left to member order, the vector would be destroyed before the pad.
    ~QuickLaunchPadTest() override { pad.reset(); }

    HWND listView() { return pad->list().listView(); }
    // A row matches by its shown name or by its file name, so "a.lnk" finds a shortcut that the
    // list displays as "a". The result is -1 when nothing matches, and row numbers may change as
    // the list follows the folder, so look them up again after a change.
    int rowNamed(const std::wstring& name) {
        for (int row = 0; row < pad->list().count(); ++row)
            if (pad->list().displayName(row) == name || lastFolderName(pad->list().itemPath(row)) == name) return row;
        return -1;
    }
    // The list shows the file (it follows its folder on a timer).
    bool shows(const std::wstring& name) { return guitest::pumpUntil([&] { return rowNamed(name) >= 0; }, 5s); }
    bool gone(const std::wstring& name) { return guitest::pumpUntil([&] { return rowNamed(name) < 0; }, 5s); }
    // Setting the state of one item leaves other selected items alone, so the selection is cleared
    // first.
    void selectOnly(int row) {
        pad->list().clearSelection();
        ListView_SetItemState(listView(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    POINT rowCentre(int row) {
        RECT r;
        ListView_GetItemRect(listView(), row, &r, LVIR_BOUNDS);
        return guitest::centreOf(r);
    }
    int barPosition(int group) { return int(SendMessageW(pad->groupBar(group), PBM_GETPOS, 0, 0)); }
    void pointAtBar(int group) {
        SendMessageW(pad->groupBar(group), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        SendMessageW(pad->groupBar(group), WM_MOUSELEAVE, 0, 0);
    }
    // The group's folder is shown once read.
    void pressBar(int group) {
        SendMessageW(pad->groupBar(group), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        waitListed(pad->list());
    }
    // Digit keys have the character codes as their virtual key codes, so digit 3 gives '0' + 3 =
    // 51, which is '3'. Control counts as held until the function returns, and the result tells
    // whether the pad took the key.
    bool ctrlDigit(int digit) {
        const guitest::HeldKeys control{VK_CONTROL};
        return pad->preTranslateMessage(guitest::keyMessage(listView(), WM_KEYDOWN, WPARAM('0' + digit)));
    }
    void setHoverSwitch(bool on) { switches().set(OptionSwitches::Switch::HoverSwitchesGroup, on); }

    // These are declared before the pad because its constructor needs both handles.
    guitest::TestWindow host, parking;
    std::unique_ptr<QuickLaunchPad> pad;
    std::vector<std::wstring> opened;
};
}  // namespace

TEST_F(QuickLaunchPadTest, StartMakesTheGroupFoldersAndShowsGroupOne) {
    for (int group = 1; group <= 4; ++group)
        EXPECT_TRUE(fileutil::directoryExists(folder / (L"QuickLaunch" + std::to_wstring(group))));
    EXPECT_EQ(pad->currentGroup(), 1);
    EXPECT_TRUE(equalsIgnoreCaseAscii(withTrailingBackslash(pad->list().path()), quicklaunch::groupFolder(1)));
    EXPECT_EQ(pad->list().viewStyle(), ShellList::ViewStyle::Icon);
    // The bars are progress controls used as markers: 100 for the shown group and 0 for the
    // others.
    EXPECT_EQ(barPosition(1), 100);
    for (int group : {2, 3, 4}) EXPECT_EQ(barPosition(group), 0);
    EXPECT_EQ(pad->items().title->caption, L"快捷方式 ");
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(QuickLaunchPadTest, GroupsSwitchByPressAlwaysAndByPointingOnlyWithTheHoverSwitch) {
    for (bool hover : {false, true}) {
        SCOPED_TRACE(hover ? "hover switch on" : "hover switch off");
        setHoverSwitch(hover);
        // Both rounds start from group 1. With the switch on, the steps then go 3, 4, 2; with it
        // off, the group stays 1 until the press on bar 3. Ctrl with a digit is consumed in both
        // cases, even when it changes nothing.
        pressBar(1);
        ASSERT_EQ(pad->currentGroup(), 1);

        pointAtBar(3);
        EXPECT_EQ(pad->currentGroup(), hover ? 3 : 1);
        EXPECT_TRUE(ctrlDigit(4)) << "the key is the pad's either way";
        EXPECT_EQ(pad->currentGroup(), hover ? 4 : 1);
        EXPECT_TRUE(ctrlDigit(2));
        EXPECT_EQ(pad->currentGroup(), hover ? 2 : 1);

        pressBar(3);
        EXPECT_EQ(pad->currentGroup(), 3);
        EXPECT_TRUE(equalsIgnoreCaseAscii(withTrailingBackslash(pad->list().path()), quicklaunch::groupFolder(3)));
        for (int group = 1; group <= 4; ++group) EXPECT_EQ(barPosition(group), group == 3 ? 100 : 0);
    }
    // Both keys below are sent with Ctrl and Shift held, and the pad must leave them for others to
    // handle.
    const guitest::HeldKeys shift{VK_CONTROL, VK_SHIFT};
    EXPECT_FALSE(pad->preTranslateMessage(guitest::keyMessage(listView(), WM_KEYDOWN, '1')));
    EXPECT_FALSE(pad->preTranslateMessage(guitest::keyMessage(listView(), WM_KEYDOWN, '5')));
}

TEST_F(QuickLaunchPadTest, DoubleClickMovesToTheNextGroupAndFromFourToOne) {
    // From group 4 the first double click wraps to 1 and the second goes on to 2. The third comes
    // with the hover switch off, which stops double clicks from changing the group as well.
    pressBar(4);
    SendMessageW(listView(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 30));
    EXPECT_EQ(pad->currentGroup(), 1);
    SendMessageW(listView(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 30));
    EXPECT_EQ(pad->currentGroup(), 2);
    setHoverSwitch(false);
    SendMessageW(listView(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 30));
    EXPECT_EQ(pad->currentGroup(), 2);
}

TEST_F(QuickLaunchPadTest, GroupBarsAreCentredInTheirRow) {
    pad->layoutGroupBars();
    RECT row, first, last;
    GetClientRect(GetParent(pad->groupBar(1)), &row);
    GetWindowRect(pad->groupBar(1), &first);
    GetWindowRect(pad->groupBar(4), &last);
    const int w = first.right - first.left;
    MapWindowPoints(nullptr, GetParent(pad->groupBar(1)), reinterpret_cast<POINT*>(&first), 2);
    MapWindowPoints(nullptr, GetParent(pad->groupBar(1)), reinterpret_cast<POINT*>(&last), 2);
    // Four bars with three gaps of 8 pixels take 4 * w + 24. In a row 420 wide with bars of 60,
    // the first starts at (420 - 264) / 2 = 78 and the last at 78 + 3 * 68 = 282.
    EXPECT_EQ(first.left, (row.right - (4 * w + 24)) / 2);
    EXPECT_EQ(last.left, first.left + 3 * (w + 8));
    // The style bit is the bar's own, whereas IsWindowVisible would also depend on its parent
    // windows.
    for (int group = 1; group <= 4; ++group) EXPECT_TRUE(GetWindowLongW(pad->groupBar(group), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(QuickLaunchPadTest, APressOpensFoldersInTheActivePaneStartsFilesAndIgnoresTheRest) {
    const std::wstring targetFolder = folder.makeFolder(L"Work\\Proj");
    const std::wstring targetFile = folder.writeFile(L"Work\\notes.txt", "n");
    pad->addShortcut(targetFolder);
    pad->addShortcut(targetFile);
    // The shortcut is made while the file exists and the file is deleted afterwards, which leaves
    // a valid shortcut with a dead target.
    const std::wstring goneTarget = folder.writeFile(L"Work\\gone.txt", "g");
    pad->addShortcut(goneTarget);
    DeleteFileW(goneTarget.c_str());
    // The length is given because the text contains null characters: one letter, three nulls and
    // seven more characters make 11. Without it the string would end after the "L".
    folder.writeFile(L"QuickLaunch1\\corrupt.lnk", std::string("L\0\0\0 broken", 11));
    folder.writeFile(L"QuickLaunch1\\plain.txt", "not a shortcut");
    ASSERT_TRUE(shows(L"corrupt.lnk") && shows(L"plain.txt"));

    ShellRecorder shell;
    // Each case holds the folders expected in the callback and the number of program starts
    // expected from the shell. A folder gives the first, a file the second, and the other three
    // give neither.
    struct Case { std::wstring shortcut; std::vector<std::wstring> opened; std::size_t started; };
    const Case cases[] = {
        {L"Proj.lnk", {targetFolder}, 0},
        {L"notes.lnk", {}, 1},
        {L"gone.lnk", {}, 0},
        {L"corrupt.lnk", {}, 0},
        {L"plain.txt", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.shortcut));
        opened.clear();
        shell.requests.clear();
        const int row = rowNamed(c.shortcut);
        ASSERT_GE(row, 0);
        // Any button opens; the middle one leaves the list no drag to follow.
        const POINT at = rowCentre(row);
        SendMessageW(listView(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageW(listView(), WM_MBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(opened, c.opened);
        // This has to stop the test on a mismatch, since the checks below read the first request.
        ASSERT_EQ(shell.requests.size(), c.started);
        if (c.started) {
            EXPECT_EQ(shell.requests[0].verb, L"open");
            EXPECT_EQ(shell.requests[0].file, targetFile);
            EXPECT_EQ(shell.requests[0].parameters, L"");
        }
    }
    SendMessageW(listView(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(400, 380));  // no item there
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(QuickLaunchPadTest, AShortcutToAShellObjectOpensItsIdList) {
    // The link is written straight into the group's folder, bypassing the pad, so the test must
    // wait for the list to notice it.
    ASSERT_HRESULT_SUCCEEDED(writeComputerLink(quicklaunch::groupFolder(1) + L"Computer.lnk"));
    ASSERT_TRUE(shows(L"Computer.lnk"));
    pad->openShortcut(rowNamed(L"Computer.lnk"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], L"item:") << "the computer has no path";

    // Its tip is its name; a file shortcut's is its target.
    std::wstring tip = L"Computer";
    pad->list().onInfoTip(rowNamed(L"Computer.lnk"), tip);
    EXPECT_EQ(tip, L"Computer");
}

TEST_F(QuickLaunchPadTest, AFileTheShellCannotStartIsReportedOnce) {
    const std::wstring target = folder.writeFile(L"Work\\odd.xyz", "x");
    pad->addShortcut(target);
    // The recorder is told to refuse with the "no associated program" codes, so the pad takes its
    // failure path.
    ShellRecorder refusing(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    const POINT at = rowCentre(rowNamed(L"odd.lnk"));
    SendMessageW(listView(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(at.x, at.y));
    // Comparing the whole vector checks the text and also that there is exactly one report.
    EXPECT_EQ(reportedErrors, std::vector<std::wstring>{noProgramForText(target)});
}

TEST_F(QuickLaunchPadTest, DroppedFilesAndFoldersGetShortcutsAndStayWhereTheyAre) {
    const std::wstring file = folder.writeFile(L"Source\\photo.final.jpg", "jpeg");
    const std::wstring sub = folder.makeFolder(L"Source\\Albums");
    pressBar(2);
    const ComPtr<IDataObject> data = shellDataObjectOf({file, sub});
    ASSERT_TRUE(data);
    IDropTarget* target = pad->dropTarget();
    ASSERT_NE(target, nullptr);
    // The effect works both ways: it goes in as what the source allows and comes out as what the
    // pad chose. It is therefore set again before each call. The pad picks a link if allowed, else
    // a copy, else nothing.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    EXPECT_EQ(target->DragEnter(data.get(), 0, {10, 10}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_LINK));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(0, {12, 12}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY)) << "a source without links hears of no move";
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(0, {12, 12}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << "never a move";
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    EXPECT_EQ(target->Drop(data.get(), MK_LBUTTON, {12, 12}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_LINK));

    // Only the last extension gives way to ".lnk", so "photo.final.jpg" keeps its inner dot. A
    // folder just gets the extension added.
    EXPECT_EQ(quicklaunch::shortcutTargetPath(quicklaunch::groupFolder(2) + L"photo.final.lnk"), file);
    EXPECT_EQ(quicklaunch::shortcutTargetPath(quicklaunch::groupFolder(2) + L"Albums.lnk"), sub);
    EXPECT_TRUE(folder.exists(L"Source\\photo.final.jpg"));
    EXPECT_TRUE(folder.exists(L"Source\\Albums"));
    // The listing includes "." and "..", so two shortcuts give 4, and the untouched group 1 below
    // gives 2.
    EXPECT_EQ(fileutil::folderEntries(quicklaunch::groupFolder(2), fileutil::EntryNames::Bare).size(), 4u)
        << "two shortcuts and nothing else";
    EXPECT_TRUE(shows(L"Albums.lnk"));
    EXPECT_TRUE(fileutil::folderEntries(quicklaunch::groupFolder(1), fileutil::EntryNames::Bare).size() == 2u);

    // Something that is no file gets nothing.
    effect = DROPEFFECT_LINK;
    // An empty file list may yield no data object at all, in which case there is nothing to drag
    // and the check is skipped.
    const ComPtr<IDataObject> none = shellDataObjectOf({});
    if (none) {
        EXPECT_EQ(target->DragEnter(none.get(), 0, {1, 1}, &effect), S_OK);
        EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    }
}

TEST_F(QuickLaunchPadTest, DeleteRemovesTheSelectedShortcutOrTheFilesBelowASelectedFolder) {
    pad->addShortcut(folder.writeFile(L"Work\\a.txt", "a"));
    pad->addShortcut(folder.writeFile(L"Work\\b.txt", "b"));
    folder.writeFile(L"QuickLaunch1\\Kept\\inner.lnk", "i");
    folder.writeFile(L"QuickLaunch1\\Kept\\deeper\\more.lnk", "m");
    // The nested files were written directly, so the folder's row has to appear before it can be
    // selected further down.
    ASSERT_TRUE(shows(L"Kept"));

    pad->list().clearSelection();
    pad->deleteSelected();  // nothing selected: nothing goes
    pad->list().selectAll();
    pad->deleteSelected();  // two or more: nothing goes
    EXPECT_TRUE(folder.exists(L"QuickLaunch1\\a.lnk") && folder.exists(L"QuickLaunch1\\b.lnk"));

    selectOnly(rowNamed(L"a.lnk"));
    pad->deleteSelected();
    EXPECT_TRUE(gone(L"a.lnk"));
    EXPECT_TRUE(folder.exists(L"QuickLaunch1\\b.lnk"));
    EXPECT_TRUE(folder.exists(L"Work\\a.txt")) << "the target stays";

    // Deleting a selected folder works through all levels below it but takes files alone, so both
    // ".lnk" files go while "Kept\\deeper" remains.
    selectOnly(rowNamed(L"Kept"));
    pad->deleteSelected();
    EXPECT_FALSE(folder.exists(L"QuickLaunch1\\Kept\\inner.lnk"));
    EXPECT_FALSE(folder.exists(L"QuickLaunch1\\Kept\\deeper\\more.lnk"));
    EXPECT_TRUE(folder.exists(L"QuickLaunch1\\Kept\\deeper")) << "folders stay";
}

TEST_F(QuickLaunchPadTest, DeleteAllEmptiesTheShownGroupOnceConfirmed) {
    // The test holds the dialog itself, so it can queue an answer before the question is asked.
    MessageDialog dialog;
    const std::wstring target = folder.writeFile(L"Work\\a.txt", "a");
    pad->addShortcut(target);
    pressBar(2);
    pad->addShortcut(target);
    folder.writeFile(L"QuickLaunch2\\Sub\\x.lnk", "x");
    ASSERT_TRUE(shows(L"Sub"));

    // Cancel must come first: it has to leave the shortcut in place, so that the confirming round
    // still has something to delete.
    for (HWND answer : {dialog.dismissButton(), dialog.confirmButton()}) {
        std::wstring asked;
        // Capturing by reference works because the action runs inside the click below, before this
        // round's variables go away.
        guitest::whenShown(dialog.handle(), [&] {
            asked = guitest::windowText(dialog.messageLabel());
            SendMessageW(answer, BM_CLICK, 0, 0);
        });
        pad->items().deleteAllShortcutsItem->onClick();
        EXPECT_EQ(asked, L"删除所有快捷方式吗?");
        EXPECT_EQ(folder.exists(L"QuickLaunch2\\a.lnk"), answer == dialog.dismissButton());
    }
    EXPECT_FALSE(folder.exists(L"QuickLaunch2\\Sub\\x.lnk"));
    EXPECT_TRUE(folder.exists(L"QuickLaunch2\\Sub"));
    EXPECT_TRUE(folder.exists(L"QuickLaunch1\\a.lnk")) << "the other groups keep theirs";
    EXPECT_TRUE(folder.exists(L"Work\\a.txt"));
}

TEST_F(QuickLaunchPadTest, MenuItemsFollowTheSelection) {
    // The menu is opened for each reading because the flags are checked as they stand while it is
    // shown. They come back in the order rename, delete, icon, delete all.
    const auto states = [&] {
        pad->shortcutMenu().show(host.handle(), {10, 10});
        std::vector<bool> s{pad->items().renameShortcutItem->enabled, pad->items().deleteShortcutItem->enabled,
                            pad->items().shortcutIconItem->enabled, pad->items().deleteAllShortcutsItem->enabled};
        pad->shortcutMenu().close();
        return s;
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false})) << "an empty group";
    pad->addShortcut(folder.writeFile(L"Work\\a.txt", "a"));
    pad->addShortcut(folder.writeFile(L"Work\\b.txt", "b"));
    pad->list().clearSelection();
    // Rename, delete and icon need exactly one selected shortcut, so none and two give the same
    // result. Delete all needs just a group that is not empty, whatever is selected.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true}));
    selectOnly(rowNamed(L"a.lnk"));
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true}));
    pad->list().selectAll();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(QuickLaunchPadTest, RenameEditsTheSelectedShortcutsName) {
    pad->addShortcut(folder.writeFile(L"Work\\a.txt", "a"));
    selectOnly(rowNamed(L"a.lnk"));
    pad->renameSelected();
    HWND edit = ListView_GetEditControl(listView());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(guitest::windowText(edit), L"a") << "shortcuts go by their names";
    SetWindowTextW(edit, L"renamed");
    // Return commits the edit, but the renamed file may appear later, so the test pumps messages
    // until it is on disk.
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(guitest::pumpUntil([&] { return folder.exists(L"QuickLaunch1\\renamed.lnk"); }, 5s));
    EXPECT_FALSE(folder.exists(L"QuickLaunch1\\a.lnk"));
}

// The menu's rename opens the name for editing, and it stays open while the pointer rests on
// the pad, which selects what the pointer rests on.
TEST_F(QuickLaunchPadTest, RenameFromTheMenuStaysOpenWhileThePointerRests) {
    // These shortcuts are made without the pad, so bar 1 is pressed to have the folder read before
    // a row is selected.
    for (const wchar_t* name : {L"Work\\a.txt", L"Work\\b.txt"}) quicklaunch::addShortcut(1, folder.writeFile(name, "x"));
    pressBar(1);
    selectOnly(rowNamed(L"a.lnk"));
    PopupMenu& menu = pad->shortcutMenu();
    menu.show(host.handle(), {10, 10});
    // The item's index gives its rectangle in the menu, so the click takes the same path as a
    // user's. That matters here because closing the menu could take the focus from the name being
    // edited.
    guitest::clickAt(menu.handle(), guitest::centreOf(menu.itemRect(pad->items().renameShortcutItem.index())));
    const HWND edit = ListView_GetEditControl(listView());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(guitest::windowText(edit), L"a");

    const POINT other = rowCentre(rowNamed(L"b.lnk"));
    // The pointer rests on the other shortcut. Selecting it would move the focus and end the edit,
    // so the same edit control must survive, with the first shortcut still selected.
    SendMessageW(listView(), WM_MOUSEHOVER, 0, MAKELPARAM(other.x, other.y));
    guitest::pumpQueue();
    ASSERT_EQ(ListView_GetEditControl(listView()), edit) << "still editing";
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(pad->list().selectedIndex(), rowNamed(L"a.lnk"));
    SetWindowTextW(edit, L"renamed");
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(guitest::pumpUntil([&] { return folder.exists(L"QuickLaunch1\\renamed.lnk"); }, 5s));
    EXPECT_TRUE(folder.exists(L"QuickLaunch1\\b.lnk"));
}

// A refused name is told as typed, without the ".lnk" the pad never shows, and the name opens
// again as typed; the next try still keeps the shortcut a shortcut.
TEST_F(QuickLaunchPadTest, ARefusedNameIsToldAsTypedAndOpensAgain) {
    MessageDialog dialog;
    for (const wchar_t* name : {L"Work\\a.txt", L"Work\\b.txt"}) quicklaunch::addShortcut(1, folder.writeFile(name, "x"));
    pressBar(1);
    selectOnly(rowNamed(L"a.lnk"));
    pad->renameSelected();
    ASSERT_NE(ListView_GetEditControl(listView()), nullptr);
    std::wstring told;
    // The reply is queued before the name is committed, because the refusal dialog waits for an
    // answer.
    guitest::whenShown(dialog.handle(), [&] {
        told = guitest::windowText(dialog.messageLabel());
        SendMessageW(dialog.dismissButton(), BM_CLICK, 0, 0);
    });
    // "B" clashes with the existing "b.lnk", since Windows file names ignore case.
    SetWindowTextW(ListView_GetEditControl(listView()), L"B");
    SendMessageW(ListView_GetEditControl(listView()), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return ListView_GetEditControl(listView()) != nullptr; }, 5s));
    EXPECT_EQ(told, L"此位置已有名为“B”的文件或文件夹，请换一个名称。");
    // Reopening the name creates an edit control anew, so the handle is fetched again instead of
    // being kept from the first try.
    const HWND edit = ListView_GetEditControl(listView());
    EXPECT_EQ(guitest::windowText(edit), L"B");
    SetWindowTextW(edit, L"c");
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(guitest::pumpUntil([&] { return folder.exists(L"QuickLaunch1\\c.lnk"); }, 5s));
    EXPECT_TRUE(folder.exists(L"QuickLaunch1\\b.lnk"));
    EXPECT_FALSE(folder.exists(L"QuickLaunch1\\a.lnk"));
}

TEST_F(QuickLaunchPadTest, TypingReachesTheListOnlyForQ) {
    std::wstring typed;
    pad->list().onListMessage = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_CHAR) typed += wchar_t(wParam);
    };
    // Of these six characters just the two small q's get through; the capital Q is held back along
    // with the letter a, the digit and the space.
    for (wchar_t c : std::wstring(L"aQq1 q")) SendMessageW(listView(), WM_CHAR, c, 0);
    EXPECT_EQ(typed, L"qq");
}

TEST_F(QuickLaunchPadTest, CustomIconsAreStoredForTheSelectedShortcutInTheShownGroup) {
    // The content is no picture on purpose: the choice is stored by path, without regard to
    // whether the file can be decoded.
    const std::wstring picture = folder.writeFile(L"icons\\star.png", "not really a png");
    const std::wstring target = folder.writeFile(L"Work\\Report.txt", "r");
    pressBar(2);
    pad->addShortcut(target);
    pad->list().clearSelection();
    pad->setShortcutIcon(picture);
    EXPECT_EQ(quicklaunch::customIcon(2, target), L"") << "nothing selected";

    selectOnly(rowNamed(L"Report.lnk"));
    pad->setShortcutIcon(picture);
    // The section name carries the group number and the key is the target path in lower case. The
    // same target can therefore have a different icon in each group, and the case of the path does
    // not matter.
    EXPECT_EQ(settings().value(L"QL2", lowerAscii(target)), picture);
    pressBar(3);
    pad->addShortcut(target);
    EXPECT_EQ(quicklaunch::customIcon(3, target), L"") << "group 3 has its own choice";
    // A picture that does not decode is drawn as the shortcut's own icon, without a word.
    pressBar(2);
    // Painting at once makes the list try the picture now, so an error from it would be reported
    // before the next check.
    RedrawWindow(listView(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(reportedErrors.empty());

    selectOnly(rowNamed(L"Report.lnk"));
    pad->items().resetIconLink->onClick(*pad->items().resetIconLink);
    EXPECT_EQ(settings().value(L"QL2", lowerAscii(target)), L"");
}

TEST_F(QuickLaunchPadTest, TheIconPickerOffersThePicturesOfTheIconsFolder) {
    fs::create_directories(fs::path(folder.path()) / L"icons");
    int copied = 0;
    for (const auto& entry : fs::directory_iterator(builtInstallation() / L"icons")) {
        fs::copy(entry.path(), fs::path(folder.path()) / L"icons" / entry.path().filename());
        ++copied;
    }
    // Guards against an installation folder with too few icons, which would make the comparisons
    // below say little.
    ASSERT_GE(copied, 12);
    folder.writeFile(L"icons\\broken.png", "no picture");
    folder.writeFile(L"icons\\readme.txt", "t");
    pad->fillIconPicker();
    std::vector<std::wstring> offered;
    // The panel also holds labels, which are skipped so that only pictures are counted.
    for (const PicturePanel::Item* item : pad->iconPicker().zOrder())
        if (!item->isLabel) offered.push_back(item->name);
    EXPECT_EQ(int(offered.size()), copied) << "every picture that decodes, and no other file";
    EXPECT_TRUE(std::find(offered.begin(), offered.end(), L"star.png") != offered.end());
    RECT r;
    GetWindowRect(pad->iconPicker().handle(), &r);
    const int entries = copied + 2 + 2;  // with "." and ".."
    // The width follows the number of entries in the folder, the two undecodable files included.
    // With 12 copied icons, entries is 16, (16 - 2) / 6 is 2 in whole numbers, and 2 * 60 + 60
    // gives 180, unless the link needs more room.
    EXPECT_EQ(r.right - r.left, std::max((entries - 2) / 6 * 60 + 60, int(pad->items().moreIconsLink->bounds.right + 8)));
    EXPECT_EQ(r.bottom - r.top, 360 + 24);

    // A press on a picture gives it to the selected shortcut.
    const std::wstring target = folder.writeFile(L"Work\\a.txt", "a");
    pad->addShortcut(target);
    selectOnly(rowNamed(L"a.lnk"));
    for (PicturePanel::Item* item : pad->iconPicker().zOrder())
        if (item->name == L"star.png") item->onClick(*item);
    EXPECT_EQ(quicklaunch::customIcon(1, target), folder / L"icons\\star.png");
}

TEST_F(QuickLaunchPadTest, TipsShowTheTargetOnlyWithTheSwitch) {
    const std::wstring target = folder.writeFile(L"Work\\a.txt", "a");
    pad->addShortcut(target);
    folder.writeFile(L"QuickLaunch1\\plain.txt", "p");
    ASSERT_TRUE(shows(L"plain.txt"));
    // The callback rewrites the tip in place. It is preset to the row's name, so an empty result
    // shows that the pad cleared it.
    const auto tipOf = [&](const std::wstring& name) {
        std::wstring tip = name;
        pad->list().onInfoTip(rowNamed(name), tip);
        return tip;
    };
    EXPECT_EQ(tipOf(L"a.lnk"), target);
    EXPECT_EQ(tipOf(L"plain.txt"), L"") << "no shortcut, no tip";
    switches().set(OptionSwitches::Switch::QuickLaunchTips, false);
    EXPECT_EQ(tipOf(L"a.lnk"), L"");
}

TEST_F(QuickLaunchPadTest, AMissingGroupFolderShowsNothingAndLosesNothing) {
    const std::wstring target = folder.writeFile(L"Work\\a.txt", "a");
    pad->addShortcut(target);
    ASSERT_TRUE(shows(L"a.lnk"));
    fs::remove_all(fs::path(quicklaunch::groupFolder(2)));
    pressBar(2);
    // Waiting for the reading to finish matters: a count of 0 during it would prove nothing.
    ASSERT_TRUE(guitest::pumpUntil([&] { return !pad->list().listing(); }));
    EXPECT_EQ(pad->list().count(), 0) << "neither the Desktop's items nor those of a folder above";
    // With no folder behind the group, these calls must not fall back to another one. The checks
    // at the end look for files that such a mistake would have removed.
    pad->list().selectAll();
    pad->deleteSelected();
    pad->deleteAll();
    // Adding fails with an error and does not bring the folder back, as the next line confirms.
    EXPECT_THROW(pad->addShortcut(target), AppError);
    EXPECT_FALSE(folder.exists(L"QuickLaunch2")) << "made again only at the next start";

    pressBar(1);
    EXPECT_TRUE(shows(L"a.lnk"));
    EXPECT_TRUE(folder.exists(L"Work\\a.txt"));
    EXPECT_TRUE(folder.exists(L"config"));
}

// The pad in the main window: it opens folders in the active tab, and what it looks like.
class QuickLaunchInMainWindowTest : public ServicesFixture {
protected:
    QuickLaunchInMainWindowTest() {
        // All of this has to come before start(), since the main window is created there and finds
        // its skin and icons in the fixture's folder.
        keepShownWindowsQuiet();
        for (const char* part : {"Skin", "skinlogo", "icons"})
            fs::copy(builtInstallation() / part, fs::path(folder.path()) / part, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ~QuickLaunchInMainWindowTest() override { window.reset(); }

    MainWindow& start() {
        window = std::make_unique<MainWindow>();
        MoveWindow(window->handle(), 0, 0, 1280, 800, TRUE);
        window->show(SW_SHOWNORMAL);
        // Tests use the active pane without checking it, so start() waits until there is one. A
        // function that returns a value cannot use the ASSERT macros, hence EXPECT.
        EXPECT_TRUE(guitest::pumpUntil([&] { return window->tabs().activePane() != nullptr; }, 10s));
        return *window;
    }
    std::unique_ptr<MainWindow> window;
};

TEST_F(QuickLaunchInMainWindowTest, AFolderShortcutOpensInTheActivePane) {
    const std::wstring target = folder.makeFolder(L"Work\\Proj");
    MainWindow& w = start();
    QuickLaunchPad& pad = w.quickLaunchPad();
    pad.addShortcut(target);
    // Matching the beginning of the name finds the row whether or not the extension is displayed.
    // A missing row gives -1, which stops the test below.
    const int row = [&] {
        for (int r = 0; r < pad.list().count(); ++r)
            if (pad.list().displayName(r).starts_with(L"Proj")) return r;
        return -1;
    }();
    ASSERT_GE(row, 0);
    pad.openShortcut(row);
    FolderPane& pane = *w.tabs().activePane();
    // The pane may take a while to reach the folder. Both paths get a trailing backslash and case
    // is ignored, so a mere difference in spelling does not fail the test.
    EXPECT_TRUE(guitest::pumpUntil(
        [&] { return equalsIgnoreCaseAscii(withTrailingBackslash(pane.list().path()), withTrailingBackslash(target)); },
        5s));
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(QuickLaunchInMainWindowTest, CtrlDigitsSwitchGroupsAndSplitterMovesCentreTheBars) {
    MainWindow& w = start();
    QuickLaunchPad& pad = w.quickLaunchPad();
    {
        const guitest::HeldKeys control{VK_CONTROL};
        // The key is addressed to the file list of the active pane and goes through the main
        // window, which must pass it on to the pad. The braces release Ctrl before the splitter is
        // moved.
        EXPECT_TRUE(w.preTranslateMessage(guitest::keyMessage(w.tabs().activePane()->list().listView(), WM_KEYDOWN, '3')));
    }
    EXPECT_EQ(pad.currentGroup(), 3);

    // Measures afresh at each call, with the same sum of four bars and three gaps as on the bare
    // host. Inside it, w is the width of a bar and hides the main window of that name.
    const auto barsCentred = [&] {
        RECT row, first;
        GetClientRect(GetParent(pad.groupBar(1)), &row);
        GetWindowRect(pad.groupBar(1), &first);
        const int w = first.right - first.left;
        MapWindowPoints(nullptr, GetParent(pad.groupBar(1)), reinterpret_cast<POINT*>(&first), 2);
        return first.left == (row.right - (4 * w + 24)) / 2;
    };
    // Two positions are tried so that the bars must be centred again after a move, not just once.
    for (int percent : {55, 80}) {
        w.mainSplitter().setPercent(percent);
        EXPECT_TRUE(barsCentred()) << percent;
    }
}

TEST_F(QuickLaunchInMainWindowTest, Screenshots) {
    const std::wstring icons = folder / L"icons\\";
    // A mix of cases for drawing: two folders, a file with an extension, one without, and a drive
    // root. The first three get custom icons below, and the last two keep their own.
    std::vector<std::wstring> targets = {folder.makeFolder(L"Work\\Projects"), folder.makeFolder(L"Work\\Music"),
                                         folder.writeFile(L"Work\\notes.txt", "n"), folder.writeFile(L"Work\\README", "r"),
                                         L"C:\\"};
    MainWindow& w = start();
    QuickLaunchPad& pad = w.quickLaunchPad();
    for (const auto& target : targets) pad.addShortcut(target);
    quicklaunch::setCustomIcon(1, targets[0], icons + L"folder.png");
    quicklaunch::setCustomIcon(1, targets[1], icons + L"music.png");
    quicklaunch::setCustomIcon(1, targets[2], icons + L"document.png");
    // The icons were set behind the pad's back, so the list is told to repaint, and the queue is
    // pumped to let that happen before the picture is taken.
    InvalidateRect(pad.list().listView(), nullptr, TRUE);
    guitest::pumpQueue();
    // Counting colours is a rough test that icons and text were really drawn, not a blank area.
    // The empty group below has less to show, so its limit is lower.
    EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(pad.handle(), L"quick-launch-group")), 8);

    SendMessageW(pad.groupBar(3), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !pad.list().listing(); }));
    guitest::pumpQueue();
    EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(pad.handle(), L"quick-launch-empty-group")), 2);

    SendMessageW(pad.groupBar(1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !pad.list().listing(); }));
    // The icon entry of the menu is enabled only with a single shortcut selected.
    ListView_SetItemState(pad.list().listView(), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RECT bar;
    GetWindowRect(pad.handle(), &bar);
    pad.shortcutMenu().show(w.handle(), {bar.left + 20, bar.top + 60});
    PopupMenu& menu = pad.shortcutMenu();
    const BarItemRef& iconItem = pad.items().shortcutIconItem;
    const RECT item = menu.itemRect(iconItem.index());
    // The pointer moves onto the item before pressing it, as a real one would. The submenu may
    // open with a delay, so the test waits up to three seconds for it.
    SendMessageW(menu.handle(), WM_MOUSEMOVE, 0, MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    SendMessageW(menu.handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    SendMessageW(menu.handle(), WM_LBUTTONUP, 0, MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    ASSERT_TRUE(guitest::pumpUntil([&] { return iconItem->subMenu->isShown(); }, 3s));
    guitest::pumpQueue();
    // The menu and the picker are windows of their own, so the whole desktop is captured instead
    // of the pad.
    guitest::saveScreenshot(GetDesktopWindow(), L"quick-launch-icon-picker");
    EXPECT_TRUE(IsWindowVisible(pad.iconPicker().handle()));
    menu.close();
    EXPECT_TRUE(reportedErrors.empty());
}
