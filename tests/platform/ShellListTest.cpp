#include "platform/ShellList.h"

#include <algorithm>
#include <chrono>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include "platform/Ole.h"
#include "platform/ShellCombo.h"
#include "platform/ShellTree.h"
#include "support/GuiTest.h"
#include "support/TempFolder.h"

using namespace std::chrono_literals;

namespace {
class ShellListTest : public testing::Test {
protected:
    ShellListTest() : window(L"shell list", 900, 600) {
        MoveWindow(list.handle(), 0, 0, 880, 560, TRUE);
        ShowWindow(window.handle(), SW_SHOWNORMAL);
        list.OnFillStart = [this] { events.push_back(L"start"); };
        list.OnAddItem = [this](const std::wstring& path, bool& canAdd) {
            events.push_back(L"add " + path);
            if (hide && hide(path)) canAdd = false;
        };
        list.OnFillComplete = [this] { events.push_back(L"complete"); };
        list.OnFolderChanged = [this] { events.push_back(L"folder"); };
    }

    std::vector<std::wstring> shownNames() {
        std::vector<std::wstring> names;
        for (int row = 0; row < list.count(); ++row) names.push_back(list.displayName(row));
        return names;
    }
    int rowOf(const std::wstring& name) {
        const auto names = shownNames();
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : int(it - names.begin());
    }

    OleApartment ole;
    TempFolder folder;
    guitest::TestWindow window;
    ShellList list{window.handle()};
    std::vector<std::wstring> events;
    std::function<bool(const std::wstring&)> hide;
};
}  // namespace

TEST_F(ShellListTest, FillReportsItsStepsInOrderAndARefillRepeatsThem) {
    folder.writeFile(L"a.txt", "a");
    folder.makeFolder(L"sub");
    list.setPath(folder.path());
    std::vector<std::wstring> adds(events.begin() + 1, events.end() - 2);
    std::sort(adds.begin(), adds.end());
    EXPECT_EQ(events.front(), L"start");
    EXPECT_EQ(adds, (std::vector<std::wstring>{L"add " + folder / L"a.txt", L"add " + folder / L"sub"}));
    EXPECT_EQ(events[events.size() - 2], L"complete");
    EXPECT_EQ(events.back(), L"folder");
    EXPECT_EQ(list.path() + L"\\", folder.path());

    const auto first = events;
    events.clear();
    list.refresh();
    EXPECT_EQ(events.size(), first.size());
    EXPECT_EQ(events.front(), L"start");
    EXPECT_EQ(events.back(), L"folder");
}

TEST_F(ShellListTest, ClearingCanAddHidesTheItem) {
    folder.writeFile(L"keep.txt", "k");
    folder.writeFile(L"hide.tmp", "h");
    hide = [](const std::wstring& path) { return path.ends_with(L".tmp"); };
    list.setPath(folder.path());
    EXPECT_EQ(shownNames(), std::vector<std::wstring>{L"keep.txt"});
}

TEST_F(ShellListTest, FollowsFilesCreatedRenamedAndDeletedByOthers) {
    folder.writeFile(L"old.txt", "o");
    list.setPath(folder.path());
    ASSERT_EQ(list.count(), 1);
    events.clear();
    const std::wstring strange = L"새 파일 😀 R&D %PATH%.txt";
    folder.writeFile(strange, "n");
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(strange) >= 0; }, 5s));
    EXPECT_NE(std::find(events.begin(), events.end(), L"add " + folder / strange), events.end())
        << "a new item goes through OnAddItem";
    EXPECT_EQ(list.itemPath(rowOf(strange)), folder / strange);

    ASSERT_TRUE(MoveFileW((folder / L"old.txt").c_str(), (folder / L"new.txt").c_str()));
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(L"new.txt") >= 0 && rowOf(L"old.txt") < 0; }, 5s));

    ASSERT_TRUE(DeleteFileW((folder / strange).c_str()));
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(strange) < 0; }, 5s));
    EXPECT_EQ(shownNames(), std::vector<std::wstring>{L"new.txt"});
}

TEST_F(ShellListTest, HeaderClicksSortAndTheSameColumnReverses) {
    for (const wchar_t* name : {L"file10.txt", L"file2.txt", L"File1.txt"}) folder.writeFile(name, "x");
    folder.writeFile(L"big.bin", std::string(5000, 'b'));
    folder.makeFolder(L"zeta");
    list.setPath(folder.path());
    EXPECT_EQ(shownNames(),
              (std::vector<std::wstring>{L"zeta", L"big.bin", L"File1.txt", L"file2.txt", L"file10.txt"}));

    HWND header = ListView_GetHeader(list.listView());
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
    clickColumn(1);  // by size
    EXPECT_EQ(shownNames().back(), L"big.bin");
    EXPECT_EQ(list.table().sortColumn(), SortColumn::Size);
    EXPECT_TRUE(list.table().ascending());
}

TEST_F(ShellListTest, ItemFactsAndTexts) {
    folder.writeFile(L"doc.txt", std::string(1500, 'd'));
    folder.makeFolder(L"dir");
    list.setPath(folder.path());
    const int doc = rowOf(L"doc.txt"), dir = rowOf(L"dir");
    ASSERT_GE(doc, 0);
    ASSERT_GE(dir, 0);
    EXPECT_FALSE(list.isFolder(doc));
    EXPECT_TRUE(list.isFolder(dir));
    EXPECT_TRUE(list.isFileSystem(doc));
    EXPECT_FALSE(list.isLink(doc));
    EXPECT_TRUE(list.canRename(doc));
    EXPECT_EQ(list.sizeText(doc), L"2 KB");
    EXPECT_EQ(list.sizeText(dir), L"");
    EXPECT_FALSE(list.typeText(doc).empty());
    EXPECT_FALSE(list.modifiedText(doc).empty());
    EXPECT_GE(list.imageIndex(doc), 0);
    const IdList idList = list.itemIdList(doc);
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListW(idList.get(), path));
    EXPECT_EQ(std::wstring(path), folder / L"doc.txt");
    EXPECT_TRUE(list.stillValid(doc));
    DeleteFileW((folder / L"doc.txt").c_str());
    EXPECT_FALSE(list.stillValid(doc));
}

TEST_F(ShellListTest, VirtualMyComputerListsItsDrives) {
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    list.setIdList(computer.get());
    EXPECT_EQ(list.path(), L"");
    bool sawC = false;
    for (int row = 0; row < list.count(); ++row)
        if (list.itemPath(row) == L"C:\\") {
            sawC = true;
            EXPECT_TRUE(list.isFolder(row));
            EXPECT_TRUE(list.isFileSystem(row));
        }
    EXPECT_TRUE(sawC);
    EXPECT_NE(std::find(events.begin(), events.end(), L"add C:\\"), events.end());
}

TEST_F(ShellListTest, UnparsablePathShowsTheDesktopAndUpStopsThere) {
    list.setPath(L"Q:\\no such place\\");
    EXPECT_TRUE(list.folder().isDesktop());
    const std::wstring sub = folder.makeFolder(L"a\\b");
    list.setPath(sub);
    list.goUp();
    EXPECT_EQ(list.path(), folder / L"a");
    SendMessageW(list.listView(), WM_KEYDOWN, VK_BACK, 0);  // Backspace goes up too
    EXPECT_EQ(list.path() + L"\\", folder.path());
}

TEST_F(ShellListTest, Screenshot) {
    for (const wchar_t* name : {L"报告 2026.docx", L"照片.jpg", L"notes.txt", L"setup.exe"}) folder.writeFile(name, "x");
    folder.makeFolder(L"文档");
    list.setPath(folder.path());
    const std::pair<ShellList::ViewStyle, const wchar_t*> views[] = {
        {ShellList::ViewStyle::Report, L"shell-list-report"}, {ShellList::ViewStyle::Icon, L"shell-list-icon"},
        {ShellList::ViewStyle::SmallIcon, L"shell-list-small-icon"}, {ShellList::ViewStyle::List, L"shell-list-list"}};
    for (const auto& [style, shot] : views) {
        list.setViewStyle(style);
        EXPECT_EQ(list.viewStyle(), style);
        guitest::pumpFor(300ms);
        EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(window.handle(), shot)), 4) << testing::PrintToString(std::wstring(shot));
    }
}

TEST_F(ShellListTest, RenameAndNewFolderThroughTheEditor) {
    folder.writeFile(L"a.txt", "a");
    list.setPath(folder.path());
    HWND lv = list.listView();
    auto edit = [&](int row, const std::wstring& text, WPARAM key) {
        ListView_SetItemState(lv, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        SendMessageW(lv, WM_KEYDOWN, VK_F2, 0);
        HWND editor = ListView_GetEditControl(lv);
        ASSERT_TRUE(editor) << "F2 opens the editor";
        SetWindowTextW(editor, text.c_str());
        SendMessageW(editor, WM_KEYDOWN, key, 0);
        guitest::pumpFor(50ms);
    };
    edit(0, L"b 报告 한.txt", VK_RETURN);
    EXPECT_TRUE(folder.exists(L"b 报告 한.txt"));
    EXPECT_FALSE(folder.exists(L"a.txt"));
    EXPECT_EQ(shownNames(), std::vector<std::wstring>{L"b 报告 한.txt"});

    for (const wchar_t* refused : {L"x/y.txt", L"..", L"c:d"}) {
        edit(0, refused, VK_RETURN);
        EXPECT_EQ(shownNames(), std::vector<std::wstring>{L"b 报告 한.txt"}) << testing::PrintToString(std::wstring(refused));
    }
    edit(0, L"escaped.txt", VK_ESCAPE);
    EXPECT_TRUE(folder.exists(L"b 报告 한.txt"));

    list.createNewFolder(L"新建文件夹");
    HWND editor = ListView_GetEditControl(lv);
    ASSERT_TRUE(editor) << "a new folder opens its name for editing";
    EXPECT_EQ(guitest::windowText(editor), L"新建文件夹");
    SetWindowTextW(editor, L"项目");
    SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
    guitest::pumpFor(50ms);
    EXPECT_TRUE(folder.exists(L"项目"));
    EXPECT_FALSE(folder.exists(L"新建文件夹"));

    folder.makeFolder(L"新建文件夹");
    guitest::pumpUntil([&] { return rowOf(L"新建文件夹") >= 0; }, 3s);
    list.createNewFolder(L"新建文件夹");
    ASSERT_TRUE(ListView_GetEditControl(lv));
    SendMessageW(ListView_GetEditControl(lv), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(folder.exists(L"新建文件夹 (2)"));
    EXPECT_GE(rowOf(L"新建文件夹 (2)"), 0);
}

TEST_F(ShellListTest, ComboShowsTheAncestorsAndOpensThePickedOne) {
    ShellCombo combo(window.handle(), list);
    MoveWindow(combo.handle(), 0, 0, 400, 24, TRUE);
    EXPECT_TRUE(combo.entry(0).isDesktop());
    const std::wstring deep = folder.makeFolder(L"上层\\R&D 한");
    list.setPath(deep);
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
        EXPECT_EQ(item.iIndent, i);
        if (i == n - 1) {
            EXPECT_EQ(std::wstring(text), L"R&D 한");
        }
    }

    SendMessageW(combo.comboBox(), CB_SHOWDROPDOWN, TRUE, 0);
    guitest::pumpFor(200ms);
    guitest::saveScreenshot(GetDesktopWindow(), L"shell-combo-dropped");
    SendMessageW(combo.comboBox(), CB_SHOWDROPDOWN, FALSE, 0);

    // Picking an entry as the user does: the selection changes, the combo tells its parent.
    SendMessageW(combo.comboBox(), CB_SETCURSEL, n - 2, 0);
    SendMessageW(combo.handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.comboBox()));
    EXPECT_EQ(list.path(), folder / L"上层");
    EXPECT_EQ(combo.entryCount(), n - 1);
    list.goUp();
    EXPECT_EQ(combo.entryCount(), n - 2);
    EXPECT_EQ(combo.entry(combo.entryCount() - 1).path() + L"\\", folder.path());
}

TEST_F(ShellListTest, TreeShowsTheDrivesAndFollowsTheListBothWays) {
    ShellTree tree(window.handle(), list);
    MoveWindow(tree.handle(), 0, 0, 320, 560, TRUE);
    int fills = 0;
    tree.OnFillComplete = [&] { ++fills; };
    const HTREEITEM root = tree.root();
    ASSERT_TRUE(root);
    EXPECT_EQ(tree.level(root), 0);
    EXPECT_TRUE(tree.location(root).isDesktop());

    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computerList(drives);
    HTREEITEM computer = nullptr;
    for (HTREEITEM n = tree.firstChild(root); n; n = tree.nextSibling(n))
        if (ILIsEqual(tree.location(n).idList().get(), computerList.get())) computer = n;
    ASSERT_TRUE(computer) << "My Computer under the Desktop";
    EXPECT_EQ(tree.level(computer), 1);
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
    list.setPath(deep);
    ASSERT_TRUE(tree.selected());
    EXPECT_EQ(tree.location(tree.selected()).path(), deep);
    EXPECT_EQ(tree.text(tree.selected()), L"乙");

    // A node picked in the tree opens in the list.
    const HTREEITEM parent = TreeView_GetParent(tree.treeView(), tree.selected());
    tree.select(parent);
    EXPECT_EQ(list.path(), folder / L"甲");

    // OnChanging can keep the selection, and the list, where they are.
    tree.OnChanging = [](HTREEITEM, bool& allow) { allow = false; };
    tree.select(driveC);
    EXPECT_EQ(list.path(), folder / L"甲");
    guitest::pumpFor(200ms);
    guitest::saveScreenshot(window.handle(), L"shell-tree");
}
