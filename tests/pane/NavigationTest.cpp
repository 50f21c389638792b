#include "pane/Navigation.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/PathSegments.h"
#include "pane/FakePaneHost.h"
#include "pane/PathBar.h"
#include "platform/win/Handles.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"

using NavigationTest = PaneTest;

namespace {
void selectRow(const ShellList& list, int row) {
    ListView_SetItemState(list.listView(), -1, 0, LVIS_SELECTED);
    if (row >= 0) ListView_SetItemState(list.listView(), row, LVIS_SELECTED, LVIS_SELECTED);
}

int rowNamed(const ShellList& list, const std::wstring& name) {
    for (int row = 0; row < list.count(); ++row)
        if (list.displayName(row) == name) return row;
    return -1;
}

// A double click on the item's name, as the user gives it: the first click selects it.
void doubleClickItem(ShellList& list, const std::wstring& name) {
    ASSERT_TRUE(list.selectName(name)) << testing::PrintToString(name);
    const int row = list.selectedIndex();
    RECT label{};
    ListView_GetItemRect(list.listView(), row, &label, LVIR_LABEL);
    const LPARAM at = MAKELPARAM((label.left + label.right) / 2, (label.top + label.bottom) / 2);
    SendMessageW(list.listView(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list.listView(), WM_LBUTTONUP, 0, at);
}

std::vector<std::wstring> shownNames(const ShellList& list) {
    std::vector<std::wstring> names;
    for (int row = 0; row < list.count(); ++row) names.push_back(list.displayName(row));
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

// The new-tab button follows the user's switch: a blank tab, or one where the pane stands.
TEST_F(NavigationTest, NewTabIsBlankOrHereAsTheSwitchSays) {
    const std::wstring docs = folder.makeFolder(L"docs");
    FolderPane& p = make();
    p.open(FolderTarget::atPath(docs));
    waitListed(p.list());
    HWND list = p.list().listView();
    switches().set(OptionSwitches::Switch::NewTabAtCurrentFolder, false);
    p.preTranslateMessage(guitest::keyMessage(list, WM_KEYDOWN, VK_F9));
    switches().set(OptionSwitches::Switch::NewTabAtCurrentFolder, true);
    p.preTranslateMessage(guitest::keyMessage(list, WM_KEYDOWN, VK_F9));
    ASSERT_EQ(host.opened.size(), 2u);
    EXPECT_TRUE(host.opened[0].isBlank());
    EXPECT_EQ(host.opened[1].path(), docs);
}

// "New tab from here" opens the selected item's folder, the pane's own folder when nothing is
// selected, and a virtual folder or item by its id list.
TEST_F(NavigationTest, NewTabHereTakesTheSelectedItemsFolder) {
    const std::wstring docs = folder.makeFolder(L"docs");
    folder.makeFolder(L"docs\\sub");
    folder.writeFile(L"docs\\a.txt", "a");
    switches().set(OptionSwitches::Switch::NewTabAtCurrentFolder, true);
    FolderPane& p = make();
    p.open(FolderTarget::atPath(docs));
    waitListed(p.list());
    HWND list = p.list().listView();
    const auto openHere = [&](int row) {
        selectRow(p.list(), row);
        p.preTranslateMessage(guitest::keyMessage(list, WM_KEYDOWN, VK_F9));
        return host.opened.back();
    };
    EXPECT_EQ(openHere(rowNamed(p.list(), L"a.txt")).path(), withTrailingBackslash(docs));
    EXPECT_EQ(openHere(rowNamed(p.list(), L"sub")).path(), withTrailingBackslash(docs)) << "a folder's folder, too";
    EXPECT_EQ(openHere(-1).path(), docs);

    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    p.list().setIdList(computer.get());
    waitListed(p.list());
    const FolderTarget here = openHere(-1);
    ASSERT_TRUE(here.item());
    EXPECT_TRUE(ILIsEqual(here.item(), computer.get()));
    ASSERT_GT(p.list().count(), 0);
    for (int row = 0; row < p.list().count(); ++row) {
        const FolderTarget target = openHere(row);
        if (p.list().isFileSystem(row)) {
            EXPECT_EQ(target.path(), p.list().itemPath(row)) << "a drive root is its own folder";
        } else {
            ASSERT_TRUE(target.item());
            EXPECT_TRUE(ILIsEqual(target.item(), p.list().itemIdList(row).get()));
        }
    }
}

// Going back, forward or to a slot whose folder was deleted since: the message names it and the
// pane stays where it is, with the history as it was.
TEST_F(NavigationTest, AHistoryEntryWhoseFolderWentIsNamedAndThePaneStays) {
    const std::wstring a = folder.makeFolder(L"a 甲"), b = folder.makeFolder(L"b"), c = folder.makeFolder(L"c");
    FolderPane& p = make();
    for (const std::wstring& f : {a, b, c}) p.open(FolderTarget::atPath(f));
    p.goBack();
    ASSERT_EQ(p.list().path(), b);
    ASSERT_TRUE(RemoveDirectoryW(a.c_str()));
    ASSERT_TRUE(RemoveDirectoryW(c.c_str()));
    const auto entries = p.navigation().history().entries();
    const int current = p.navigation().history().current();
    const WPARAM slotOfA = WPARAM('0' + (std::find(entries.begin(), entries.end(), a) - entries.begin()));
    const std::function<void()> steps[] = {
        [&] { p.goBack(); }, [&] { p.goForward(); },
        [&] { p.preTranslateMessage(guitest::keyMessage(p.list().listView(), WM_SYSKEYDOWN, slotOfA, true)); }};
    const std::wstring named[] = {a, c, a};
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        host.messages.clear();
        steps[k]();
        ASSERT_EQ(host.messages.size(), 1u) << k;
        EXPECT_EQ(host.messages[0], L"找不到“" + named[k] + L"”，请检查路径是否正确。");
        EXPECT_EQ(p.list().path(), b) << k;
        EXPECT_EQ(p.navigation().history().entries(), entries) << k;
        EXPECT_EQ(p.navigation().history().current(), current) << k;
    }
}

// A folder that will not be read is named in the program's message instead of showing empty,
// however it is opened; once free it lists as any other. Under Wine as the owner no access list
// refuses a listing, so a handle that shares nothing holds the folder (refused on both systems).
TEST_F(NavigationTest, AFolderThatWillNotBeReadIsNamed) {
    const std::wstring held = folder.makeFolder(L"held 占用"), free = folder.makeFolder(L"free");
    folder.writeFile(L"held 占用\\inside.txt", "i");
    FolderPane& p = make();
    const std::function<void()> ways[] = {[&] { p.open(FolderTarget::atPath(held)); }, [&] {
                                              p.beginPathEdit();
                                              SetWindowTextW(p.pathBar().pathEdit(), held.c_str());
                                              SendMessageW(p.pathBar().pathEdit(), WM_KEYDOWN, VK_RETURN, 0);
                                          }};
    {
        const FileHandle holder(CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(holder);
        for (std::size_t k = 0; k < std::size(ways); ++k) {
            p.open(FolderTarget::atPath(free));
            ASSERT_TRUE(shows(free)) << k;
            host.messages.clear();
            ways[k]();
            ASSERT_TRUE(shows(held)) << k;
            ASSERT_EQ(host.messages.size(), 1u) << k;
            EXPECT_EQ(host.messages[0], L"无法读取“" + held + L"”：没有访问权限，或它正被其他程序占用。");
            EXPECT_EQ(p.list().count(), 0) << k;
        }
    }
    p.open(FolderTarget::atPath(free));
    ASSERT_TRUE(shows(free));
    host.messages.clear();
    p.open(FolderTarget::atPath(held));
    ASSERT_TRUE(shows(held));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(p.list().count(), 1);
}

// Wine's shell takes no path of 260 characters or more, so such a folder is held by its path:
// typed (a file in it selected), by a double click on its item, going up and from the history
// it opens and lists its items, and the path bar and the tab name it.
TEST_F(NavigationTest, AFolderPastTheShellsPathLengthOpensEveryWay) {
    const std::wstring part = L"长路径 " + std::wstring(50, L'x');
    std::wstring shorter = withoutTrailingBackslash(folder.path());  // the deepest the shell parses
    while (shorter.size() + 1 + part.size() < 260) shorter += L"\\" + part;
    const std::wstring deep = shorter + L"\\" + part, deeper = deep + L"\\子 sub";
    folder.makeFolder(deeper.substr(folder.path().size()));
    folder.writeFile(deep.substr(folder.path().size()) + L"\\notes.txt", "n");
    folder.writeFile(deeper.substr(folder.path().size()) + L"\\inner.txt", "i");
    const std::vector<std::wstring> deepNames{L"notes.txt", L"子 sub"};
    FolderPane& p = make();
    HWND list = p.list().listView();

    struct Typed { std::wstring text, selected; };
    const Typed typedPaths[] = {{deep, L""}, {L"\\\\?\\" + deep, L""}, {deep + L"\\notes.txt", L"notes.txt"}};
    for (const Typed& typed : typedPaths) {
        p.open(FolderTarget::atPath(folder.path()));
        ASSERT_TRUE(shows(folder.path()));
        p.beginPathEdit();
        SetWindowTextW(p.pathBar().pathEdit(), typed.text.c_str());
        SendMessageW(p.pathBar().pathEdit(), WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(shows(deep)) << testing::PrintToString(typed.text);
        EXPECT_EQ(shownNames(p.list()), deepNames);
        const int row = p.list().selectedIndex();
        EXPECT_EQ(row < 0 ? L"" : p.list().displayName(row), typed.selected);
        EXPECT_EQ(host.captions.back(), tabCaption(part, deep)) << "the folder's name, not the tree's nearest";
        EXPECT_EQ(p.pathBar().pathFolders().back(), part) << "the bar splits the path shown";
    }

    p.open(FolderTarget::atPath(shorter));
    ASSERT_TRUE(shows(shorter));
    doubleClickItem(p.list(), part);
    ASSERT_TRUE(shows(deep)) << "from a folder the shell knows";
    doubleClickItem(p.list(), L"子 sub");
    ASSERT_TRUE(shows(deeper)) << "from one it does not";
    EXPECT_EQ(shownNames(p.list()), std::vector<std::wstring>{L"inner.txt"});
    SendMessageW(list, WM_KEYDOWN, VK_BACK, 0);
    ASSERT_TRUE(shows(deep)) << "up";
    EXPECT_EQ(shownNames(p.list()), deepNames);
    for (const std::wstring& remembered : {deeper, deep}) {
        const auto entries = p.navigation().history().entries();
        const auto slot = std::find(entries.begin(), entries.end(), remembered) - entries.begin();
        ASSERT_LT(slot, std::ssize(entries));
        p.preTranslateMessage(guitest::keyMessage(list, WM_SYSKEYDOWN, WPARAM('0' + slot), true));
        ASSERT_TRUE(shows(remembered)) << "from the history";
    }
    EXPECT_EQ(shownNames(p.list()), deepNames);
    EXPECT_TRUE(host.messages.empty());
}
