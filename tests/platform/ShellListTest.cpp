/*
 * Runs the shell list control, and the combo and tree that follow it, against real windows, real
 * files in a temporary folder and the real shell. A typical test makes files, shows their folder,
 * pumps messages until the reading has ended, and compares the rows with the names expected.
 * Changes made on disk afterwards reach the rows through the list's watcher, so the tests wait for
 * them with a time limit. Keys, clicks, notifications and drops are sent straight to the windows
 * or interfaces that take them. The fixture keeps a log of the list's events, which tests clear
 * before the step they want to examine.
 */
#include "platform/shell/ShellList.h"

#include <algorithm>
#include <chrono>
#include <map>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include "core/Paths.h"
#include "platform/shell/ClipboardFiles.h"
#include "platform/shell/DragDrop.h"
#include "platform/win/ErrorReport.h"
#include "platform/shell/FolderListing.h"
#include "platform/win/Ole.h"
#include "platform/shell/ShellCombo.h"
#include "platform/shell/ShellTree.h"
#include "platform/win/WorkPool.h"
#include "support/GuiTest.h"
#include "support/TempFolder.h"

using namespace std::chrono_literals;

namespace {
// Gives each test a fresh list in a visible window, with handlers that log its events and a filter
// that a test can switch by setting `hide`.
class ShellListTest : public testing::Test {
protected:
    // The body runs once all members are built, so the handlers can use `events` and `hide`
    // although both are declared after the list.
    ShellListTest() : window(L"shell list", 900, 600) {
        MoveWindow(list.handle(), 0, 0, 880, 560, TRUE);
        // Painting tests need a visible window: UpdateWindow sends no paint to a hidden one.
        ShowWindow(window.handle(), SW_SHOWNORMAL);
        // The three handlers write to one log, so a test can check the order of events and not
        // just that they came.
        list.onFillStart = [this] { events.push_back(L"start"); };
        // The filter returns true for a row to keep, while `hide` returns true for a name to drop.
        // An empty `hide` keeps everything, and it must be tested first because calling an empty
        // std::function throws.
        list.setRowFilter([this](std::size_t item) { return !hide || !hide(std::wstring(list.table().name(item))); });
        list.onFillComplete = [this] { events.push_back(L"complete"); };
        list.onFolderChanged = [this] { events.push_back(L"folder"); };
    }

    // The reading of the list's folder is done.
    void listed() { ASSERT_TRUE(guitest::pumpUntil([&] { return !list.listing(); }, 10s)); }
    // The folder is shown with its items.
    void show(const std::wstring& path) {
        // setPath only begins the reading, so rows are looked at after the wait. If the wait times
        // out, its ASSERT marks the test failed but returns from listed() alone, and the caller
        // goes on.
        list.setPath(path);
        listed();
    }
    // Names in row order, after sorting and filtering. The table behind the list may hold more
    // items than this returns.
    std::vector<std::wstring> shownNames() {
        std::vector<std::wstring> names;
        for (int row = 0; row < list.count(); ++row) names.push_back(list.displayName(row));
        return names;
    }
    // Gives -1 for a name not shown, so waits can test `>= 0` for appeared and `< 0` for gone. The
    // row is searched anew at each call, since rows move when items come, go or are sorted.
    int rowOf(const std::wstring& name) {
        const auto names = shownNames();
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : int(it - names.begin());
    }

    // Members are built from the top down and destroyed from the bottom up. OLE and the work pool
    // are therefore ready before the list and outlive it, and the list goes before its parent
    // window. Keep this order when adding members.
    OleApartment ole;
    WorkPool work{2};
    TempFolder folder;
    guitest::TestWindow window;
    ShellList list{window.handle(), work};
    std::vector<std::wstring> events;
    std::function<bool(const std::wstring& name)> hide;
};
}  // namespace

// A new folder is told at once and its items come once read, the window answering meanwhile;
// read again, the old items stay shown until the new ones come.
TEST_F(ShellListTest, AFolderIsReadInTheBackgroundAndItsItemsComeAfterTheChange) {
    folder.writeFile(L"a.txt", "a");
    folder.makeFolder(L"sub");
    // Called directly and not through show(), because the next checks look at the state before any
    // message has been pumped.
    list.setPath(folder.path());
    EXPECT_EQ(events, (std::vector<std::wstring>{L"start", L"folder"}));
    // The list gives a folder's path without a closing backslash, while the temporary folder's
    // path has one. Comparisons of the two add it.
    EXPECT_EQ(list.path() + L"\\", folder.path());
    EXPECT_TRUE(list.listing());
    EXPECT_EQ(list.count(), 0);
    listed();
    EXPECT_EQ(events, (std::vector<std::wstring>{L"start", L"folder", L"complete"}));
    EXPECT_EQ(shownNames(), (std::vector<std::wstring>{L"sub", L"a.txt"}));

    // Cleared so that the next comparison sees the events of the refresh alone.
    events.clear();
    folder.writeFile(L"b.txt", "b");
    list.refresh();
    EXPECT_EQ(list.count(), 2) << "shown while read again";
    listed();
    EXPECT_EQ(events, (std::vector<std::wstring>{L"start", L"complete"})) << "no folder change";
    EXPECT_EQ(shownNames(), (std::vector<std::wstring>{L"sub", L"a.txt", L"b.txt"}));

    // Another folder before the first one's items came: they never show.
    const std::wstring other = folder.makeFolder(L"other");
    folder.writeFile(L"other\\z.txt", "z");
    // No message is pumped between the two calls, so the first reading is replaced before its
    // items can be delivered. That folder holds sub, a.txt, b.txt and other, and any of these
    // names in the rows would betray it.
    list.setPath(folder.path());
    list.setPath(other);
    listed();
    guitest::pumpFor(100ms);  // the first folder's reading, ended meanwhile, would have delivered
    EXPECT_EQ(shownNames(), std::vector<std::wstring>{L"z.txt"});
}

// The row filter decides from the items held: applying it never reads the folder, so a file
// made meanwhile waits for the watcher, which a sleeping list lets wait until it wakes.
TEST_F(ShellListTest, TheRowFilterWorksOnTheItemsHeld) {
    folder.writeFile(L"keep.txt", "k");
    folder.writeFile(L"hide.tmp", "h");
    hide = [](const std::wstring& name) { return name.ends_with(L".tmp"); };
    show(folder.path());
    EXPECT_EQ(shownNames(), std::vector<std::wstring>{L"keep.txt"});
    // Both files are held although one row is shown: the filter hides rows and does not drop items
    // from the table.
    EXPECT_EQ(list.table().size(), 2u);

    list.setWatching(false);
    folder.writeFile(L"new.txt", "n");
    guitest::pumpFor(300ms);  // longer than a watch tick
    // Changing `hide` tells the list nothing. The rows stay as they are until applyFilter() asks
    // the filter again.
    hide = nullptr;
    events.clear();
    // Filtering ends within the call and starts no reading, yet it tells start and complete as a
    // reading does. Handlers of these events therefore run for both.
    list.applyFilter();
    EXPECT_FALSE(list.listing());
    EXPECT_EQ(events, (std::vector<std::wstring>{L"start", L"complete"}));
    EXPECT_EQ(shownNames(), (std::vector<std::wstring>{L"hide.tmp", L"keep.txt"})) << "what was read, no more";
    list.setWatching(true);
    // No message is pumped after setWatching(true), so new.txt must have been picked up inside
    // that call.
    EXPECT_EQ(shownNames(), (std::vector<std::wstring>{L"hide.tmp", L"keep.txt", L"new.txt"})) << "caught up at once";
}

// Items others create go where the sort puts them; any number of them, and of those deleted,
// are followed, and the selection stays on its items.
TEST_F(ShellListTest, FollowsFilesCreatedRenamedAndDeletedByOthers) {
    folder.writeFile(L"old.txt", "o");
    folder.writeFile(L"zz.txt", "z");
    show(folder.path());
    ASSERT_EQ(list.count(), 2);
    ASSERT_TRUE(list.selectName(L"zz.txt"));
    // The name mixes Hangul, an emoji that takes two UTF-16 units, an ampersand that menus would
    // read as a shortcut mark, and a %PATH% that could be expanded. It has to come through
    // unchanged.
    const std::wstring strange = L"새 파일 😀 R&D %PATH%.txt";
    folder.writeFile(strange, "n");
    folder.writeFile(L"a first.txt", "a");
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(strange) >= 0 && rowOf(L"a first.txt") >= 0; }, 5s));
    // The new items are not appended: "a first.txt" goes to the top and the Hangul name sorts
    // after the Latin ones.
    EXPECT_EQ(shownNames(), (std::vector<std::wstring>{L"a first.txt", L"old.txt", L"zz.txt", strange}));
    EXPECT_EQ(list.itemPath(rowOf(strange)), folder / strange);
    EXPECT_EQ(list.selectedCount(), 1);
    // zz.txt was row 1 when it was selected and is row 2 now that "a first.txt" stands above it. A
    // selection kept by row number would have ended on old.txt.
    EXPECT_EQ(list.selectedIndex(), rowOf(L"zz.txt")) << "the selection moved with its item";

    ASSERT_TRUE(MoveFileW((folder / L"old.txt").c_str(), (folder / L"new.txt").c_str()));
    // Waits for both halves of the rename, as the new name's arrival and the old one's removal
    // need not show at the same moment.
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(L"new.txt") >= 0 && rowOf(L"old.txt") < 0; }, 5s));

    ASSERT_TRUE(DeleteFileW((folder / strange).c_str()));
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(strange) < 0; }, 5s));
    EXPECT_EQ(shownNames(), (std::vector<std::wstring>{L"a first.txt", L"new.txt", L"zz.txt"}));

    // Many at once: more than are looked up one by one, then all of them gone again.
    for (int i = 0; i < 600; ++i) folder.writeFile(L"many" + std::to_wstring(i) + L".txt", "m");
    // The 600 new files join the three already there: "a first.txt", new.txt and zz.txt.
    ASSERT_TRUE(guitest::pumpUntil([&] { return list.count() == 603; }, 10s)) << list.count();
    // Row 0 is "a first.txt", so the 600 files take rows 1 to 600 and new.txt follows at 601.
    // Digits are compared as numbers, which puts many599 last; compared as text, many99 would be.
    EXPECT_EQ(list.displayName(1), L"many0.txt") << "in sorted place";
    EXPECT_EQ(list.displayName(600), L"many599.txt");
    EXPECT_EQ(list.displayName(601), L"new.txt");
    EXPECT_EQ(list.selectedIndex(), rowOf(L"zz.txt"));
    for (int i = 0; i < 600; ++i) DeleteFileW((folder / (L"many" + std::to_wstring(i) + L".txt")).c_str());
    ASSERT_TRUE(guitest::pumpUntil([&] { return list.count() == 3; }, 10s)) << list.count();
    EXPECT_EQ(list.selectedIndex(), rowOf(L"zz.txt"));
}

// Sorting through the real header control, from the order a new list starts with: by name,
// ascending.
TEST_F(ShellListTest, HeaderClicksSortAndTheSameColumnReverses) {
    for (const wchar_t* name : {L"file10.txt", L"file2.txt", L"File1.txt"}) folder.writeFile(name, "x");
    folder.writeFile(L"big.bin", std::string(5000, 'b'));
    folder.makeFolder(L"zeta");
    show(folder.path());
    // The folder comes first in spite of its z. Among the files letter case is ignored and digits
    // count as numbers, so File1, file2 and file10 follow in that order.
    EXPECT_EQ(shownNames(),
              (std::vector<std::wstring>{L"zeta", L"big.bin", L"File1.txt", L"file2.txt", L"file10.txt"}));

    HWND header = ListView_GetHeader(list.listView());
    // Presses and releases the button in the middle of the column's header. SendMessage returns
    // once the window has handled the message, so the rows can be compared right after the click.
    auto clickColumn = [&](int column) {
        RECT r;
        Header_GetItemRect(header, column, &r);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(header, WM_LBUTTONUP, 0, at);
    };
    clickColumn(0);  // the column in use again: reversed, folders still first
    EXPECT_EQ(shownNames(),
              (std::vector<std::wstring>{L"zeta", L"file10.txt", L"file2.txt", L"File1.txt", L"big.bin"}));
    // A newly chosen column starts ascending, although the name column had just been reversed.
    // big.bin has 5000 bytes against one byte for the other files, so it comes last.
    clickColumn(1);  // by size
    EXPECT_EQ(shownNames().back(), L"big.bin");
    EXPECT_EQ(list.table().sortColumn(), SortColumn::Size);
    EXPECT_TRUE(list.table().ascending());
}

// A reading begun before the list is handed to it (a new tab's read-ahead) is taken over when
// it is of the folder shown, whatever the letter case, and its items sorted as the list sorts;
// a reading of another folder is not used.
TEST_F(ShellListTest, AReadingBegunAheadIsTakenOverByItsFolderOnly) {
    for (const wchar_t* name : {L"file10.txt", L"file2.txt"}) folder.writeFile(name, "x");
    folder.writeFile(L"big.bin", std::string(5000, 'b'));
    const std::wstring other = folder.makeFolder(L"zeta");
    show(folder.path());
    list.sortByColumn(SortColumn::Size);
    // The two one-byte files are equal in size and stand in name order, with 2 before 10. The
    // 5000-byte file ends the list and the folder still leads it.
    const std::vector<std::wstring> bySize = {L"zeta", L"file2.txt", L"file10.txt", L"big.bin"};
    ASSERT_EQ(shownNames(), bySize);

    // The same folder spelled differently: the path is put in upper case in place, which keeps its
    // length.
    std::wstring upperCase = folder.path();
    CharUpperBuffW(upperCase.data(), DWORD(upperCase.size()));
    // The reading is sorted by name while the list is sorted by size, so taking it over unchanged
    // would show the wrong order.
    auto ahead = std::make_shared<FolderListing>(work, ShellLocation::fromPath(upperCase), SortColumn::Name, true);
    ASSERT_TRUE(guitest::pumpUntil([&] { return ahead->listed(); }));  // done before it is taken
    // Written after the read-ahead has ended, so it can't be among its items. Its absence from the
    // rows checked below proves that they came from the read-ahead and not from a new reading.
    folder.writeFile(L"late.txt", "late");
    list.setFolder(ShellLocation::fromPath(folder.path()), ahead);
    listed();
    EXPECT_EQ(shownNames(), bySize) << "the read-ahead's items, from before late.txt";
    EXPECT_EQ(list.table().sortColumn(), SortColumn::Size);
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(L"late.txt") >= 0; }, 5s)) << "then the watcher's";

    // A reading of the empty folder zeta, offered for its parent. Had it been used, the list would
    // show no items.
    auto elsewhere = std::make_shared<FolderListing>(work, ShellLocation::fromPath(other), SortColumn::Name, true);
    list.setFolder(ShellLocation::fromPath(folder.path()), elsewhere);
    listed();
    // zeta, file2.txt, file10.txt, big.bin and late.txt, all from a reading of the right folder.
    EXPECT_EQ(list.count(), 5);
}

// What the listing knows of each item, from the disk, from a read ahead and for an item that
// appears later.
TEST_F(ShellListTest, ItemsComeWithTheirSizeTimeAndAttributes) {
    folder.writeFile(L"five.bin", "12345");
    folder.makeFolder(L"sub");
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW((folder / L"five.bin").c_str(), GetFileExInfoStandard, &data));
    // The time is taken from the file system directly, so the list's value is compared with an
    // independent source.
    const std::uint64_t written = fileTimeTicks(data.ftLastWriteTime);
    // The same checks for each way the items arrive, with `how` naming the way in a failure. Rows
    // are looked up at each call, since a new reading may place them differently.
    auto check = [&](const char* how) {
        const int five = rowOf(L"five.bin"), sub = rowOf(L"sub");
        ASSERT_GE(five, 0) << how;
        ASSERT_GE(sub, 0) << how;
        EXPECT_EQ(list.fileSize(five), 5) << how;
        EXPECT_EQ(list.writeTime(five), written) << how;
        EXPECT_TRUE(list.touchedToday(five)) << how;
        EXPECT_FALSE(list.isFolder(five)) << how;
        EXPECT_TRUE(list.isFolder(sub)) << how;
    };
    show(folder.path());
    check("listed");
    // Unlike in the test before, the reading is handed over without waiting for its end, so it may
    // still be running when the list takes it.
    list.setFolder(ShellLocation::fromPath(folder.path()),
                   std::make_shared<FolderListing>(work, ShellLocation::fromPath(folder.path()), SortColumn::Name, true));
    listed();
    check("read ahead");

    folder.writeFile(L"later.txt", "1234567");
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(L"later.txt") >= 0; }, 5s));
    // This item came through the watcher and not with a reading of the folder, and it must still
    // carry its size: seven characters, seven bytes.
    EXPECT_EQ(list.fileSize(rowOf(L"later.txt")), 7);
}

// Checks what the list tells about single rows, from flags and column texts to the shell's own
// identifier for an item.
TEST_F(ShellListTest, ItemFactsAndTexts) {
    folder.writeFile(L"doc.txt", std::string(1500, 'd'));
    folder.makeFolder(L"dir");
    folder.writeFile(L"hidden.ini", "h");
    // Both attributes are set because the shell treats hidden system files as a stricter case than
    // files that are merely hidden.
    ASSERT_TRUE(SetFileAttributesW((folder / L"hidden.ini").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    show(folder.path());
    EXPECT_GE(rowOf(L"hidden.ini"), 0) << "hidden files are shown";
    const int doc = rowOf(L"doc.txt"), dir = rowOf(L"dir");
    ASSERT_GE(doc, 0);
    ASSERT_GE(dir, 0);
    EXPECT_FALSE(list.isFolder(doc));
    EXPECT_TRUE(list.isFolder(dir));
    EXPECT_TRUE(list.isFileSystem(doc));
    EXPECT_FALSE(list.isLink(doc));
    EXPECT_TRUE(list.canRename(doc));
    // Sizes are rounded up to whole kilobytes: 1500 / 1024 is about 1.46 and gives "2 KB". A
    // folder gets an empty text, not a zero.
    EXPECT_EQ(list.sizeText(doc), L"2 KB");
    EXPECT_EQ(list.sizeText(dir), L"");
    EXPECT_FALSE(list.typeText(doc).empty());
    EXPECT_FALSE(list.modifiedText(doc).empty());
    EXPECT_GE(list.imageIndex(doc), 0);
    const IdList idList = list.itemIdList(doc);
    wchar_t path[MAX_PATH];
    // The shell turns the ID list back into a path, which shows that it is absolute and names the
    // right item.
    ASSERT_TRUE(SHGetPathFromIDListW(idList.get(), path));
    EXPECT_EQ(std::wstring(path), folder / L"doc.txt");
    EXPECT_TRUE(list.stillValid(doc));
    // No message is pumped between the deletion and the next check, so the row is still there.
    // stillValid() has to answer from the disk and not from what the list holds.
    DeleteFileW((folder / L"doc.txt").c_str());
    EXPECT_FALSE(list.stillValid(doc));
}

// My Computer is a virtual folder without a path of its own, so it is opened by ID list and path()
// is empty for it.
TEST_F(ShellListTest, VirtualMyComputerListsItsDrives) {
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    list.setIdList(computer.get());
    listed();
    EXPECT_EQ(list.path(), L"");
    bool sawC = false;
    // The drives present and their order depend on the machine, so only C: is looked for. Unlike
    // an ordinary folder, a drive root keeps its closing backslash.
    for (int row = 0; row < list.count(); ++row)
        if (list.itemPath(row) == L"C:\\") {
            sawC = true;
            EXPECT_TRUE(list.isFolder(row));
            EXPECT_TRUE(list.isFileSystem(row));
        }
    EXPECT_TRUE(sawC);
}

// Covers the fallback for a path that can't be opened, and the two ways up: the method and the
// Backspace key.
TEST_F(ShellListTest, UnparsablePathShowsTheDesktopAndUpStopsThere) {
    show(L"Q:\\no such place\\");
    EXPECT_TRUE(list.folder().isDesktop());
    // Two levels are made, so going up twice, from a\b to a and from there to the temporary
    // folder, ends on a path that can be checked.
    const std::wstring sub = folder.makeFolder(L"a\\b");
    show(sub);
    list.goUp();
    listed();
    EXPECT_EQ(list.path(), folder / L"a");
    SendMessageW(list.listView(), WM_KEYDOWN, VK_BACK, 0);  // Backspace goes up too
    listed();
    EXPECT_EQ(list.path() + L"\\", folder.path());
}

TEST_F(ShellListTest, Screenshot) {
    for (const wchar_t* name : {L"报告 2026.docx", L"照片.jpg", L"notes.txt", L"setup.exe"}) folder.writeFile(name, "x");
    folder.makeFolder(L"文档");
    show(folder.path());
    // Each view style is paired with the name its screenshot is saved under.
    const std::pair<ShellList::ViewStyle, const wchar_t*> views[] = {
        {ShellList::ViewStyle::Report, L"shell-list-report"}, {ShellList::ViewStyle::Icon, L"shell-list-icon"},
        {ShellList::ViewStyle::SmallIcon, L"shell-list-small-icon"}, {ShellList::ViewStyle::List, L"shell-list-list"}};
    for (const auto& [style, shot] : views) {
        list.setViewStyle(style);
        EXPECT_EQ(list.viewStyle(), style);
        // Lets the messages caused by the change of view be handled, painting included, before the
        // picture is taken.
        guitest::pumpQueue();
        // A crude check that something was drawn: a blank list would have very few colours.
        EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(window.handle(), shot)), 4) << testing::PrintToString(std::wstring(shot));
    }
}

TEST_F(ShellListTest, RenameAndNewFolderThroughTheEditor) {
    folder.writeFile(L"a.txt", "a");
    show(folder.path());
    HWND lv = list.listView();
    // Drives one edit as a user would. The row is focused first because F2 carries no row of its
    // own. The final key goes to the editor window, and the wait ensures that it has closed before
    // the caller looks at the disk.
    auto edit = [&](int row, const std::wstring& text, WPARAM key) {
        ListView_SetItemState(lv, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        SendMessageW(lv, WM_KEYDOWN, VK_F2, 0);
        HWND editor = ListView_GetEditControl(lv);
        ASSERT_TRUE(editor) << "F2 opens the editor";
        SetWindowTextW(editor, text.c_str());
        SendMessageW(editor, WM_KEYDOWN, key, 0);
        ASSERT_TRUE(guitest::pumpUntil([&] { return !ListView_GetEditControl(lv); }));
    };
    edit(0, L"b 报告 한.txt", VK_RETURN);
    EXPECT_TRUE(folder.exists(L"b 报告 한.txt"));
    EXPECT_FALSE(folder.exists(L"a.txt"));
    EXPECT_EQ(shownNames(), std::vector<std::wstring>{L"b 报告 한.txt"});

    // After Escape the file must keep its name, whatever was typed.
    edit(0, L"escaped.txt", VK_ESCAPE);
    EXPECT_TRUE(folder.exists(L"b 报告 한.txt"));

    // The editor is fetched without pumping messages, so the folder must have been made, put in
    // the list and opened for editing within this call.
    list.createNewFolder(L"新建文件夹");
    HWND editor = ListView_GetEditControl(lv);
    ASSERT_TRUE(editor) << "a new folder opens its name for editing";
    EXPECT_EQ(guitest::windowText(editor), L"新建文件夹");
    SetWindowTextW(editor, L"项目");
    SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !ListView_GetEditControl(lv); }));
    EXPECT_TRUE(folder.exists(L"项目"));
    // Naming the folder renames the one already made, so nothing may be left under the proposed
    // name.
    EXPECT_FALSE(folder.exists(L"新建文件夹"));

    // Now the proposed name is taken, so the next new folder has to choose another: the same name
    // with " (2)" added.
    folder.makeFolder(L"新建文件夹");
    guitest::pumpUntil([&] { return rowOf(L"新建文件夹") >= 0; }, 3s);
    list.createNewFolder(L"新建文件夹");
    ASSERT_TRUE(ListView_GetEditControl(lv));
    // Escape cancels the renaming, not the creation: the folder stays under its proposed name.
    SendMessageW(ListView_GetEditControl(lv), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(folder.exists(L"新建文件夹 (2)"));
    EXPECT_GE(rowOf(L"新建文件夹 (2)"), 0);
}

// A name the list cannot take is refused with its reason, and the editor opens again with the
// typed text for another try, until Escape cancels it without a word.
TEST_F(ShellListTest, RefusedNamesSayWhyAndTheEditorOpensAgainWithTheTypedText) {
    using Reason = ShellList::RenameRefusal::Reason;
    folder.writeFile(L"a.txt", "a");
    folder.writeFile(L"b.txt", "b");
    folder.makeFolder(L"sub");
    show(folder.path());
    std::vector<ShellList::RenameRefusal> refusals;
    list.onRenameRefused = [&](const ShellList::RenameRefusal& refusal) { refusals.push_back(refusal); };
    HWND lv = list.listView();
    // Types into the open editor and presses Enter. It returns false when no editor is open, which
    // lets the caller's ASSERT stop the test.
    const auto type = [&](const std::wstring& text) {
        HWND editor = ListView_GetEditControl(lv);
        if (!editor) return false;
        SetWindowTextW(editor, text.c_str());
        SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
        return true;
    };
    // The editor comes back some time after the refusal, so its return is waited for and not
    // expected at once.
    const auto reopened = [&] { return guitest::pumpUntil([&] { return ListView_GetEditControl(lv) != nullptr; }, 3s); };
    // A sent WM_KEYDOWN does not change the keyboard state, so Escape is also held down for code
    // that asks whether the key is pressed.
    const auto escape = [&] {
        const guitest::HeldKeys escapeKey{VK_ESCAPE};
        SendMessageW(ListView_GetEditControl(lv), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    const std::vector<std::wstring> before = shownNames();

    // Empty, blank and dots-only names count as no name, and separators, colons and wildcards as
    // bad characters. B.TXT clashes with b.txt because case is ignored, and "sub" shows that a
    // folder blocks a file's name as well.
    const struct {
        const wchar_t* typed;
        Reason reason;
    } cases[] = {
            {L"", Reason::NoName},           {L"   ", Reason::NoName},          {L"..", Reason::NoName},
            {L"x/y.txt", Reason::BadCharacters}, {L"c:d", Reason::BadCharacters}, {L"a\\b.txt", Reason::BadCharacters},
            {L"为什么?.txt", Reason::BadCharacters}, {L"<b>|\"q\"*", Reason::BadCharacters},
            {L"B.TXT", Reason::NameTaken},   {L"sub", Reason::NameTaken},
    };
    // Every case starts again from a.txt and must leave the folder as it was, so the cases do not
    // depend on one another.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        refusals.clear();
        list.editName(rowOf(L"a.txt"));
        ASSERT_TRUE(type(c.typed));
        ASSERT_TRUE(guitest::pumpUntil([&] { return !refusals.empty(); }, 3s)) << "told why";
        EXPECT_EQ(refusals[0].reason, c.reason);
        // The refusal carries the text exactly as typed, blanks included, beside the item's
        // present name.
        EXPECT_EQ(refusals[0].typed, c.typed);
        EXPECT_EQ(refusals[0].name, L"a.txt");
        ASSERT_TRUE(reopened());
        EXPECT_EQ(guitest::windowText(ListView_GetEditControl(lv)), c.typed) << "typed text kept";
        escape();
        ASSERT_TRUE(guitest::pumpUntil([&] { return !ListView_GetEditControl(lv); }));
        guitest::pumpQueue();  // a refusal would be told from the queue
        EXPECT_EQ(refusals.size(), 1u) << "Escape says nothing, also for an emptied name";
        EXPECT_EQ(shownNames(), before);
        EXPECT_TRUE(folder.exists(L"a.txt") && folder.exists(L"b.txt") && folder.exists(L"sub"));
    }

    // The system refuses a file in use, and gives its reason.
    refusals.clear();
    // A share mode of 0 keeps others from opening the file while this handle is open, so the
    // system itself refuses the rename although the name is fine.
    const HANDLE held = CreateFileW((folder / L"a.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    list.editName(rowOf(L"a.txt"));
    ASSERT_TRUE(type(L"c.txt"));
    // The outcome is stored and the handle closed before the ASSERT, so a failed wait can't leave
    // the file locked.
    const bool told = guitest::pumpUntil([&] { return !refusals.empty(); }, 3s);
    CloseHandle(held);
    ASSERT_TRUE(told);
    EXPECT_EQ(refusals[0].reason, Reason::SystemRefused);
    EXPECT_FALSE(refusals[0].systemText.empty());
    ASSERT_TRUE(reopened());
    EXPECT_EQ(guitest::windowText(ListView_GetEditControl(lv)), L"c.txt");
    // Closed, the file takes the same name at the next try.
    ASSERT_TRUE(type(L"c.txt"));
    // The retry goes through the reopened editor without calling editName() again. The single
    // refusal counted below shows that this second try was accepted.
    EXPECT_TRUE(guitest::pumpUntil([&] { return folder.exists(L"c.txt"); }, 3s));
    EXPECT_FALSE(folder.exists(L"a.txt"));
    EXPECT_EQ(refusals.size(), 1u);
}

// The combo holds the chain of folders from the Desktop down to the one the list shows, and
// follows the list as it moves.
TEST_F(ShellListTest, ComboShowsTheAncestorsAndOpensThePickedOne) {
    ShellCombo combo(window.handle(), list);
    MoveWindow(combo.handle(), 0, 0, 400, 24, TRUE);
    EXPECT_TRUE(combo.entry(0).isDesktop());
    const std::wstring deep = folder.makeFolder(L"上层\\R&D 한");
    show(deep);
    // The number of entries depends on how deep the temporary folder lies, so later checks count
    // back from the end. At least three are certain: the Desktop, the parent folder and the folder
    // itself.
    const int n = combo.entryCount();
    ASSERT_GE(n, 3);
    EXPECT_TRUE(combo.entry(0).isDesktop());
    EXPECT_EQ(combo.entry(n - 1).path(), deep);
    EXPECT_EQ(combo.entry(n - 2).path(), folder / L"上层");
    EXPECT_EQ(SendMessageW(combo.comboBox(), CB_GETCURSEL, 0, 0), n - 1);
    for (int i = 0; i < n; ++i) {
        COMBOBOXEXITEMW item{};
        wchar_t text[MAX_PATH];
        item.mask = CBEIF_INDENT | CBEIF_TEXT;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        ASSERT_TRUE(SendMessageW(combo.comboBox(), CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        // Each entry is the child of the one above it, so its indent equals its position.
        EXPECT_EQ(item.iIndent, i);
        if (i == n - 1) {
            // The text is the folder's own name, not its path, and the ampersand is kept.
            EXPECT_EQ(std::wstring(text), L"R&D 한");
        }
    }

    SendMessageW(combo.comboBox(), CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return SendMessageW(combo.comboBox(), CB_GETDROPPEDSTATE, 0, 0) != 0; }));
    guitest::pumpQueue();
    // The dropped list is a window of its own that can reach beyond the parent, so the whole
    // desktop is captured.
    guitest::saveScreenshot(GetDesktopWindow(), L"shell-combo-dropped");
    SendMessageW(combo.comboBox(), CB_SHOWDROPDOWN, FALSE, 0);

    // Picking an entry as the user does: the selection changes, the combo tells its parent.
    SendMessageW(combo.comboBox(), CB_SETCURSEL, n - 2, 0);
    // CB_SETCURSEL does not send the notification a user's choice would cause, so it is sent by
    // hand to the combo's own window.
    SendMessageW(combo.handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.comboBox()));
    EXPECT_EQ(list.path(), folder / L"上层");
    // The picked folder is one level up, so the chain is one entry shorter. goUp() below takes off
    // another, leaving the temporary folder as the last.
    EXPECT_EQ(combo.entryCount(), n - 1);
    list.goUp();
    listed();
    EXPECT_EQ(combo.entryCount(), n - 2);
    EXPECT_EQ(combo.entry(combo.entryCount() - 1).path() + L"\\", folder.path());
}

// The tree and the list are tied both ways: the tree selects what the list shows, and a node
// selected in the tree opens in the list unless onChanging forbids it.
TEST_F(ShellListTest, TreeShowsTheDrivesAndFollowsTheListBothWays) {
    ShellTree tree(window.handle(), list);
    MoveWindow(tree.handle(), 0, 0, 320, 560, TRUE);
    int fills = 0;
    tree.onFillComplete = [&] { ++fills; };
    const HTREEITEM root = tree.root();
    ASSERT_TRUE(root);
    EXPECT_EQ(tree.level(root), 0);
    EXPECT_TRUE(tree.location(root).isDesktop());
    EXPECT_EQ(tree.imageIndex(root), systemSmallIconIndex(tree.location(root).idList().get()))
        << "the Desktop keeps its own icon, though its folder is a plain one";
    // The same icon check for the Desktop's children, comparing the tree's index with the one the
    // system gives for that location.
    for (HTREEITEM n = tree.firstChild(root); n; n = tree.nextSibling(n))  // Documents and the like too
        EXPECT_EQ(tree.imageIndex(n), systemSmallIconIndex(tree.location(n).idList().get())) << tree.text(n);

    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computerList(drives);
    HTREEITEM computer = nullptr;
    // My Computer is recognised by its ID list, because it has no path and its name depends on the
    // system's language.
    for (HTREEITEM n = tree.firstChild(root); n; n = tree.nextSibling(n))
        if (ILIsEqual(tree.location(n).idList().get(), computerList.get())) computer = n;
    ASSERT_TRUE(computer) << "My Computer under the Desktop";
    EXPECT_EQ(tree.level(computer), 1);
    // The children are read right after this call, so expanding has to fill the node before it
    // returns.
    tree.expand(computer);
    EXPECT_GT(fills, 0);
    HTREEITEM driveC = nullptr;
    for (HTREEITEM n = tree.firstChild(computer); n; n = tree.nextSibling(n))
        if (tree.location(n).path() == L"C:\\") driveC = n;
    ASSERT_TRUE(driveC);
    EXPECT_EQ(tree.level(driveC), 2);
    EXPECT_FALSE(tree.text(driveC).empty());
    EXPECT_GE(tree.imageIndex(driveC), 0);

    // The list moves: the tree selects the folder, expanding the way to it.
    const std::wstring deep = folder.makeFolder(L"甲\\乙");
    // The tree has never opened the way to this folder, so it must add and expand the nodes in
    // between before it can select the last one.
    show(deep);
    ASSERT_TRUE(tree.selected());
    EXPECT_EQ(tree.location(tree.selected()).path(), deep);
    EXPECT_EQ(tree.text(tree.selected()), L"乙");

    // A node picked in the tree opens in the list.
    const HTREEITEM parent = TreeView_GetParent(tree.treeView(), tree.selected());
    // Selecting a node changes the list's path within the call. The path can be checked at once,
    // though the items may still be on their way.
    tree.select(parent);
    EXPECT_EQ(list.path(), folder / L"甲");

    // onChanging can keep the selection, and the list, where they are.
    tree.onChanging = [](HTREEITEM, bool& allow) { allow = false; };
    tree.select(driveC);
    EXPECT_EQ(list.path(), folder / L"甲");
    guitest::pumpQueue();
    guitest::saveScreenshot(window.handle(), L"shell-tree");
}

namespace {
// Sends a key with its modifiers held. SendMessage returns after the key has been handled, and
// `held` lives until the function ends, so the handler finds Ctrl or Shift down when it asks for
// the key state.
void pressKey(HWND window, WORD key, std::initializer_list<int> modifiers = {}) {
    const guitest::HeldKeys held(modifiers);
    SendMessageW(window, WM_KEYDOWN, key, 0);
}

}  // namespace

TEST_F(ShellListTest, ItemDrawingLooksTipsAndTheMessageHook) {
    folder.writeFile(L"marked.txt", "m");
    folder.writeFile(L"plain.txt", "p");
    show(folder.path());
    // The folder has exactly two files, so the rows are 0 and 1 and `1 - marked` below is the
    // other row.
    const int marked = rowOf(L"marked.txt");
    constexpr COLORREF red = RGB(250, 10, 10);
    list.onCustomDrawItem = [&](int row, ShellList::ItemLook& look) {
        if (row == marked) {
            look.background = red;
            look.fontStyle = ShellList::ItemLook::Bold;
        }
    };
    std::map<int, COLORREF> painted;
    std::map<int, LONG> weights;
    // Looks at what was really drawn, once the item is finished: a pixel near the label's right
    // edge, away from the short name, gives the background, and the font still selected in the DC
    // gives the weight.
    list.onAdvancedCustomDrawItem = [&](int row, DrawStage stage, HDC dc, bool&) {
        if (stage != DrawStage::PostPaint) return;
        RECT label;
        ListView_GetItemRect(list.listView(), row, &label, LVIR_LABEL);
        painted[row] = GetPixel(dc, label.right - 2, (label.top + label.bottom) / 2);
        LOGFONTW font{};
        GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
        weights[row] = font.lfWeight;
    };
    int listPaints = 0;
    list.onCustomDraw = [&](HDC) { ++listPaints; };
    // Invalidating and then updating paints before UpdateWindow returns, so the handlers have
    // filled both maps by the time they are checked.
    InvalidateRect(list.listView(), nullptr, TRUE);
    UpdateWindow(list.listView());
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[marked], red);
    EXPECT_NE(painted[1 - marked], red);
    EXPECT_GE(weights[marked], FW_BOLD);
    EXPECT_LT(weights[1 - marked], FW_BOLD);
    EXPECT_GT(listPaints, 0);
    guitest::saveScreenshot(window.handle(), L"shell-list-custom-draw");

    // An item drawn entirely by its owner.
    list.onAdvancedCustomDrawItem = [&](int row, DrawStage stage, HDC, bool& defaultDraw) {
        // Clearing defaultDraw before painting takes over this one row. The other row keeps its
        // normal drawing.
        if (stage == DrawStage::PrePaint && row == marked) defaultDraw = false;
    };
    list.onCustomDrawItem = nullptr;
    InvalidateRect(list.listView(), nullptr, TRUE);
    UpdateWindow(list.listView());

    // The tip: the whole text comes from the handler.
    list.onInfoTip = [](int, std::wstring& tip) { tip += L"\t\rText Document\t\r1 KB"; };
    wchar_t tipText[INFOTIPSIZE] = L"";
    NMLVGETINFOTIPW ask{};
    ask.hdr = {list.listView(), 0, UINT(LVN_GETINFOTIPW)};
    ask.pszText = tipText;
    ask.cchTextMax = INFOTIPSIZE;
    ask.iItem = marked;
    // A list view sends its notifications to its parent, so the request goes to the list's outer
    // window and the answer is written into tipText.
    SendMessageW(list.handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask));
    EXPECT_EQ(std::wstring(tipText), L"marked.txt\t\rText Document\t\r1 KB");
    HWND tip = ListView_GetToolTips(list.listView());
    ASSERT_TRUE(tip);
    list.hideToolTip();
    EXPECT_FALSE(IsWindowVisible(tip));

    // The hook sees messages after the list view handled them.
    std::vector<UINT> seen;
    int topWhenSeen = -1;
    list.onListMessage = [&](UINT message, WPARAM, LPARAM) {
        seen.push_back(message);
        // Row 0 has the focus before the Down key. Finding row 1 focused here shows that the list
        // view has already acted on the key; a hook run earlier would see 0.
        if (message == WM_KEYDOWN) topWhenSeen = ListView_GetNextItem(list.listView(), -1, LVNI_FOCUSED);
    };
    ListView_SetItemState(list.listView(), 0, LVIS_FOCUSED, LVIS_FOCUSED);
    SendMessageW(list.listView(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_NE(std::find(seen.begin(), seen.end(), UINT(WM_KEYDOWN)), seen.end());
    EXPECT_EQ(topWhenSeen, 1) << "the list moved the focus before the hook ran";
}

TEST_F(ShellListTest, StateImagesSetTheRowHeightAndIconSpacingIsKept) {
    folder.writeFile(L"a.txt", "a");
    show(folder.path());
    RECT before{}, row{};
    ListView_GetItemRect(list.listView(), 0, &before, LVIR_BOUNDS);
    // One pixel wide and 20 high: the image list serves to stretch the rows without taking up
    // width.
    HIMAGELIST state = ImageList_Create(1, 20, ILC_COLOR32, 1, 0);
    list.setImageList(ShellList::ImageKind::State, state);
    ListView_GetItemRect(list.listView(), 0, &row, LVIR_BOUNDS);
    // Guards the test itself: if rows were 20 pixels high from the start, the next check would
    // prove nothing.
    EXPECT_LT(before.bottom - before.top, 20);
    EXPECT_GE(row.bottom - row.top, 20);  // the list view adds its own pixel of spacing
    EXPECT_LE(row.bottom - row.top, 21);

    list.setViewStyle(ShellList::ViewStyle::Icon);
    list.setIconSpacing(100, 90);
    // FALSE asks for the spacing of the large icon view. The low word is the horizontal distance,
    // the high word the vertical one.
    const DWORD spacing = DWORD(SendMessageW(list.listView(), LVM_GETITEMSPACING, FALSE, 0));
    EXPECT_EQ(LOWORD(spacing), 100);
    EXPECT_EQ(HIWORD(spacing), 90);
    list.setViewStyle(ShellList::ViewStyle::Report);
    list.setViewStyle(ShellList::ViewStyle::Icon);  // the spacing set stays with the view
    EXPECT_EQ(DWORD(SendMessageW(list.listView(), LVM_GETITEMSPACING, FALSE, 0)), spacing);
    // The test owns the image list, so it is taken out of the control before it is destroyed. In
    // the other order the control would be left with a dead handle.
    list.setImageList(ShellList::ImageKind::State, nullptr);
    ImageList_Destroy(state);
}

// Goes through the whole way of copy and paste, then cut and paste, with the list moving to
// another folder in between.
TEST_F(ShellListTest, ClipboardKeysCopyCutAndPaste) {
    const std::wstring source = folder.makeFolder(L"from");
    const std::wstring target = folder.makeFolder(L"to");
    folder.writeFile(L"from\\R&D %x% 한.txt", "copy me");
    folder.writeFile(L"from\\moved.txt", "move me");
    show(source);
    HWND lv = list.listView();

    ListView_SetItemState(lv, rowOf(L"R&D %x% 한.txt"), LVIS_SELECTED, LVIS_SELECTED);
    pressKey(lv, 'C', {VK_CONTROL});
    show(target);
    pressKey(lv, 'V', {VK_CONTROL});
    // Read straight after the key, so the paste has to be finished when the key press returns. The
    // row, in contrast, is waited for below.
    EXPECT_EQ(folder.readFile(L"to\\R&D %x% 한.txt"), "copy me");
    EXPECT_TRUE(folder.exists(L"from\\R&D %x% 한.txt"));
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(L"R&D %x% 한.txt") >= 0; }, 5s)) << "the list shows the copy";

    show(source);
    // Makes sure that moved.txt is the only item cut.
    list.clearSelection();
    ListView_SetItemState(lv, rowOf(L"moved.txt"), LVIS_SELECTED, LVIS_SELECTED);
    pressKey(lv, 'X', {VK_CONTROL});
    show(target);
    pressKey(lv, 'V', {VK_CONTROL});
    EXPECT_TRUE(folder.exists(L"to\\moved.txt"));
    EXPECT_FALSE(folder.exists(L"from\\moved.txt"));
}

// Shift+Delete bypasses the Recycle Bin after a question from the shell. The test answers it once
// with No and once with Yes.
TEST_F(ShellListTest, DeleteAsksTheShellAndShiftDeletesForGood) {
    folder.writeFile(L"kept.txt", "k");
    folder.writeFile(L"gone.txt", "g");
    show(folder.path());
    HWND lv = list.listView();
    ListView_SetItemState(lv, rowOf(L"kept.txt"), LVIS_SELECTED, LVIS_SELECTED);
    {
        // The question blocks the key press until it is answered, so the answerer must exist
        // beforehand. The block ends its life before the second one, with the opposite answer, is
        // made.
        guitest::ShellQuestionAnswerer answerer(window.handle(), IDNO);
        pressKey(lv, VK_DELETE, {VK_SHIFT});
    }
    EXPECT_TRUE(folder.exists(L"kept.txt")) << "answered No";

    list.clearSelection();
    ListView_SetItemState(lv, rowOf(L"gone.txt"), LVIS_SELECTED, LVIS_SELECTED);
    {
        guitest::ShellQuestionAnswerer answerer(window.handle(), IDYES);
        pressKey(lv, VK_DELETE, {VK_SHIFT});
    }
    EXPECT_FALSE(folder.exists(L"gone.txt"));
    EXPECT_TRUE(guitest::pumpUntil([&] { return rowOf(L"gone.txt") < 0; }, 5s));
}

TEST_F(ShellListTest, ContextMenusOfTheSelectionTheBackgroundAndTheFolder) {
    folder.writeFile(L"menu.txt", "m");
    const std::wstring elsewhere = folder.makeFolder(L"elsewhere");
    show(folder.path());
    ListView_SetItemState(list.listView(), rowOf(L"menu.txt"), LVIS_SELECTED, LVIS_SELECTED);

    ShellMenu items = list.selectionMenu();
    ASSERT_TRUE(items);
    // Verbs are the shell's fixed command names and do not change with the language as the menu's
    // labels do.
    const auto verbs = items.verbs();
    for (const wchar_t* verb : {L"copy", L"cut", L"delete"})
        EXPECT_NE(std::find(verbs.begin(), verbs.end(), verb), verbs.end()) << testing::PrintToString(std::wstring(verb));
    // This fills the clipboard that the background menu's paste uses below, so the order of the
    // two steps matters.
    ASSERT_TRUE(items.invoke(L"copy"));
    EXPECT_TRUE(clipboardHasFiles());

    show(elsewhere);
    ShellMenu background = list.backgroundMenu();
    ASSERT_TRUE(background);
    ASSERT_TRUE(background.invoke(L"paste")) << "the shell offers paste on the background";
    EXPECT_EQ(folder.readFile(L"elsewhere\\menu.txt"), "m");
    ShellMenu folderItself = list.folderMenu();
    ASSERT_TRUE(folderItself) << "the folder as an item of its parent";
    // Copying through this menu puts the shown folder itself on the clipboard, not its contents,
    // as reading the clipboard back confirms.
    ASSERT_TRUE(folderItself.invoke(L"copy"));
    ComPtr<IDataObject> clipboard;
    ASSERT_HRESULT_SUCCEEDED(OleGetClipboard(clipboard.put()));
    EXPECT_EQ(filesOf(clipboard.get()), std::vector<std::wstring>{elsewhere});
    EXPECT_FALSE(items.invoke(L"no such verb"));

    // The menu the mouse brings up, over a selected item.
    show(folder.path());
    const int row = rowOf(L"menu.txt");
    ListView_SetItemState(list.listView(), row, LVIS_SELECTED, LVIS_SELECTED);
    RECT r;
    ListView_GetItemRect(list.listView(), row, &r, LVIR_LABEL);
    // A point just inside the label, turned into screen coordinates because WM_CONTEXTMENU expects
    // those.
    POINT at{r.left + 5, r.top + 5};
    ClientToScreen(list.listView(), &at);
    bool wasUp = false;
    // Set up before the message is sent: a popup menu runs its own message loop, so the
    // SendMessage below does not return while the menu is up.
    guitest::whenMenuUp([&] {
        wasUp = true;
        guitest::saveScreenshot(GetDesktopWindow(), L"shell-list-context-menu");
    });
    SendMessageW(list.handle(), WM_CONTEXTMENU, WPARAM(list.listView()), MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(wasUp);
}

TEST_F(ShellListTest, DropsLandOnFolderItemsOrInTheListsFolder) {
    const std::wstring outside = folder.makeFolder(L"outside");
    const std::wstring shown = folder.makeFolder(L"shown");
    folder.makeFolder(L"shown\\inner");
    folder.writeFile(L"outside\\one.txt", "1");
    folder.writeFile(L"outside\\two.txt", "2");
    show(shown);
    // The test calls the drop target directly, in the order OLE would, so no mouse has to be
    // moved.
    IDropTarget* target = list.dropTarget();
    ASSERT_TRUE(target);

    // Drops one file at a point given in the list view's client coordinates, with `keys` standing
    // for the modifiers held.
    auto dropAt = [&](const std::wstring& file, POINT client, DWORD keys) {
        ComPtr<IDataObject> data = shellDataObjectOf({file});
        ASSERT_TRUE(data);
        // IDropTarget takes screen coordinates. The point was passed by value, so converting it
        // does not alter the caller's.
        ClientToScreen(list.listView(), &client);
        const POINTL at{client.x, client.y};
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        ASSERT_HRESULT_SUCCEEDED(target->DragEnter(data.get(), keys, at, &effect));
        // The effect goes both ways: DragEnter has replaced the allowed effects with its choice,
        // so the full set is restored before the drop.
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        ASSERT_HRESULT_SUCCEEDED(target->Drop(data.get(), keys, at, &effect));
    };
    RECT inner;
    ListView_GetItemRect(list.listView(), rowOf(L"inner"), &inner, LVIR_LABEL);
    dropAt(outside + L"\\one.txt", {inner.left + 3, inner.top + 3}, MK_CONTROL);  // onto the folder item
    EXPECT_EQ(folder.readFile(L"shown\\inner\\one.txt"), "1");
    RECT client;
    GetClientRect(list.listView(), &client);
    // The folder shows just one or two small items at the top, so a point 20 pixels in from the
    // bottom right corner lies on empty space.
    dropAt(outside + L"\\two.txt", {client.right - 20, client.bottom - 20}, MK_ALT);  // empty space, Alt: a link
    bool linked = false;
    WIN32_FIND_DATAW found;
    // Searched by extension, because the shell chooses the link's name.
    FindHandle links(FindFirstFileW((shown + L"\\*.lnk").c_str(), &found));
    linked = bool(links);
    EXPECT_TRUE(linked);
    EXPECT_TRUE(folder.exists(L"outside\\two.txt")) << "a link leaves the file where it is";
}

TEST_F(ShellListTest, DeepPathsAndVanishedFolders) {
    // Items whose paths pass MAX_PATH in a folder whose own path does not.
    std::wstring deep = folder.path();
    while (deep.size() < 230) deep += std::wstring(40, L'd') + L"\\";
    ASSERT_TRUE(SHCreateDirectoryExW(nullptr, deep.c_str(), nullptr) == ERROR_SUCCESS);
    // 64 characters with the extension. The folder's path has at least 230, so the file's has at
    // least 294, past the 260 of MAX_PATH.
    const std::wstring longName = std::wstring(60, L'n') + L".txt";
    // The extended-length form lets CreateFileW take a path beyond MAX_PATH.
    FileHandle created(CreateFileW(extendedLengthPath(deep + longName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   0, nullptr));
    ASSERT_TRUE(created);
    created.reset();
    show(deep);
    EXPECT_EQ(list.path() + L"\\", deep);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.itemPath(0), deep + longName);
    EXPECT_TRUE(list.stillValid(0));
    // 230 characters and 50 more make at least 280, so creating a folder must cope with long paths
    // too.
    list.createNewFolder(std::wstring(50, L'f'));
    EXPECT_EQ(list.count(), 2) << "a folder made past MAX_PATH";
    // The new folder has its name open for editing. That is cancelled before the list moves on.
    SendMessageW(ListView_GetEditControl(list.listView()), WM_KEYDOWN, VK_ESCAPE, 0);

    // A path the shell cannot take leaves the Desktop, as any unparsable path does.
    show(deep + std::wstring(40, L'x') + L"\\" + std::wstring(40, L'y'));
    // The path asked for has at least 230 + 81 = 311 characters, and neither of its last two
    // folders exists.
    EXPECT_TRUE(list.folder().isDesktop());

    // The folder shown goes away (here its parent is moved, as Wine keeps a deleted folder
    // until the last handle to it closes): the list goes to the nearest folder left.
    const std::wstring doomed = folder.makeFolder(L"a\\b");
    folder.writeFile(L"a\\b\\x.txt", "x");
    show(doomed);
    ASSERT_EQ(list.count(), 1);
    events.clear();
    ASSERT_TRUE(MoveFileW((folder / L"a").c_str(), (folder / L"moved").c_str())) << GetLastError();
    // With "a" renamed, both a\b and its parent are gone under their old names, so the nearest
    // folder left is the temporary folder itself.
    ASSERT_TRUE(guitest::pumpUntil([&] { return list.path() + L"\\" == folder.path(); }, 5s)) << list.path();
    listed();
    EXPECT_NE(std::find(events.begin(), events.end(), L"folder"), events.end());
    // The rows come from a new reading made after the move: the old name is gone and the new one
    // is there.
    EXPECT_LT(rowOf(L"a"), 0);
    EXPECT_GE(rowOf(L"moved"), 0);
}

TEST_F(ShellListTest, TreeDrawsNodesRefreshesFoldersAndHoldsARightClickedNode) {
    ShellTree tree(window.handle(), list);
    MoveWindow(tree.handle(), 0, 0, 320, 560, TRUE);
    const std::wstring shown = folder.makeFolder(L"shown");
    show(shown);
    const HTREEITEM node = tree.selected();
    ASSERT_TRUE(node);
    // The folder is empty, so the node has no children yet. The checks further down rely on this
    // start.
    EXPECT_EQ(tree.firstChild(node), nullptr);

    std::map<HTREEITEM, RECT> drawn;
    // Only the finished drawing of the selected node is recorded. The rectangle handed to the
    // handler must be the one textRect() gives, so that owners can draw exactly over the text.
    tree.onCustomDrawNode = [&](HTREEITEM n, DrawStage stage, HDC dc, const RECT& text, bool&) {
        if (stage != DrawStage::PostPaint || n != node) return;
        drawn[n] = text;
        FillRect(dc, &text, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    };
    InvalidateRect(tree.treeView(), nullptr, TRUE);
    UpdateWindow(tree.treeView());
    ASSERT_EQ(drawn.count(node), 1u);
    const RECT expected = tree.textRect(node);
    EXPECT_TRUE(EqualRect(&drawn[node], &expected));
    EXPECT_GT(expected.right - expected.left, 0);

    // Folders made and removed in the list's folder appear and go in the tree.
    folder.makeFolder(L"shown\\新 한");
    // The test does not refresh the tree: the folder's change on disk has to reach the node by
    // itself.
    ASSERT_TRUE(guitest::pumpUntil([&] { return tree.firstChild(node) != nullptr; }, 5s));
    EXPECT_EQ(tree.text(tree.firstChild(node)), L"新 한");
    RemoveDirectoryW((shown + L"\\新 한").c_str());
    ASSERT_TRUE(guitest::pumpUntil([&] { return tree.firstChild(node) == nullptr; }, 5s));
    EXPECT_EQ(tree.selected(), node);

    // While a node's menu is up, that node counts as the selected one.
    const HTREEITEM parent = TreeView_GetParent(tree.treeView(), node);
    // The click goes to the parent and not to the selected node, so the two can be told apart
    // while the menu is up.
    RECT r = tree.textRect(parent);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tree.treeView(), &at);
    // NM_RCLICK carries no position, so the node clicked has to be found from the mouse cursor,
    // which is put on it first.
    SetCursorPos(at.x, at.y);
    HTREEITEM selectedWhileUp = nullptr;
    guitest::whenMenuUp([&] {
        selectedWhileUp = tree.selected();
        guitest::saveScreenshot(GetDesktopWindow(), L"shell-tree-context-menu");
    });
    NMHDR click{tree.treeView(), 0, UINT(NM_RCLICK)};
    SendMessageW(tree.handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(selectedWhileUp, parent);
    EXPECT_EQ(tree.selected(), node) << "the real selection is back after the menu";
    // Holding the parent for its menu must not have opened it in the list.
    EXPECT_EQ(list.path(), shown);
}

TEST_F(ShellListTest, ADriveThatIsNotReadyShowsNothingAndSaysNothing) {
    // A drive letter whose medium is missing, as an empty card reader has it.
    wchar_t letter = 0;
    // Takes the first letter from Q to Y that has no drive, so that no real one is covered.
    for (wchar_t c = L'Q'; c <= L'Y' && !letter; ++c)
        if (GetDriveTypeW((std::wstring(1, c) + L":\\").c_str()) == DRIVE_NO_ROOT_DIR) letter = c;
    ASSERT_NE(letter, 0);
    const std::wstring drive = std::wstring(1, letter) + L":";
    const std::wstring missing = folder / L"not-inserted";
    // Maps the letter to a folder that does not exist: the drive is then defined but its root
    // can't be opened. DefineDosDevice wants the name without a closing backslash.
    ASSERT_TRUE(DefineDosDeviceW(0, drive.c_str(), missing.c_str())) << GetLastError();
    std::vector<std::wstring> errors;
    // Collects reports in place of the usual reporter, so that an unwanted one fails the test and
    // does not stop it with a box.
    const auto previous = setErrorReporter([&](const std::wstring& m) { errors.push_back(m); });
    show(drive + L"\\");
    list.refresh();
    // Nothing there to show: the list moves up to My Computer, as when a disc is taken out;
    // never items that are not there, never an error box.
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    EXPECT_TRUE(guitest::pumpUntil([&] { return ILIsEqual(list.folder().idList().get(), computer.get()) != FALSE; }));
    listed();
    // The reporter refers to the local `errors`, so the earlier one must be back before this
    // function ends.
    setErrorReporter(previous);
    // The mapping belongs to the system and not to this process, so it would outlast the test if
    // it were not removed.
    DefineDosDeviceW(DDD_REMOVE_DEFINITION, drive.c_str(), missing.c_str());
    // Covers the first showing, the refresh and the move up to My Computer, as the reporter was in
    // place for all three.
    EXPECT_TRUE(errors.empty());
    EXPECT_NE(std::find(events.begin(), events.end(), L"folder"), events.end());
}
