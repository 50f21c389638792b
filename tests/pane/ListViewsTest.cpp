#include "pane/ListViews.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include "pane/FakePaneHost.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "platform/controls/CellHeader.h"
#include "platform/images/Picture.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ToolBar.h"
#include "services/Settings.h"
#include "services/TextTable.h"

using namespace std::chrono_literals;

namespace {
// A folder of files whose names and sizes sort differently.
class ListViewsTest : public PaneTest {
protected:
    ListViewsTest() {
        dir = folder.makeFolder(L"items");
        folder.writeFile(L"items\\b.txt", std::string(3000, 'b'));
        folder.writeFile(L"items\\a.txt", std::string(10, 'a'));
        folder.writeFile(L"items\\c.log", std::string(500, 'c'));
        folder.makeFolder(L"items\\d folder");
    }
    FolderPane& open() {
        FolderPane& p = make();
        p.open(FolderTarget::atPath(dir));
        waitListed(p.list());
        EXPECT_TRUE(shows(dir));
        return p;
    }
    std::vector<std::wstring> names() {
        std::vector<std::wstring> all;
        for (int row = 0; row < pane->list().count(); ++row) all.push_back(pane->list().displayName(row));
        return all;
    }
    const CellHeader& cells() { return pane->controls().columnHeader(); }
    HWND headerWindow() { return cells().handle(); }
    static void press(HWND window, UINT down, UINT up, POINT at, std::optional<POINT> to = std::nullopt) {
        SendMessageW(window, down, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        if (to) SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to->x, to->y));
        const POINT end = to.value_or(at);
        SendMessageW(window, up, 0, MAKELPARAM(end.x, end.y));
    }
    static POINT captionOf(const CellHeader& h, int cell) {
        const RECT r = h.cellRect(cell);
        return {r.left + 10, (r.top + r.bottom) / 2};
    }
    static POINT edgeOf(const CellHeader& h, int cell) {
        const RECT r = h.cellRect(cell);
        return {r.right - 2, (r.top + r.bottom) / 2};
    }
    bool listViewHas(DWORD view) { return ListView_GetView(pane->list().listView()) == view; }

    std::wstring dir;
};
}  // namespace

// Every view has its code, its one checked menu item and its list view; the header only in
// the Detail view. The menu, the view codes and Ctrl+Shift+1..5 all reach them.
TEST_F(ListViewsTest, EachViewChecksItsItemAndShowsTheListSo) {
    FolderPane& p = open();
    const ListViews& views = p.views();
    EXPECT_EQ(views.viewMode(), ViewMode::List) << "a new pane lists";

    // The 视图 button of the pane's bar drops the menu down.
    const ToolBar& bar = p.controls().viewsBar();
    auto menuOf = [&](const std::wstring& caption) -> PopupMenu* {
        for (int i = 0; i < bar.itemCount(); ++i)
            if (bar.item(i).caption == caption) return bar.item(i).subMenu;
        return nullptr;
    };
    EXPECT_EQ(menuOf(texts().txtView()), &views.viewMenu());
    EXPECT_EQ(menuOf(texts().txtSortBy()), &views.sortMenu());
    PopupMenu& viewMenu = *menuOf(texts().txtView());

    struct Case {
        int menuItem;  // in the view menu
        WPARAM digit;  // with Ctrl+Shift
        ViewMode mode;
        DWORD listView;
    };
    const Case cases[] = {
        {3, '4', ViewMode::Detail, LV_VIEW_DETAILS},
        {1, '2', ViewMode::SmallIcons, LV_VIEW_SMALLICON},
        {2, '3', ViewMode::Icon, LV_VIEW_ICON},
        {5, '5', ViewMode::WideThumbnails, LV_VIEW_ICON},
        {0, '1', ViewMode::List, LV_VIEW_LIST},
    };
    auto checkShows = [&](const Case& c, const char* how) {
        EXPECT_EQ(views.viewMode(), c.mode) << how;
        for (int item : {0, 1, 2, 3, 5})
            EXPECT_EQ(views.viewMenu().item(item).checked, item == c.menuItem) << how << " item " << item;
        EXPECT_TRUE(listViewHas(c.listView)) << how;
        EXPECT_EQ(p.controls().columnHeaderShown(), c.mode == ViewMode::Detail) << how;
    };
    for (const Case& c : cases) {
        // A click on a checked item unchecks it before its action runs, as the menu does.
        BarItem& item = viewMenu.item(c.menuItem);
        item.checked = !item.checked;
        item.onClick();
        checkShows(c, "menu");
    }
    for (const Case& c : cases) {
        guitest::HeldKeys keys{VK_CONTROL, VK_SHIFT};
        EXPECT_TRUE(p.preTranslateMessage(guitest::keyMessage(p.list().listView(), WM_KEYDOWN, c.digit)));
        checkShows(c, "keys");
    }
    for (const Case& c : cases) {
        p.setViewMode(c.mode);
        checkShows(c, "code");
    }

    // From the Detail view to Small icons: the header goes and List stays unchecked.
    p.setViewMode(ViewMode::Detail);
    p.setViewMode(ViewMode::SmallIcons);
    EXPECT_FALSE(p.controls().columnHeaderShown());
    EXPECT_FALSE(views.viewMenu().item(0).checked);
    EXPECT_TRUE(views.viewMenu().item(1).checked);
    EXPECT_EQ(names().size(), 4u) << "every view shows the same items";
    EXPECT_TRUE(reportedErrors.empty());
}

// The Detail header speaks the program's language, its cells size the columns, a double click
// on a cell's edge gives it its set width, and it scrolls sideways with the list.
TEST_F(ListViewsTest, TheDetailHeaderDrivesTheColumnsAndFollowsTheList) {
    FolderPane& p = open();
    p.setViewMode(ViewMode::Detail);
    const CellHeader& h = cells();
    const ShellList& list = p.list();
    ASSERT_EQ(h.cellCount(), 6);
    ASSERT_EQ(list.columnCount(), 4);
    const TextTable& t = texts();
    EXPECT_EQ(h.caption(0), t.txtName());
    EXPECT_EQ(h.caption(1), t.txtSize());
    EXPECT_EQ(h.caption(2), t.txtType());
    EXPECT_EQ(h.caption(3), t.txtModified());
    EXPECT_EQ(t.txtName(), L"名称");
    EXPECT_FALSE(h.shown(4)) << "no fifth column";
    EXPECT_FALSE(h.shown(5));
    const int widths[] = {268, 149, 100, 110};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(h.width(c), widths[c]) << c;
        EXPECT_EQ(list.columnWidth(c), widths[c]) << "the column lines up with its cell " << c;
        EXPECT_EQ(h.cellRect(c).left, c == 0 ? 0 : h.cellRect(c - 1).right) << c;
    }
    EXPECT_TRUE(GetWindowLongW(list.listView(), GWL_STYLE) & LVS_NOCOLUMNHEADER) << "the list's own header is off";
    guitest::pumpQueue();
    guitest::saveScreenshot(p.handle(), L"list-detail-header");

    // Dragging the Size cell's edge 40 pixels right widens the Size column as much.
    const POINT edge = edgeOf(h, 1);
    press(headerWindow(), WM_LBUTTONDOWN, WM_LBUTTONUP, edge, POINT{edge.x + 40, edge.y});
    EXPECT_EQ(h.width(1), 189);
    EXPECT_EQ(list.columnWidth(1), 189);
    EXPECT_EQ(h.cellRect(2).left, h.cellRect(1).right) << "the cells after it move along";
    // Dragged far left, a cell keeps its edge.
    const POINT edge2 = edgeOf(h, 2);
    press(headerWindow(), WM_LBUTTONDOWN, WM_LBUTTONUP, edge2, POINT{edge2.x - 400, edge2.y});
    EXPECT_EQ(h.width(2), CellHeader::minimumWidth);
    EXPECT_EQ(list.columnWidth(2), CellHeader::minimumWidth);

    // A double click on an edge sets the cell's own width.
    const int afterDoubleClick[] = {260, 120, 100, 130};
    for (int c = 0; c < 4; ++c) {
        const POINT at = edgeOf(h, c);
        press(headerWindow(), WM_LBUTTONDOWN, WM_LBUTTONUP, at);
        press(headerWindow(), WM_LBUTTONDBLCLK, WM_LBUTTONUP, at);
        EXPECT_EQ(h.width(c), afterDoubleClick[c]) << c;
        EXPECT_EQ(list.columnWidth(c), afterDoubleClick[c]) << c;
    }

    // Narrow, the list scrolls sideways and the header goes with it.
    MoveWindow(sheet.handle(), 0, 0, 500, 500, TRUE);
    p.fitToParent();
    SendMessageW(list.listView(), WM_HSCROLL, SB_PAGERIGHT, 0);
    ASSERT_GT(list.horizontalScroll(), 0);
    EXPECT_EQ(h.offset(), list.horizontalScroll());
    EXPECT_EQ(h.cellRect(0).left, -list.horizontalScroll());
    SendMessageW(list.listView(), WM_HSCROLL, SB_PAGELEFT, 0);
    EXPECT_EQ(list.horizontalScroll(), 0);
    EXPECT_EQ(h.offset(), 0);
    // Another view and back: the cells stand over the columns again.
    SendMessageW(list.listView(), WM_HSCROLL, SB_PAGERIGHT, 0);
    p.setViewMode(ViewMode::List);
    p.setViewMode(ViewMode::Detail);
    guitest::pumpQueue();
    EXPECT_EQ(h.cellRect(0).left, -list.horizontalScroll());
    EXPECT_TRUE(reportedErrors.empty());
}

// The header's cells and the sort menu sort alike; the second click on the same one reverses,
// and the menu's marks show the order.
TEST_F(ListViewsTest, ClicksSortAndTheMenuMarksTheOrder) {
    FolderPane& p = open();
    p.setViewMode(ViewMode::Detail);
    const PopupMenu& menu = p.views().sortMenu();
    const std::vector<std::wstring> byName{L"d folder", L"a.txt", L"b.txt", L"c.log"};
    ASSERT_EQ(names(), byName);
    EXPECT_EQ(menu.item(0).imageIndex, SmallIcons::sortAscending);

    const CellHeader& h = cells();
    press(headerWindow(), WM_LBUTTONDOWN, WM_LBUTTONUP, captionOf(h, 0));
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"d folder", L"c.log", L"b.txt", L"a.txt"}));
    EXPECT_EQ(menu.item(0).imageIndex, SmallIcons::sortDescending);

    press(headerWindow(), WM_LBUTTONDOWN, WM_LBUTTONUP, captionOf(h, 1));  // Size
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"d folder", L"a.txt", L"c.log", L"b.txt"}));
    EXPECT_EQ(menu.item(2).imageIndex, SmallIcons::sortAscending) << "Size is the menu's third";
    EXPECT_EQ(menu.item(0).imageIndex, -1);
    // A quick second click (the second press of a double click) reverses too.
    press(headerWindow(), WM_LBUTTONDBLCLK, WM_LBUTTONUP, captionOf(h, 1));
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"d folder", L"b.txt", L"c.log", L"a.txt"}));
    EXPECT_EQ(menu.item(2).imageIndex, SmallIcons::sortDescending);

    // A press on one cell let go over another sorts nothing.
    press(headerWindow(), WM_LBUTTONDOWN, WM_LBUTTONUP, captionOf(h, 0), captionOf(h, 2));
    EXPECT_EQ(menu.item(2).imageIndex, SmallIcons::sortDescending);

    // Ctrl+Shift+T is not the pane's (it reopens a closed tab): the menu's Type button, then its
    // Name button (Ctrl+Shift+N makes a new folder).
    {
        guitest::HeldKeys keys{VK_CONTROL, VK_SHIFT};
        EXPECT_FALSE(p.preTranslateMessage(guitest::keyMessage(p.list().listView(), WM_KEYDOWN, 'T')));
    }
    EXPECT_EQ(menu.item(2).imageIndex, SmallIcons::sortDescending) << "no sort by the key";
    menu.item(1).onClick();
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"d folder", L"c.log", L"a.txt", L"b.txt"}));
    EXPECT_EQ(menu.item(1).imageIndex, SmallIcons::sortAscending);
    EXPECT_EQ(menu.item(2).imageIndex, -1);
    menu.item(0).onClick();
    EXPECT_EQ(names(), byName);
    EXPECT_EQ(menu.item(0).imageIndex, SmallIcons::sortAscending);
    EXPECT_EQ(menu.item(1).imageIndex, -1);
}

// Only once a folder with a path is filled does the selection count: a pane whose first
// folder has none (the computer) records nothing, and a folder change forgets the selection.
TEST_F(ListViewsTest, TheSelectionIsTrackedOnlyOnceAFolderWithAPathIsFilled) {
    FolderPane& p = make();
    ShellList& list = p.list();
    const ListViews& views = p.views();
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    list.setIdList(computer.get());  // before the pane lists anything of its own
    waitListed(list);
    ASSERT_TRUE(list.path().empty());
    ASSERT_GT(list.count(), 0);
    EXPECT_FALSE(p.state().listFilled);
    list.selectAll();
    EXPECT_TRUE(p.selectedItems().empty());
    list.clearSelection();

    p.open(FolderTarget::atPath(dir));

    waitListed(p.list());
    ASSERT_TRUE(shows(dir));
    EXPECT_TRUE(p.state().listFilled);
    auto select = [&](int row, bool on) {
        ListView_SetItemState(list.listView(), row, on ? LVIS_SELECTED : 0, LVIS_SELECTED);
    };
    auto paths = [&] {
        std::vector<std::wstring> all;
        for (const SelectedItem& item : p.selectedItems()) all.push_back(item.path);
        return all;
    };
    select(2, true);
    select(0, true);
    EXPECT_EQ(paths(), (std::vector<std::wstring>{dir + L"\\b.txt", dir + L"\\d folder"})) << "in the order chosen";
    EXPECT_EQ(p.selectedItems()[0].row, 2);
    // Another view keeps the selection as it was chosen.
    for (ViewMode mode : {ViewMode::SmallIcons, ViewMode::Icon, ViewMode::Detail, ViewMode::List}) {
        p.setViewMode(mode);
        EXPECT_EQ(list.selectedCount(), 2) << int(mode);
        EXPECT_EQ(paths(), (std::vector<std::wstring>{dir + L"\\b.txt", dir + L"\\d folder"})) << int(mode);
    }
    select(2, false);
    EXPECT_EQ(paths(), std::vector<std::wstring>{dir + L"\\d folder"});

    // A file gone from the disk before the list noticed is not one to act on.
    ASSERT_TRUE(DeleteFileW((dir + L"\\c.log").c_str()));
    select(3, true);
    EXPECT_EQ(paths().size(), 1u);
    EXPECT_FALSE(views.isOperableItem(3));
    EXPECT_TRUE(views.isOperableItem(1));

    list.clearSelection();
    EXPECT_TRUE(p.selectedItems().empty());
    // A range is taken as the listing shows it, not asked of the disk item by item.
    list.selectAll();
    EXPECT_EQ(p.selectedItems().size(), 4u);

    // Read again, the items still there stay selected; another folder forgets them.
    list.refresh();
    waitListed(list);
    EXPECT_TRUE(p.state().listFilled);
    EXPECT_EQ(p.selectedItems().size(), 3u) << "c.log is gone";
    EXPECT_EQ(list.selectedCount(), 3);
    showFolder(list, folder.path());
    EXPECT_TRUE(p.selectedItems().empty()) << "a folder change forgets the selection";
    EXPECT_TRUE(reportedErrors.empty());
}

// The new-folder button stands only where a folder can be made.
TEST_F(ListViewsTest, TheNewFolderButtonFollowsTheFolder) {
    FolderPane& p = open();
    const ToolBar& bar = p.controls().viewsBar();
    const int newFolder = bar.itemCount() - 1;
    EXPECT_EQ(bar.item(newFolder).caption, texts().txtNewFolder());
    EXPECT_TRUE(bar.item(newFolder).visible);
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    p.list().setIdList(computer.get());
    waitListed(p.list());
    EXPECT_FALSE(bar.item(newFolder).visible);
    p.open(FolderTarget::atPath(dir));
    waitListed(p.list());
    EXPECT_TRUE(bar.item(newFolder).visible);
}

// What each view looks like.
TEST_F(ListViewsTest, ScreenshotsOfEveryView) {
    for (int i = 0; i < 12; ++i) folder.writeFile(L"items\\file " + std::to_wstring(i) + L".txt", "x");
    imageCompositor().loadFrames(settings().programFolder());  // as the main window does at start
    FolderPane& p = open();
    const std::pair<ViewMode, const wchar_t*> shots[] = {
        {ViewMode::List, L"list-view-list"},         {ViewMode::SmallIcons, L"list-view-small-icons"},
        {ViewMode::Icon, L"list-view-icons"},        {ViewMode::Detail, L"list-view-detail"},
        {ViewMode::WideThumbnails, L"list-view-wide"},
    };
    for (const auto& [mode, name] : shots) {
        p.setViewMode(mode);
        guitest::pumpQueue();
        EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(p.handle(), name)), 2) << name;
    }
    EXPECT_TRUE(reportedErrors.empty());
}

// The status panel's picture box shows the chosen item's icon once there is one.
TEST_F(ListViewsTest, TheSelectedItemsIconShowsInTheStatusPanel) {
    FolderPane& p = open();
    const PictureBox& box = p.controls().selectedIcon();
    const auto iconShown = [&] { return (GetWindowLongW(box.handle(), GWL_STYLE) & WS_VISIBLE) != 0; };
    const auto choose = [&](int row) {  // as a click on the row does
        ListView_SetItemState(p.list().listView(), -1, 0, LVIS_SELECTED);
        ListView_SetItemState(p.list().listView(), row, LVIS_SELECTED, LVIS_SELECTED);
    };
    EXPECT_FALSE(iconShown()) << "none until an item is chosen";
    choose(0);  // the folder
    ASSERT_TRUE(guitest::pumpUntil(iconShown, 2s));
    EXPECT_EQ(box.picture().width, 32);
    EXPECT_EQ(box.picture().height, 32);
    const PixelImage folderIcon = pixelsOfBitmap(box.picture().bitmap.get());
    choose(1);  // a file
    EXPECT_TRUE(guitest::pumpUntil(
        [&] { return pixelsOfBitmap(box.picture().bitmap.get()).pixels != folderIcon.pixels; }, 2s))
        << "the file's own icon";
    EXPECT_EQ(box.picture().width, 32);
    guitest::pumpQueue();
    guitest::saveScreenshot(p.handle(), L"status-panel-selected-icon");
    EXPECT_TRUE(reportedErrors.empty());
}
