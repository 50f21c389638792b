#include "pane/FolderTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "core/DriveBar.h"
#include "pane/FakePaneHost.h"
#include "platform/controls/Paint.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"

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
    waitListed(list);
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
    showFolder(list, folder.path());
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
    showFolder(list, work);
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
    showFolder(list, work + L"\\shown");
    ASSERT_TRUE(MoveFileW((work + L"\\shown").c_str(), (work + L"\\shown moved").c_str()));
    ASSERT_TRUE(guitest::pumpUntil([&] { return list.path() == work; }, std::chrono::seconds(5)));
    EXPECT_EQ(selectedNodeFor(tree, list), workNode);
    EXPECT_EQ(sorted(texts()), (std::vector<std::wstring>{L"keep", L"new name", L"shown moved"}));
}

namespace {
struct DriveNode {
    HTREEITEM node;
    wchar_t letter;
};
// The nodes of My Computer for drives that are there (Wine's C: and Z:).
std::vector<DriveNode> driveNodes(const FolderPane& pane) {
    std::vector<DriveNode> drives;
    const ShellTree& tree = pane.tree();
    for (HTREEITEM node = tree.firstChild(pane.folderTree().computerNode()); node; node = tree.nextSibling(node))
        if (const auto letter = driveLetterOfNode(tree.text(node));
            letter && fileutil::directoryExists(std::wstring{*letter, L':', L'\\'}))
            drives.push_back({node, *letter});
    return drives;
}

// One row of what the tree view shows, from x to x + width.
std::vector<std::uint32_t> pixelRow(HWND treeView, int x, int y, int width) {
    HDC dc = GetDC(treeView);
    auto row = pixelsOf(dc, RECT{x, y, x + width, y + 1});
    ReleaseDC(treeView, dc);
    return row;
}

std::uint32_t rgbOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
}  // namespace

// A drive that is not selected has a 50-pixel bar before its name, framed in the skin's line
// colour, filled with the skin's highlight as far as the drive is used; its name follows the bar.
TEST_F(FolderTreeTest, DriveNodesShowABarOfTheUsedSpace) {
    host.colours.border = RGB(20, 20, 160);
    host.colours.highlight = RGB(210, 40, 40);
    FolderPane& p = make();
    const ShellTree& tree = p.tree();
    const HWND view = tree.treeView();
    const auto drives = driveNodes(p);
    ASSERT_GE(drives.size(), 2u) << "C: and Z:";
    guitest::pumpQueue();
    UpdateWindow(sheet.handle());
    guitest::saveScreenshot(sheet.handle(), L"drive-usage-bars");
    for (const DriveNode& drive : drives) {
        const RECT text = tree.textRect(drive.node);
        const int usedWidth = int(std::floor(fileutil::diskUsedPercent(drive.letter) * 50 / 100));
        const auto row = pixelRow(view, text.left, (text.top + text.bottom) / 2, 60);
        ASSERT_EQ(row.size(), 60u);
        const std::wstring what = tree.text(drive.node) + L" used " + std::to_wstring(usedWidth);
        EXPECT_EQ(row[0], rgbOf(host.colours.border)) << testing::PrintToString(what);
        EXPECT_EQ(row[49], rgbOf(host.colours.border)) << testing::PrintToString(what);
        for (int x = 1; x < 49; ++x)
            EXPECT_EQ(row[std::size_t(x)], x < usedWidth ? rgbOf(host.colours.highlight) : 0xFFFFFFu)
                << testing::PrintToString(what) << " at " << x;
        // The name stands right of the bar: nothing between them, something after.
        const auto after = pixelRow(view, text.left + 50, text.top + 2, 40);
        EXPECT_TRUE(std::all_of(after.begin(), after.begin() + 3, [](std::uint32_t c) { return c == 0xFFFFFFu; }));
        bool written = false;
        for (int y = text.top; y < text.bottom && !written; ++y) {
            const auto line = pixelRow(view, text.left + 53, y, 30);
            written = std::any_of(line.begin(), line.end(), [](std::uint32_t c) { return c != 0xFFFFFFu; });
        }
        EXPECT_TRUE(written) << testing::PrintToString(what);
    }

    // The selected drive is drawn as the tree draws any node.
    const DriveNode& selected = drives.front();
    p.open(FolderTarget::atPath(std::wstring{selected.letter, L':', L'\\'}));
    waitListed(p.list());
    ASSERT_EQ(tree.selected(), selected.node);
    UpdateWindow(view);
    const RECT text = tree.textRect(selected.node);
    const auto row = pixelRow(view, text.left, (text.top + text.bottom) / 2, 50);
    EXPECT_EQ(std::count(row.begin(), row.end(), rgbOf(host.colours.border)), 0);
}

// The hint of the tree names the node under the pointer, and for a drive its space too; while
// the tree tips switch is off, no hint comes.
TEST_F(FolderTreeTest, TheTreesHintNamesTheNodeUnderThePointerAndADrivesSpace) {
    FolderPane& p = make();
    const ShellTree& tree = p.tree();
    const HWND view = tree.treeView();
    const auto drives = driveNodes(p);
    ASSERT_FALSE(drives.empty());
    const auto pointTo = [&](HTREEITEM node) {
        const RECT text = tree.textRect(node);
        POINT at{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
        POINT screen = at;
        ClientToScreen(view, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    };
    const ControlHint& hint = p.folderTree().hint();

    struct Case { HTREEITEM node; std::wstring text; };
    const Case cases[] = {
        {p.folderTree().desktopNode(), tree.text(p.folderTree().desktopNode())},
        {p.folderTree().computerNode(), tree.text(p.folderTree().computerNode())},
        {drives.front().node, tree.text(drives.front().node) + L"\t\r" + fileutil::diskSpaceText(drives.front().letter)},
    };
    for (const Case& c : cases) {
        pointTo(c.node);
        EXPECT_EQ(hint.text(), c.text);
        EXPECT_TRUE(hint.shown()) << testing::PrintToString(c.text);
    }
    UpdateWindow(sheet.handle());
    guitest::saveScreenshot(sheet.handle(), L"tree-hint");

    switches().set(OptionSwitches::Switch::TreeTips, false);
    pointTo(p.folderTree().desktopNode());
    EXPECT_FALSE(hint.shown());
    EXPECT_EQ(hint.text(), cases[2].text) << "the Desktop's not asked for";

    // The hint goes with the pointer.
    switches().set(OptionSwitches::Switch::TreeTips, true);
    pointTo(p.folderTree().computerNode());
    ASSERT_TRUE(hint.shown());
    SendMessageW(view, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(hint.shown());
    EXPECT_TRUE(reportedErrors.empty());
}
