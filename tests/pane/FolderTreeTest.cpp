#include "pane/FolderTree.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "pane/FakePaneHost.h"

using FolderTreeTest = PaneTest;

namespace {
// The tree's node for the folder the list shows, if the tree selected it.
HTREEITEM selectedNodeFor(const ShellTree& tree, const ShellList& list) {
    const HTREEITEM node = TreeView_GetSelection(tree.treeView());
    return node && ILIsEqual(tree.location(node).idList().get(), list.folder().idList().get()) ? node : nullptr;
}

// The node's text is drawn on a background the eye tells from the tree's own.
bool markedOnScreen(HWND treeView, HTREEITEM node) {
    RECT text;
    TreeView_GetItemRect(treeView, node, &text, TRUE);
    HDC dc = GetDC(treeView);
    const COLORREF mark = GetPixel(dc, text.left + 1, text.top + 1);
    ReleaseDC(treeView, dc);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    int difference = 0;
    for (int shift : {0, 8, 16}) difference += std::abs(int((mark >> shift) & 0xFF) - int((background >> shift) & 0xFF));
    return difference >= 60;
}

bool inView(HWND treeView, HTREEITEM node) {
    RECT item, client;
    if (!TreeView_GetItemRect(treeView, node, &item, TRUE)) return false;
    GetClientRect(treeView, &client);
    return item.top >= 0 && item.bottom <= client.bottom;
}

std::vector<std::wstring> childTexts(const ShellTree& tree, HTREEITEM node) {
    std::vector<std::wstring> texts;
    for (HTREEITEM child = tree.firstChild(node); child; child = tree.nextSibling(child)) texts.push_back(tree.text(child));
    return texts;
}

// The user opens a folder of the list with a double click.
void enterFolder(ShellList& list, const std::wstring& name) {
    ASSERT_TRUE(list.selectName(name)) << testing::PrintToString(name);
    RECT label{};
    ListView_GetItemRect(list.listView(), list.selectedIndex(), &label, LVIR_LABEL);
    const LPARAM at = MAKELPARAM((label.left + label.right) / 2, (label.top + label.bottom) / 2);
    SendMessageW(list.listView(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list.listView(), WM_LBUTTONUP, 0, at);
}
}  // namespace

// Wherever the list goes, the tree shows the folder's node selected and in view, while the
// focus stays in the list.
TEST_F(FolderTreeTest, TheListsFolderIsSelectedAndInViewWithoutTheFocus) {
    // Many folders before the one opened, so that its node is below the tree's first screen.
    for (int i = 0; i < 60; ++i) folder.makeFolder(L"a" + std::to_wstring(100 + i));
    const std::wstring deep = folder.makeFolder(L"z 最后\\内\\深");
    FolderPane& p = make();
    ShellList& list = p.list();
    const ShellTree& tree = p.tree();
    list.setPath(folder.path());
    SetFocus(list.listView());
    std::wstring expected = folder.path();
    for (const std::wstring name : {L"z 最后", L"内", L"深"}) {
        enterFolder(list, name);
        expected = withoutTrailingBackslash(withTrailingBackslash(expected) + name);
        ASSERT_EQ(list.path(), expected);
        const HTREEITEM node = selectedNodeFor(tree, list);
        ASSERT_TRUE(node) << testing::PrintToString(name);
        EXPECT_TRUE(TreeView_GetItemState(tree.treeView(), node, TVIS_SELECTED) & TVIS_SELECTED);
        EXPECT_TRUE(inView(tree.treeView(), node)) << testing::PrintToString(name);
        EXPECT_EQ(GetFocus(), list.listView());
        UpdateWindow(tree.treeView());
        EXPECT_TRUE(markedOnScreen(tree.treeView(), node)) << testing::PrintToString(name);
    }
    EXPECT_EQ(list.path(), deep);
    EXPECT_TRUE(GetWindowLongW(tree.treeView(), GWL_STYLE) & TVS_SHOWSELALWAYS);
    UpdateWindow(sheet.handle());
    guitest::saveScreenshot(sheet.handle(), L"tree-follows-list");
}

// When the list sees a folder go (deleted or renamed in the folder it shows, or the folder it
// shows itself), the tree's node for it goes too, or comes back under the new name.
TEST_F(FolderTreeTest, FoldersThatGoOnDiskLeaveTheTreeAsTheListSeesIt) {
    const std::wstring work = folder.makeFolder(L"work");
    for (const wchar_t* name : {L"keep", L"doomed", L"old name", L"shown"}) folder.makeFolder(L"work\\" + std::wstring(name));
    FolderPane& p = make();
    ShellList& list = p.list();
    const ShellTree& tree = p.tree();
    list.setPath(work);
    HTREEITEM workNode = selectedNodeFor(tree, list);
    ASSERT_TRUE(workNode);
    TreeView_Expand(tree.treeView(), workNode, TVE_EXPAND);  // as the user opens it
    const auto texts = [&] { return childTexts(tree, workNode); };
    const auto sorted = [](std::vector<std::wstring> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    ASSERT_EQ(sorted(texts()), (std::vector<std::wstring>{L"doomed", L"keep", L"old name", L"shown"}));

    ASSERT_TRUE(RemoveDirectoryW((work + L"\\doomed").c_str()));
    ASSERT_TRUE(MoveFileW((work + L"\\old name").c_str(), (work + L"\\new name").c_str()));
    EXPECT_TRUE(guitest::pumpUntil([&] { return sorted(texts()) == std::vector<std::wstring>{L"keep", L"new name", L"shown"}; },
                                   std::chrono::seconds(5)))
        << testing::PrintToString(texts());

    // The folder the list shows goes (renamed: Wine keeps a deleted folder while the list still
    // watches it): the list goes up, and the tree has the node under its new name only.
    list.setPath(work + L"\\shown");
    ASSERT_TRUE(MoveFileW((work + L"\\shown").c_str(), (work + L"\\shown moved").c_str()));
    ASSERT_TRUE(guitest::pumpUntil([&] { return list.path() == work; }, std::chrono::seconds(5)));
    EXPECT_EQ(selectedNodeFor(tree, list), workNode);
    EXPECT_EQ(sorted(texts()), (std::vector<std::wstring>{L"keep", L"new name", L"shown moved"}));
}
