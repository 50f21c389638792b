#include "app/SideFileList.h"

#include <algorithm>
#include <cstdint>

#include <shlobj.h>

#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "core/StringUtil.h"
#include "pane/FolderPane.h"
#include "platform/shell/ClipboardFiles.h"
#include "platform/controls/Paint.h"
#include "platform/win/TextFile.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/TextTable.h"
#include "support/GuiTest.h"
#include "support/ListProbes.h"
#include "support/ServicesFixture.h"

using namespace std::chrono_literals;
using Switch = OptionSwitches::Switch;

namespace {
bool samePath(const std::wstring& a, const std::wstring& b) {
    return !a.empty() && equalsIgnoreCaseAscii(withTrailingBackslash(a), withTrailingBackslash(b));
}

// The main window with its side list, not yet shown (so without a tab), and a folder "work" to browse.
class SideFileListTest : public ServicesFixture {
protected:
    SideFileListTest() {
        keepShownWindowsQuiet();
        work = folder.makeFolder(L"work");
        folder.makeFolder(L"cache\\intelinav\\m");
        folder.makeFolder(L"cache\\intelinav\\t");
        window = std::make_unique<MainWindow>();
    }
    ~SideFileListTest() override { window.reset(); }

    SideFileList& side() { return window->sideList(); }
    ShellList& list() { return side().list(); }
    // The window shown, with an active tab on the folder.
    FolderPane& openTab(const std::wstring& path) {
        window->show(SW_SHOWNORMAL);
        window->tabs().openTab(FolderTarget::atPath(path));
        FolderPane* pane = window->tabs().activePane();
        EXPECT_TRUE(pane);
        EXPECT_TRUE(guitest::pumpUntil([&] { return samePath(pane->list().path(), path); }, 5s));
        waitListed(pane->list());
        return *pane;
    }
    // A click on the button, and the folders it opens read.
    void press(const BarItemRef& item) {
        if (PopupMenu* menu = item.menu()) {
            const BarItemRef& dropDown = side().items().viewButton;
            guitest::clickAt(dropDown.bar()->handle(), guitest::centreOf(dropDown.bar()->itemRect(dropDown.index())));
            ASSERT_TRUE(menu->isShown());
            guitest::clickAt(menu->handle(), guitest::centreOf(menu->itemRect(item.index())));
        } else {
            guitest::clickAt(item.bar()->handle(), guitest::centreOf(item.bar()->itemRect(item.index())));
        }
        waitListed(list());
        if (FolderPane* pane = window->tabs().activePane()) waitListed(pane->list());
    }
    void selectOnly(int row) {
        list().clearSelection();
        ASSERT_GE(row, 0);
        ListView_SetItemState(list().listView(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    void doubleClickEmptySpace() {
        RECT client;
        GetClientRect(list().listView(), &client);
        const LPARAM at = MAKELPARAM(client.right - 5, client.bottom - 5);
        SendMessageW(list().listView(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list().listView(), WM_LBUTTONUP, 0, at);
        SendMessageW(list().listView(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(list().listView(), WM_LBUTTONUP, 0, at);
    }

    std::wstring work;
    std::unique_ptr<MainWindow> window;
};
}  // namespace

// The side list starts on the computer's drives in the list view; it takes the active pane's
// folder and hands its own folder or first selected item back; without a tab neither button acts.
TEST_F(SideFileListTest, TakesTheActivePanesFolderAndGivesItsOwn) {
    EXPECT_TRUE(ILIsEqual(list().folder().idList().get(), specialFolderIdList(CSIDL_DRIVES).get()));
    EXPECT_EQ(list().viewStyle(), ShellList::ViewStyle::List);
    press(side().items().openInSideListButton);
    press(side().items().openInMainListButton);
    EXPECT_TRUE(ILIsEqual(list().folder().idList().get(), specialFolderIdList(CSIDL_DRIVES).get())) << "no tab: nothing happens";

    const std::wstring sub = folder.makeFolder(L"work\\下载 & 100%");
    folder.writeFile(L"work\\下载 & 100%\\report.doc", "doc");
    const std::wstring other = folder.makeFolder(L"other");
    FolderPane& pane = openTab(work);
    press(side().items().openInSideListButton);
    EXPECT_TRUE(samePath(list().path(), work));

    // Nothing selected: the side list's own folder.
    showFolder(list(), other);
    list().clearSelection();
    press(side().items().openInMainListButton);
    EXPECT_TRUE(samePath(pane.list().path(), other));

    // A selected folder opens; a selected file opens its folder with the file selected.
    showFolder(list(), work);
    selectOnly(rowOf(list(), L"下载 & 100%"));
    press(side().items().openInMainListButton);
    EXPECT_TRUE(samePath(pane.list().path(), sub));
    showFolder(list(), sub);
    selectOnly(rowOf(list(), L"report.doc"));
    showFolder(pane.list(), work);
    press(side().items().openInMainListButton);
    EXPECT_TRUE(samePath(pane.list().path(), sub));
    ASSERT_EQ(pane.list().selectedCount(), 1);
    EXPECT_EQ(pane.list().displayName(pane.list().selectedIndex()), L"report.doc");

    // A virtual folder has no path: it is handed over as itself, both ways.
    side().start();
    list().clearSelection();
    press(side().items().openInMainListButton);
    EXPECT_TRUE(ILIsEqual(pane.list().folder().idList().get(), specialFolderIdList(CSIDL_DRIVES).get()));
    showFolder(pane.list(), work);
    showFolder(list(), other);
    press(side().items().openInSideListButton);
    EXPECT_TRUE(samePath(list().path(), work));
    EXPECT_TRUE(reportedErrors.empty());
}

// Up walks the combo's entries one level; a double click on empty space goes up too, while a
// double click with a selection leaves the folder to the item.
TEST_F(SideFileListTest, UpThroughTheComboAndByADoubleClickOnEmptySpace) {
    const std::wstring deeper = folder.makeFolder(L"work\\sub\\deeper");
    showFolder(list(), deeper);
    ASSERT_GE(side().combo().entryCount(), 4);
    press(side().items().upButton);
    EXPECT_TRUE(samePath(list().path(), work + L"\\sub"));

    list().clearSelection();
    doubleClickEmptySpace();
    waitListed(list());
    EXPECT_TRUE(samePath(list().path(), work));

    folder.writeFile(L"work\\kept.txt", "x");
    list().refresh();
    waitListed(list());
    selectOnly(rowOf(list(), L"kept.txt"));
    list().onDoubleClick();
    waitListed(list());
    EXPECT_TRUE(samePath(list().path(), work)) << "a selection is the item's to open";

    list().setIdList(nullptr);  // the Desktop, the combo's first entry
    waitListed(list());
    ASSERT_TRUE(list().folder().isDesktop());
    press(side().items().upButton);
    EXPECT_TRUE(list().folder().isDesktop());
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(SideFileListTest, ViewMenuChecksOneViewAtATime) {
    using Style = ShellList::ViewStyle;
    const auto& i = side().items();
    const struct {
        const BarItemRef* item;
        Style style;
    } cases[] = {{&i.iconsItem, Style::Icon}, {&i.smallIconsItem, Style::SmallIcon}, {&i.listItem, Style::List}};
    for (const auto& c : cases) {
        press(*c.item);
        EXPECT_EQ(list().viewStyle(), c.style);
        for (const BarItemRef* item : {&i.smallIconsItem, &i.listItem, &i.iconsItem})
            EXPECT_EQ((*item)->checked, item == c.item);
    }
}

// A new folder appears in the side list's folder with its name open for editing.
TEST_F(SideFileListTest, NewFolderIsMadeInTheSideListsFolder) {
    showFolder(list(), work);
    press(side().items().newFolderButton);
    EXPECT_TRUE(folder.exists(L"work\\新建文件夹"));
    EXPECT_TRUE(guitest::pumpUntil([&] { return ListView_GetEditControl(list().listView()) != nullptr; }, 2s));
    SendMessageW(list().listView(), LVM_CANCELEDITLABEL, 0, 0);
    // The right click on empty space offers the folder's menu, which never deletes it.
    const auto verbs = list().emptySpaceMenu().verbs();
    EXPECT_EQ(std::count(verbs.begin(), verbs.end(), L"delete"), 0) << testing::PrintToString(verbs);
    EXPECT_TRUE(reportedErrors.empty());
}

// The empty space's menu offers the side list's views and the list's sorts with the current one
// checked, refresh, and paste while the clipboard holds files, above the folder's own entries.
TEST_F(SideFileListTest, EmptySpaceMenuOffersViewsSortsRefreshAndPaste) {
    const TextTable& t = texts();
    const std::wstring source = folder.writeFile(L"elsewhere\\pasted.txt", "pasted");
    window->show(SW_SHOWNORMAL);
    showFolder(list(), work);
    list().clearSelection();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    auto verbs = list().emptySpaceMenu().verbs();
    EXPECT_EQ(std::count(verbs.begin(), verbs.end(), L"paste"), 0) << "nothing to paste";
    EXPECT_EQ(std::count(verbs.begin(), verbs.end(), L"refresh"), 1);

    ASSERT_TRUE(list().emptySpaceMenu().invoke(L"ViewIcon"));
    EXPECT_EQ(list().viewStyle(), ShellList::ViewStyle::Icon);
    EXPECT_TRUE(side().items().iconsItem->checked);
    ASSERT_TRUE(list().emptySpaceMenu().invoke(L"SortModified"));
    EXPECT_EQ(list().table().sortColumn(), SortColumn::Modified);
    ASSERT_TRUE(list().emptySpaceMenu().invoke(L"refresh"));
    EXPECT_TRUE(list().listing()) << "the folder is read again";
    waitListed(list());

    putFilesOnClipboard(list().handle(), {source}, false);
    ASSERT_TRUE(list().emptySpaceMenu().invoke(L"paste"));
    EXPECT_TRUE(guitest::pumpUntil([&] { return folder.exists(L"work\\pasted.txt"); }, 5s));

    const auto [top, views, sorts] =
        rightClickEmptySpace(list(), {VK_DOWN, VK_DOWN, VK_RIGHT}, L"side-list-empty-space-menu-sorts");
    ASSERT_GE(top.size(), 6u);
    EXPECT_EQ(std::vector(top.begin(), top.begin() + 6),
              (std::vector<std::wstring>{t.txtView(), t.txtSortBy(), t.txtRefresh(), L"-", t.txtPaste(), L"-"}));
    const std::wstring checked = L"\u2713";
    EXPECT_EQ(views, (std::vector<std::wstring>{t.txtSmallIcon(), t.txtList(), checked + t.txtIcon()}));
    EXPECT_EQ(sorts, (std::vector<std::wstring>{t.txtName(), t.txtType(), t.txtSize(), checked + t.txtModified()}));
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(SideFileListTest, TipsOnlyWhileTheSideListTipSwitchIsOn) {
    folder.writeFile(L"work\\notes.txt", std::string(2000, 'x'));
    showFolder(list(), work);
    const int row = rowOf(list(), L"notes.txt");
    switches().set(Switch::SideListTips, true);
    const std::wstring tip = infoTipOf(list(), row);
    EXPECT_EQ(tip.substr(0, tip.find(L"\t\r")), L"notes.txt");
    EXPECT_NE(tip.find(L"\t\r"), std::wstring::npos) << "the type and size follow";
    switches().set(Switch::SideListTips, false);
    EXPECT_EQ(infoTipOf(list(), row), L"");
}

// With the colouring on, the side list marks items by the active pane's visit counts, bold when
// visited; green marks only unvisited items touched today. Off, nothing is marked.
TEST_F(SideFileListTest, ColouredByTheActivePanesVisitCounts) {
    struct Case { const wchar_t* name; int visits; int writtenDaysAgo, readDaysAgo; COLORREF background; };
    const Case cases[] = {
        {L"never", 0, 3, 3, RGB(255, 255, 255)},
        {L"once", 1, 3, 3, RGB(207, 237, 254)},
        {L"five", 5, 3, 3, RGB(153, 223, 185)},
        {L"nine", 9, 3, 3, RGB(177, 170, 247)},
        {L"twelve", 12, 3, 3, RGB(255, 207, 45)},
        {L"sixteen", 16, 3, 3, RGB(255, 129, 68)},
        {L"five written today", 5, 0, 3, RGB(153, 223, 185)},
        {L"written today", 0, 0, 3, RGB(113, 255, 113)},
        {L"read today", 0, 3, 0, RGB(113, 255, 113)},
        {L"yesterday", 0, 1, 1, RGB(255, 255, 255)},
    };
    std::wstring log;
    for (const Case& c : cases) {
        const std::wstring path = folder.writeFile(L"work\\" + std::wstring(c.name), "x");
        if (c.visits) log += padLeftFromTemplate(std::to_wstring(c.visits), L"0000") + L"|" + lowerAscii(path) + L"\r\n";
    }
    writeTextFile(folder / (L"cache\\intelinav\\m\\" + pathToCacheName(withTrailingBackslash(work)) + L".dat"), log);
    // The times as the listing finds them: drawing asks the disk nothing.
    for (const Case& c : cases)
        setFileTimes(work + L"\\" + c.name, daysAgo(c.writtenDaysAgo), daysAgo(3), daysAgo(c.readDaysAgo));
    openTab(work);
    showFolder(list(), work);

    switches().set(Switch::VisitColouring, true);
    for (const Case& c : cases) {
        const Drawn drawn = drawnLook(list(), rowOf(list(), c.name));
        EXPECT_EQ(drawn.background, c.background) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(drawn.newFont, c.visits > 0) << testing::PrintToString(std::wstring(c.name));
    }
    InvalidateRect(list().listView(), nullptr, TRUE);
    guitest::pumpQueue();
    guitest::saveScreenshot(window->handle(), L"side-list-coloured");

    switches().set(Switch::VisitColouring, false);
    for (const Case& c : cases) {
        const Drawn drawn = drawnLook(list(), rowOf(list(), c.name));
        EXPECT_EQ(drawn.background, CLR_DEFAULT) << testing::PrintToString(std::wstring(c.name));
        EXPECT_FALSE(drawn.newFont);
    }
    EXPECT_TRUE(reportedErrors.empty());
}
// The colours are the active tab's: making another tab the active one draws the list again.
TEST_F(SideFileListTest, AnotherActiveTabRedrawsTheColours) {
    const std::wstring once = folder.writeFile(L"work\\once", "x");
    setFileTimes(once, daysAgo(3), daysAgo(3), daysAgo(3));
    writeTextFile(folder / (L"cache\\intelinav\\m\\" + pathToCacheName(withTrailingBackslash(work)) + L".dat"),
                  L"0001|" + lowerAscii(once) + L"\r\n");
    openTab(work);
    const int counting = window->tabStrip().activeSheet();
    openTab(folder.makeFolder(L"other"));
    switches().set(Switch::VisitColouring, true);
    showFolder(list(), work);
    const int row = rowOf(list(), L"once");
    EXPECT_EQ(drawnLook(list(), row).background, RGB(255, 255, 255)) << "the other tab counted no visits";

    UpdateWindow(list().listView());
    window->tabStrip().setActiveSheet(counting);
    RECT stale;
    EXPECT_TRUE(GetUpdateRect(list().listView(), &stale, FALSE));
    EXPECT_EQ(drawnLook(list(), row).background, RGB(207, 237, 254));
    EXPECT_TRUE(reportedErrors.empty());
}

// The list view is painted to its bottom edge (Wine's leaves a scroll bar's height unerased in
// the list view, which showed as a black band).
TEST_F(SideFileListTest, TheListIsPaintedToItsBottomEdge) {
    window->show(SW_SHOWNORMAL);
    guitest::pumpQueue();
    RECT band;
    GetClientRect(list().listView(), &band);
    band.top = band.bottom - 20;
    MapWindowPoints(list().listView(), nullptr, reinterpret_cast<POINT*>(&band), 2);
    HDC screen = GetDC(nullptr);
    const std::vector<std::uint32_t> pixels = pixelsOf(screen, band);
    ReleaseDC(nullptr, screen);
    const COLORREF background = ListView_GetBkColor(list().listView());
    const std::uint32_t expected = (GetRValue(background) << 16) | (GetGValue(background) << 8) | GetBValue(background);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), expected), std::ptrdiff_t(pixels.size()));
}
