/*
 * Drives a real main window on files in the fixture's folder and checks what its start, menu
 * clicks, splitter moves and skin choices do to its items, the settings file, the log and the
 * screen. A test first writes the files it wants, because the window takes its saved state from
 * them while it is built, and then calls start(). The fixture owns the window and the message
 * dialog, and its helpers reach menu items with clicks, opening the menus on the way. Calling
 * start() again replaces the window, which is how saved state is read back; references, iterators
 * and item pointers taken from the window before are dead from then on. The free functions at the
 * top work in screen coordinates, so that rectangles from different windows can be compared.
 */
#include "app/MainWindow.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

#include <shlobj.h>

#include <gtest/gtest.h>

#include "app/MessageDialog.h"
#include "core/Contrast.h"
#include "core/Paths.h"
#include "core/SkinPackage.h"
#include "files/FileUtil.h"
#include "imaging/IconService.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "platform/controls/Hints.h"
#include "platform/images/ImageList.h"
#include "platform/controls/Paint.h"
#include "services/AppLog.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/TextTable.h"
#include "support/GuiTest.h"
#include "support/ListProbes.h"
#include "support/ServicesFixture.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {
// The built installation's artwork, beside the tests' build folder.
fs::path builtInstallation() { return fs::absolute(TIDEWREN_DIST_RELATIVE); }

// Takes the rectangle in the window's client coordinates. A RECT is laid out as two POINTs, top
// left and bottom right, so both corners are mapped in one call with a count of 2. The parameter
// is a copy, and the caller's rectangle stays as it was.
RECT toScreen(HWND window, RECT r) {
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Shared edges count as inside: a button that ends exactly where its bar ends is contained.
bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// IntersectRect returns FALSE when the common part is empty, and right and bottom edges are
// exclusive. Neighbours that only touch, one ending at 100 and the next starting at 100, therefore
// do not overlap.
bool overlap(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

// What the screen shows in the rectangle (screen coordinates), as 0xRRGGBB values.
std::vector<std::uint32_t> screenPixels(const RECT& r) {
    // The device context of a null window covers the screen, so the result includes whatever lies
    // over the window under test. The pixels are copied out before the context is released with
    // the same null window.
    HDC screen = GetDC(nullptr);
    std::vector<std::uint32_t> pixels = pixelsOf(screen, r);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Every bar of ours inside the window.
std::vector<ToolBar*> barsIn(HWND window) {
    std::vector<ToolBar*> bars;
    // EnumChildWindows also visits the children of children, so bars deep inside panes are found.
    // The lambda captures nothing, since it has to convert to a plain callback; the vector travels
    // through the LPARAM instead. Returning TRUE keeps the enumeration going.
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) {
            if (ToolBar* bar = ToolBar::fromHandle(child)) reinterpret_cast<std::vector<ToolBar*>*>(found)->push_back(bar);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&bars));
    return bars;
}

// The part of the window (screen coordinates) that its parents let show.
RECT visiblePart(HWND window) {
    // Starts from the whole window and cuts it down by the client area of one parent after
    // another. If nothing is left at some level, IntersectRect sets the rectangle to empty, and it
    // stays empty through the remaining levels.
    RECT r;
    GetWindowRect(window, &r);
    for (HWND parent = GetParent(window); parent; parent = GetParent(parent)) {
        RECT client;
        GetClientRect(parent, &client);
        const RECT inParent = toScreen(parent, client);
        IntersectRect(&r, &r, &inParent);
    }
    return r;
}

// Keeps one window and one dialog at a time. A test that wants a saved state writes it before
// start(), and a test that imitates a new run of the program drops both objects before restart().
class MainWindowTest : public ServicesFixture {
protected:
    // Tests get copies of the artwork in their own folder, so that they can delete or spoil
    // pictures without touching the built installation. The copy is made before a window exists,
    // since the window reads these folders at its start.
    MainWindowTest() {
        for (const char* part : {"Skin", "skinlogo"})
            fs::copy(builtInstallation() / part, fs::path(folder.path()) / part, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The dialog goes before the window, the reverse of their creation. Both are gone before the
    // base class is torn down, because a derived destructor runs first.
    ~MainWindowTest() override {
        dialog.reset();
        window.reset();
    }

    // The window's creation, as at the program's start.
    MainWindow& start() {
        // The old pair is destroyed before the new window is built. Assigning the new window
        // straight away would construct it while the old one was still alive, and two main windows
        // would exist for a moment.
        dialog.reset();
        window.reset();
        window = std::make_unique<MainWindow>();
        dialog = std::make_unique<MessageDialog>();
        return *window;
    }
    // Reads through the current window, so it needs a start() before it and follows a later one by
    // itself. The references inside belong to that window.
    const MainMenus::Items& items() const { return window->menus().items(); }

    std::wstring setting(const wchar_t* section, const wchar_t* key) { return settings().value(section, key); }
    bool settingsFileExists() { return folder.exists(L"config\\system.ini"); }

    // Opens the menu the way the user does: from its tool bar button, through its parents.
    void open(PopupMenu& menu) {
        // Stops the recursion: a parent menu that is already open is not clicked again.
        if (menu.isShown()) return;
        // These three items carry a submenu. If the wanted menu is one of them, the menu holding
        // the item is opened first by the recursive call, and then the item is clicked at its
        // centre.
        for (const BarItemRef* item : {&items().tooltipMenuItem, &items().startupMenuItem, &items().skinMenuItem})
            if ((*item)->subMenu == &menu) {
                open(*item->menu());
                guitest::clickAt(item->menu()->handle(), guitest::centreOf(item->menu()->itemRect(item->index())));
                // A fatal assertion leaves only this function, not the test that called it. It
                // also requires a function that returns void, which is why open() gives no result.
                ASSERT_TRUE(menu.isShown());
                return;
            }
        // Reached for a menu that hangs on none of the three items. It is the help button's menu
        // or else is taken for the settings button's, so a menu from elsewhere would click the
        // settings button and then fail the assertion below.
        const BarItemRef& dropDown =
            &menu == items().helpButton->subMenu ? items().helpButton : items().settingsButton;
        guitest::clickAt(dropDown.bar()->handle(), guitest::centreOf(dropDown.bar()->itemRect(dropDown.index())));
        ASSERT_TRUE(menu.isShown());
    }
    // The menu has to be on screen before the click, which goes to the centre of the item's
    // rectangle in the menu window. After a click that closed the menu, the next call opens it
    // again from the tool bar.
    void clickItem(const BarItemRef& item) {
        open(*item.menu());
        guitest::clickAt(item.menu()->handle(), guitest::centreOf(item.menu()->itemRect(item.index())));
    }

    // Members are destroyed in reverse order of declaration, so the dialog would go first even
    // without the explicit resets.
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MessageDialog> dialog;
};

}  // namespace

TEST_F(MainWindowTest, StartsInOrderFromDefaults) {
    MainWindow& w = start();
    EXPECT_TRUE(w.created());
    EXPECT_EQ(guitest::windowText(w.handle()), texts().txtAppTitleWithSite());
    // The layout defaults put the main splitter at 75 %; the stored 68 % follows them.
    EXPECT_EQ(w.mainSplitter().percent(), 68);
    EXPECT_EQ(w.sideSplitter().position(), 280);
    EXPECT_FALSE(settingsFileExists()) << "creation writes nothing";
    EXPECT_TRUE(reportedErrors.empty());

    // The table holds pointers to item references, hence the double step in the loop: the first
    // dereference gives the reference, the arrow then reaches the item itself.
    struct Expected { const BarItemRef* item; bool checked; };
    const Expected defaults[] = {
        {&items().treeTipsSwitch, true},       {&items().listTipsSwitch, false},  {&items().quickLaunchTipsSwitch, true},
        {&items().sideListTipsSwitch, true},   {&items().reopenTabsSwitch, true},    {&items().newTabAtCurrentFolderSwitch, false},
        {&items().deleteWithoutAskingSwitch, false},  {&items().hoverSwitchesGroupSwitch, true},
        {&items().visitColouringSwitch, false},
    };
    for (const auto& d : defaults) EXPECT_EQ((*d.item)->checked, d.checked) << testing::PrintToString((*d.item)->caption);
    // The item's check mark and the switch behind it are separate state, so both are checked.
    EXPECT_FALSE(switches().isOn(OptionSwitches::Switch::VisitColouring));
    // Tips wait the pointer's rest the user set in the system.
    EXPECT_EQ(applicationHints().pauseMs, systemHoverTimeMs());
    // Asks the tool bar's own tooltip control for its initial delay. It must agree with the
    // application's hints, or buttons and lists would answer the pointer at different speeds.
    EXPECT_EQ(SendMessageW(items().settingsButton.bar()->toolTip(), TTM_GETDELAYTIME, TTDT_INITIAL, 0),
              systemHoverTimeMs());
    EXPECT_EQ(applicationHints().showMs, 10000);
    EXPECT_EQ(applicationHints().reshowMs, 100);
    EXPECT_FALSE(w.skin().hasSkin());
    EXPECT_EQ(items().skinMenuItem->caption, L"皮肤和外观(默认)") << "the plain look is the skin in use";
    EXPECT_TRUE(w.skinPicker().pickedMark().visible);

    EXPECT_TRUE(w.sidePages().tabVisible(w.sidePageIndex().sideList));
    EXPECT_TRUE(w.sidePages().tabVisible(w.sidePageIndex().visitLog));
    // A hidden page still has an index and exists; only its tab is not shown.
    EXPECT_FALSE(w.sidePages().tabVisible(w.sidePageIndex().webSearch));
    EXPECT_FALSE(w.sidePages().tabVisible(w.sidePageIndex().webCounter));
    EXPECT_FALSE(w.sideBottomPages().tabVisible(w.sideBottomPageIndex().iconPicker));
    EXPECT_EQ(w.sideBottomPages().activeSheet(), w.sideBottomPageIndex().quickLaunch);
    EXPECT_EQ(w.tabStrip().sheetCount(), 0);
    EXPECT_EQ(w.desktopPath(), withTrailingBackslash(fileutil::specialFolderPath(CSIDL_DESKTOP)));
}

TEST_F(MainWindowTest, CaptionsComeFromTheTextTable) {
    MainWindow& w = start();
    // The expected texts are compared exactly, including the trailing space that some captions
    // have. The items come from three owners: the main menus, the quick launch pad and the side
    // list.
    const std::pair<const BarItemRef*, std::wstring> captions[] = {
        {&items().settingsButton, L"设置"},
        {&items().skinMenuItem, L"皮肤和外观(默认)"},  // naming the plain look, the skin in use
        {&items().visitColouringSwitch, L"智能色彩"},
        {&items().clearVisitLogItem, L"清除导航记录"},
        {&items().tooltipMenuItem, L"浮动提示"},
        {&items().treeTipsSwitch, L"目录树"},
        {&items().listTipsSwitch, L"主文件列表"},
        {&items().quickLaunchTipsSwitch, L"快捷方式列表"},
        {&items().sideListTipsSwitch, L"简单文件列表"},
        {&items().startupMenuItem, L"启动时加载"},
        {&items().reopenTabsSwitch, L"上次关闭时的目录"},
        {&items().newTabAtCurrentFolderSwitch, L"新建标签页时打开当前目录"},
        {&items().deleteWithoutAskingSwitch, L"Shift+Delete直接删除文件"},
        {&items().hoverSwitchesGroupSwitch, L"鼠标滑动切换快捷方式群组"},
        {&items().checkUpdatesButton, L"检查更新"},
        {&items().helpButton, L"帮助"},
        {&items().topTipsItem, L"潮鹪十大使用技巧！"},
        {&items().helpItem, L"帮助"},
        {&items().homePageItem, L"访问潮鹪的网站"},
        {&items().aboutItem, L"关于"},
        {&w.quickLaunchPad().items().title, L"快捷方式 "},
        {&w.quickLaunchPad().items().renameShortcutItem, L"重命名"},
        {&w.quickLaunchPad().items().deleteShortcutItem, L"删除"},
        {&w.quickLaunchPad().items().deleteAllShortcutsItem, L"删除所有"},
        {&w.quickLaunchPad().items().shortcutIconItem, L"更改图标"},
        {&w.sideList().items().upButton, L"向上一级"},
        {&w.sideList().items().viewButton, L"视图"},
        {&w.sideList().items().smallIconsItem, L"小图标"},
        {&w.sideList().items().listItem, L"列表"},
        {&w.sideList().items().iconsItem, L"图标"},
        {&w.sideList().items().openInMainListButton, L"在主文件列表打开"},
        {&w.sideList().items().openInSideListButton, L"在简单文件列表打开"},
        {&w.sideList().items().newFolderButton, L"新建文件夹"},
    };
    for (const auto& [button, caption] : captions) EXPECT_EQ((*button)->caption, caption);
    EXPECT_EQ(w.sideList().items().viewButton->hint, L"视图");
    EXPECT_EQ(w.sidePages().caption(w.sidePageIndex().sideList), L"简单文件列表");
    EXPECT_EQ(w.sidePages().caption(w.sidePageIndex().visitLog), L"智能目录导航 ");
    EXPECT_EQ(w.quickLaunchPad().items().resetIconLink->text, L"重置图标");
    EXPECT_EQ(w.quickLaunchPad().items().moreIconsLink->text, L"获取更多图标");
}

TEST_F(MainWindowTest, EachSwitchClickWritesItsKey) {
    start();
    // The value after the first click is the opposite of the default. Tree tips start on, so the
    // first click stores 0; list tips start off, so it stores -1.
    struct Case { const BarItemRef* button; const wchar_t* key; const wchar_t* afterClick; };
    const Case cases[] = {
        {&items().treeTipsSwitch, L"Tootip_Tree", L"0"},
        {&items().listTipsSwitch, L"Tootip_List", L"-1"},
        {&items().quickLaunchTipsSwitch, L"Tootip_QLaunch", L"0"},
        {&items().sideListTipsSwitch, L"Tootip_SideList", L"0"},
        {&items().reopenTabsSwitch, L"Startup_LoadHistory", L"0"},
        {&items().newTabAtCurrentFolderSwitch, L"New_tab_at_current_folder", L"-1"},
        {&items().deleteWithoutAskingSwitch, L"List_DelFileNoConfirm", L"-1"},
        {&items().hoverSwitchesGroupSwitch, L"QuickLaunch_MouseEnterChange", L"0"},
    };
    for (const auto& c : cases) {
        clickItem(*c.button);
        EXPECT_EQ(setting(L"common", c.key), c.afterClick) << testing::PrintToString(std::wstring(c.key));
        clickItem(*c.button);
        // The second click must bring back the other value: a row that expects 0 first expects -1
        // now, and the reverse. After the loop the switches are back where they started.
        EXPECT_EQ(setting(L"common", c.key), std::wstring(c.afterClick) == L"0" ? L"-1" : L"0");
    }
    // This switch is kept in another section and stores 1 and 0, not -1 and 0, so it cannot be a
    // row of the table.
    clickItem(items().visitColouringSwitch);
    EXPECT_EQ(setting(L"FilePreview", L"MaxLength"), L"1");
    EXPECT_TRUE(switches().isOn(OptionSwitches::Switch::VisitColouring));
    clickItem(items().visitColouringSwitch);
    EXPECT_EQ(setting(L"FilePreview", L"MaxLength"), L"0");
    EXPECT_FALSE(switches().isOn(OptionSwitches::Switch::VisitColouring));

    // Settings survive a restart of the program.
    clickItem(items().listTipsSwitch);
    clickItem(items().visitColouringSwitch);
    // The window and dialog are dropped before restart(), so neither lives across it. start() then
    // builds both from the settings file.
    dialog.reset();
    window.reset();
    restart();
    start();
    EXPECT_TRUE(items().listTipsSwitch->checked);
    EXPECT_TRUE(items().visitColouringSwitch->checked);
    EXPECT_TRUE(switches().isOn(OptionSwitches::Switch::VisitColouring));
}

// The command clears the log of the active tab's folder, once the user has confirmed.
TEST_F(MainWindowTest, ClearNavigationLogAsksFirst) {
    folder.makeFolder(L"cache\\intelinav\\m");
    folder.makeFolder(L"cache\\intelinav\\t");
    const std::wstring work = folder.makeFolder(L"work");
    const std::wstring sub = folder.makeFolder(L"work\\sub");
    // The name of the count file is made from the folder's path with its trailing backslash;
    // without it the name would be that of another path and the existence check would look in the
    // wrong place.
    const std::wstring countFile = L"cache\\intelinav\\m\\" + pathToCacheName(withTrailingBackslash(work)) + L".dat";
    MainWindow& w = start();
    w.tabs().openTab(FolderTarget::atPath(work));
    FolderPane* pane = w.tabs().activePane();
    ASSERT_TRUE(pane);
    // Messages are pumped until the list has arrived at the folder, for at most five seconds. Both
    // paths get a trailing backslash, so that the comparison does not depend on how the list
    // spells its path.
    ASSERT_TRUE(guitest::pumpUntil([&] { return withTrailingBackslash(pane->list().path()) == withTrailingBackslash(work); }, 5s));
    // Going into the subfolder and back makes one counted visit to it, the record that the command
    // is to clear.
    showFolder(pane->list(), sub);
    showFolder(pane->list(), work);
    ASSERT_EQ(pane->visitCountOf(sub), 1);

    // Refusal comes first: it has to leave the record in place, and the second pass needs that
    // record to show that confirming removes it.
    for (const bool confirmed : {false, true}) {
        std::wstring asked;
        // The answer is arranged before the click that brings up the dialog. The question is
        // compared as soon as clickItem returns, so the dialog must have been read and answered by
        // then.
        guitest::whenShown(dialog->handle(), [&] {
            asked = guitest::windowText(dialog->messageLabel());
            SendMessageW(confirmed ? dialog->confirmButton() : dialog->dismissButton(), BM_CLICK, 0, 0);
        });
        clickItem(items().clearVisitLogItem);
        EXPECT_EQ(asked, L"您确定要清除当前目录的智能导航记录吗?");
        // Refused, the file exists and the count is 1; confirmed, the file is gone and the count
        // is 0. The pane's own count is checked beside the file, so that a stale number in memory
        // would be noticed.
        EXPECT_EQ(folder.exists(countFile), !confirmed);
        EXPECT_EQ(pane->visitCountOf(sub), confirmed ? 0 : 1);
    }
}

TEST_F(MainWindowTest, SplitterMovesAreStoredOnlyOnceTheWindowIsReady) {
    folder.writeFile(L"config\\system.ini",
                     "[common]\r\nStartup_MainALL_Position=60\r\nStartup_MainRight_Position=300\r\n");
    MainWindow& w = start();
    EXPECT_EQ(w.mainSplitter().percent(), 60);
    EXPECT_EQ(w.sideSplitter().position(), 300);
    // Creation moved both splitters and wrote nothing back.
    EXPECT_EQ(folder.readFile(L"config\\system.ini"),
              "[common]\r\nStartup_MainALL_Position=60\r\nStartup_MainRight_Position=300\r\n");

    RECT r;
    GetClientRect(w.mainSplitter().handle(), &r);
    // The main splitter is moved in pixels but stored as a share: half the client width becomes
    // 50. The side splitter below stores the pixel position itself, 222.
    w.mainSplitter().setPosition(r.right / 2);
    EXPECT_EQ(setting(L"common", L"Startup_MainALL_Position"), L"50");
    w.sideSplitter().setPosition(222);
    EXPECT_EQ(setting(L"common", L"Startup_MainRight_Position"), L"222");
    // The first window is destroyed here, so w must not be used below. The new one can know the
    // positions only from the settings.
    MainWindow& again = start();
    EXPECT_EQ(again.mainSplitter().percent(), 50);
    EXPECT_EQ(again.sideSplitter().position(), 222);
}

TEST_F(MainWindowTest, GarbageSettingsGiveDefaultsAndStayAsTheyWere) {
    const std::string garbage =
        "[common]\r\nTootip_Tree=maybe\r\nTootip_List=yes\r\nStartup_MainALL_Position=wide\r\n"
        "Startup_MainRight_Position=-\r\nStartup_LoadHistory=\r\n[FilePreview]\r\nMaxLength=on\r\n"
        "[skin]\r\ndefault=NoSuchSkin\r\n";
    folder.writeFile(L"config\\system.ini", garbage);
    MainWindow& w = start();
    EXPECT_TRUE(w.created());
    // The expected values are those of a start without a settings file: tree tips on, list tips
    // off, tabs reopened, visit colouring off, splitters at 68 and 280. Text that is no number
    // must not be read as 0, which would switch tree tips off.
    EXPECT_TRUE(items().treeTipsSwitch->checked);
    EXPECT_FALSE(items().listTipsSwitch->checked);
    EXPECT_TRUE(items().reopenTabsSwitch->checked);
    EXPECT_FALSE(items().visitColouringSwitch->checked);
    EXPECT_EQ(w.mainSplitter().percent(), 68);
    EXPECT_EQ(w.sideSplitter().position(), 280);
    // The skin that matches nothing is noted; nothing else is written.
    EXPECT_FALSE(w.skin().hasSkin());
    EXPECT_EQ(setting(L"common", L"log_002"), L"skin load failed!");
    // Comparing the whole file shows that the unreadable values were not replaced by defaults. The
    // one added line stands at the end of the common section, before the next section begins.
    EXPECT_EQ(folder.readFile(L"config\\system.ini"),
              "[common]\r\nTootip_Tree=maybe\r\nTootip_List=yes\r\nStartup_MainALL_Position=wide\r\n"
              "Startup_MainRight_Position=-\r\nStartup_LoadHistory=\r\nlog_002=skin load failed!\r\n"
              "[FilePreview]\r\nMaxLength=on\r\n[skin]\r\ndefault=NoSuchSkin\r\n");
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(MainWindowTest, SkinPickerPlacesThumbnailsInThreeColumns) {
    // Seven thumbnails and more: copies of the installation's under names of their own.
    const fs::path logos = fs::path(folder.path()) / "skinlogo";
    for (const wchar_t* extra : {L"六-Six.png", L"七-Seven.png", L"八-Eight.png"})
        fs::copy_file(logos / L"湛蓝-XBlue.png", logos / extra);
    MainWindow& w = start();
    const auto& choices = w.skinPicker().choices();
    ASSERT_EQ(choices.size(), 9u);  // the five skins, the plain look and the three copies
    RECT panel;
    GetClientRect(w.skinPicker().handle(), &panel);
    // The width follows from the columns: a margin of 8 on both sides, three thumbnails of 114 and
    // two gaps of 12 give 382. The height is larger than three rows need, as the third row ends at
    // 206.
    EXPECT_EQ(panel.right, 382);
    EXPECT_EQ(panel.bottom, 424);
    for (std::size_t n = 0; n < choices.size(); ++n) {
        const std::wstring& file = choices[n].fileName;
        const PicturePanel::Item* thumbnail = choices[n].thumbnail;
        // The column is the remainder by three and the row the quotient; a step is a thumbnail
        // plus its gap, 126 across and 70 down. Choice 4 lies in column 1, row 1, at left 134 and
        // top 78.
        const int left = int(n % 3) * (114 + 12) + 8, top = int(n / 3) * (58 + 12) + 8;
        EXPECT_EQ(thumbnail->tag, int(n));
        EXPECT_EQ(thumbnail->bounds.left, left) << n;
        EXPECT_EQ(thumbnail->bounds.top, top) << n;
        EXPECT_EQ(thumbnail->bounds.right - thumbnail->bounds.left, 114);
        EXPECT_EQ(thumbnail->bounds.bottom - thumbnail->bounds.top, 58);
        EXPECT_EQ(thumbnail->name, parseSkinLogoName(file).skinName);
        const PicturePanel::Item* label = choices[n].caption;
        EXPECT_EQ(label->text, parseSkinLogoName(file).displayName);
        // The caption lies on the lower part of its thumbnail, 11 in from the left and 32 down
        // from the top. For choice 4 that is left 145, top 110.
        EXPECT_EQ(label->bounds.left, left + 11);
        EXPECT_EQ(label->bounds.top, top + 58 - 26);
        EXPECT_EQ(label->tag, int(n));
    }
    // The seventh lies in the third row, first column.
    EXPECT_EQ(choices[6].thumbnail->bounds.left, 8);
    EXPECT_EQ(choices[6].thumbnail->bounds.top, 2 * 70 + 8);
}

TEST_F(MainWindowTest, SavedSkinIsFoundWithoutRegardToCase) {
    folder.writeFile(L"config\\system.ini", "[skin]\r\ndefault=jade\r\n");
    MainWindow& w = start();
    ASSERT_TRUE(w.skin().hasSkin());
    EXPECT_EQ(w.skin().contentColour(), RGB(0xE5, 0xF3, 0xEC));
    EXPECT_EQ(items().skinMenuItem->caption, L"皮肤和外观(翡翠)");
    const auto& choices = w.skinPicker().choices();
    // The settings say jade, but the picker's name keeps the spelling of the picture's file name,
    // so the search here uses the capital.
    const auto jade = std::find_if(choices.begin(), choices.end(),
                                   [](const auto& choice) { return choice.thumbnail->name == L"Jade"; });
    ASSERT_NE(jade, choices.end());
    EXPECT_TRUE(w.skinPicker().pickedMark().visible);
    // The mark sits at a fixed offset from the thumbnail, 80 right and 10 down, and carries the
    // same tag, which ties it to the same choice.
    EXPECT_EQ(w.skinPicker().pickedMark().bounds.left, jade->thumbnail->bounds.left + 80);
    EXPECT_EQ(w.skinPicker().pickedMark().bounds.top, jade->thumbnail->bounds.top + 10);
    EXPECT_EQ(w.skinPicker().pickedMark().tag, jade->thumbnail->tag);
    // Drawn over the thumbnail and its caption.
    const auto& z = w.skinPicker().panel().zOrder();
    // Gives an item's place in the drawing order. An item missing from the list would get the
    // list's length and seem to be on top.
    const auto at = [&](const PicturePanel::Item* item) { return std::find(z.begin(), z.end(), item) - z.begin(); };
    EXPECT_GT(at(&w.skinPicker().pickedMark()), at(jade->thumbnail));
    EXPECT_GT(at(&w.skinPicker().pickedMark()), at(jade->caption));
    EXPECT_FALSE(imageCompositor().wideFrame().empty());
    EXPECT_EQ(setting(L"common", L"log_002"), L"");
}

TEST_F(MainWindowTest, PickedSkinIsStoredAppliedAndBackAfterARestart) {
    MainWindow& w = start();
    const auto& choices = w.skinPicker().choices();
    const auto graphite = std::find_if(choices.begin(), choices.end(),
                                       [](const auto& choice) { return choice.thumbnail->name == L"Graphite"; });
    ASSERT_NE(graphite, choices.end());
    // The picker lies in the submenu, so the menu has to be open before its pictures can be
    // clicked.
    open(*items().skinMenuItem->subMenu);
    guitest::pumpQueue();
    guitest::saveScreenshot(items().skinMenuItem->subMenu->handle(), L"main-window-skin-picker");
    guitest::clickAt(w.skinPicker().handle(), guitest::centreOf(graphite->thumbnail->bounds));
    EXPECT_EQ(settings().skinName(), L"Graphite");
    ASSERT_TRUE(w.skin().hasSkin());
    EXPECT_EQ(w.skin().contentColour(), RGB(0x3A, 0x3D, 0x42));
    // The skin's content colour has to reach the side splitter and the hints as well as the skin
    // object, while the main splitter's dot and highlight have colours of their own.
    EXPECT_EQ(w.sideSplitter().colours().hotSpot, RGB(0x3A, 0x3D, 0x42));
    EXPECT_EQ(applicationHints().colour, RGB(0x3A, 0x3D, 0x42));
    EXPECT_EQ(w.mainSplitter().colours().hotSpotDot, RGB(0x2B, 0x2E, 0x32));
    EXPECT_EQ(w.mainSplitter().colours().hotSpotHighlight, RGB(0x4A, 0x4E, 0x54));
    EXPECT_EQ(items().skinMenuItem->caption, L"皮肤和外观(石墨)");
    EXPECT_EQ(w.skinPicker().pickedMark().bounds.left, graphite->thumbnail->bounds.left + 80);

    // A click on a caption picks too.
    const auto sunset = std::find_if(choices.begin(), choices.end(),
                                     [](const auto& choice) { return choice.caption->text == L"晚霞"; });
    ASSERT_NE(sunset, choices.end());
    guitest::clickAt(w.skinPicker().handle(), guitest::centreOf(sunset->caption->bounds));
    EXPECT_EQ(settings().skinName(), L"Sunset");

    // w, choices and both iterators belong to the window destroyed here, so the checks below go
    // through the new one.
    MainWindow& again = start();
    EXPECT_TRUE(again.skin().hasSkin());
    EXPECT_EQ(again.skin().contentColour(), RGB(0xFB, 0xED, 0xE3));
    EXPECT_EQ(items().skinMenuItem->caption, L"皮肤和外观(晚霞)");
}

TEST_F(MainWindowTest, FailingSkinIsNotedAndTheLookStays) {
    // A package that does not hold the skin, and a skin without a package.
    folder.writeFile(L"Skin\\Broken\\skin.dat", "[Other]\r\nContent=#000000\r\n");
    for (const char* name : {"Broken", "Missing"}) {
        // Writing the whole file also removes the log_002 line of the pass before, so the check
        // below sees what this start noted.
        folder.writeFile(L"config\\system.ini", std::string("[skin]\r\ndefault=") + name + "\r\n");
        MainWindow& w = start();
        EXPECT_TRUE(w.created());
        EXPECT_FALSE(w.skin().hasSkin()) << name;
        EXPECT_EQ(w.skin().contentColour(), SkinColours::plain().content);
        EXPECT_EQ(setting(L"common", L"log_002"), L"skin load failed!") << name;
        // A failed skin differs from the plain look chosen by the user: the colours are the plain
        // ones, but no choice is marked as picked.
        EXPECT_FALSE(w.skinPicker().pickedMark().visible);
        EXPECT_FALSE(imageCompositor().wideFrame().empty()) << "the frames are loaded all the same";
        EXPECT_TRUE(reportedErrors.empty());
    }
}

// Without a readable frame picture the program starts all the same, a saved skin too: the
// pages of the wide view go without a frame, and the log says so in one line.
TEST_F(MainWindowTest, UnreadableFramePictureLeavesTheThumbnailsUnframedAndOneLineInTheLog) {
    // Read before the loop deletes the file, since the last case is cut from it.
    const std::string frame = folder.readFile(L"Skin\\filew3.bmp");
    folder.writeFile(L"config\\system.ini", "[skin]\r\ndefault=Jade\r\n");
    const struct {
        const char* what;
        std::optional<std::string> file;
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"not a picture", "this is not a picture"},
        {"its header alone", frame.substr(0, 54)},
    };
    // A page of one opaque colour. If a frame were laid over it, the pixels would no longer equal
    // these.
    const PixelImage picture(IconService::wideWidth, IconService::wideHeight, 0xFF2040E0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleted on every pass, so that the missing case really has no file; the other cases then
        // write their own content.
        DeleteFileW((folder / L"Skin\\filew3.bmp").c_str());
        if (c.file) folder.writeFile(L"Skin\\filew3.bmp", *c.file);
        dialog.reset();
        window.reset();
        restart();
        // Switched on after the restart and before the window is built, because the line expected
        // below is written during the start.
        appLog().setEnabled(true);
        MainWindow& w = start();
        EXPECT_TRUE(w.created());
        EXPECT_TRUE(w.skin().hasSkin());
        EXPECT_TRUE(reportedErrors.empty()) << testing::PrintToString(reportedErrors);
        // Errors of one case are cleared, so that a failure here does not make the following cases
        // fail too.
        reportedErrors.clear();
        EXPECT_TRUE(imageCompositor().wideFrame().empty());
        EXPECT_EQ(imageCompositor().framed(picture).pixels, picture.pixels) << "nothing laid over a page";
        // The slots not yet filled show a plain white page.
        ASSERT_EQ(ImageList_GetImageCount(iconService().wideList()), IconService::placeholderCount);
        // Indices start at 0, so the count less one is the last placeholder. It is compared after
        // drawing on white, where a frame would still show.
        EXPECT_EQ(iconOnWhite(iconService().wideList(), IconService::placeholderCount - 1).pixels,
                  PixelImage(IconService::wideWidth, IconService::wideHeight, opaqueWhite).pixels);
        const std::string log = folder.readFile(L"app.log");
        // The count must be one on each pass, not a total that grows from case to case: the
        // unreadable picture is reported once, although several placeholders go without their
        // frame.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("filew3.bmp"), std::string::npos) << log;
    }
}

TEST_F(MainWindowTest, BadOrNoThumbnails) {
    folder.writeFile(L"skinlogo\\坏-Bad.png", "this is not a picture");
    {
        MainWindow& w = start();
        const auto& choices = w.skinPicker().choices();
        // Five skins and the plain look remain. The unreadable seventh leaves no gap, so the tags
        // still run from 0 to 5.
        EXPECT_EQ(choices.size(), 6u) << "the readable thumbnails all appear";
        for (std::size_t n = 0; n < choices.size(); ++n) EXPECT_EQ(choices[n].thumbnail->tag, int(n));
        EXPECT_TRUE(reportedErrors.empty());
    }
    // The folder is emptied but still there, so the next start finds no pictures at all. The end
    // of the block above dropped only the reference; the first window lives until start() is
    // called.
    fs::remove_all(fs::path(folder.path()) / "skinlogo");
    fs::create_directory(fs::path(folder.path()) / "skinlogo");
    folder.writeFile(L"config\\system.ini", "[skin]\r\ndefault=XBlue\r\n");
    MainWindow& w = start();
    EXPECT_TRUE(w.skinPicker().choices().empty());
    EXPECT_TRUE(w.skin().hasSkin()) << "a saved skin applies without its thumbnail";
    // Without a thumbnail there is no display name to put in brackets, so the caption stays bare
    // and no choice is marked, although the skin itself is applied.
    EXPECT_EQ(items().skinMenuItem->caption, L"皮肤和外观");
    EXPECT_FALSE(w.skinPicker().pickedMark().visible);
}

TEST_F(MainWindowTest, ScreenshotsOfTheWindowAndItsSettingsMenu) {
    // Shown, the window would greet a first run and check for updates: neither here, and the web
    // site is a local port where nothing listens.
    folder.writeFile(L"config\\system.ini",
                     "[common]\r\nApplication_FirstRun=0\r\nWebSite=127.0.0.1:9\r\n[skin]\r\ndefault=XBlue\r\n");
    MainWindow& w = start();
    w.show(SW_SHOWMAXIMIZED);
    // Showing may take some messages, so the queue is pumped until the window is visible; the
    // screenshot would otherwise be taken too early.
    ASSERT_TRUE(guitest::pumpUntil([&] { return IsWindowVisible(w.handle()) != FALSE; }));
    EXPECT_TRUE(IsZoomed(w.handle()));
    guitest::pumpQueue();
    // A rough check that the window was painted: a blank surface would have one or two colours,
    // not more than four.
    EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(w.handle(), L"main-window")), 4);
    open(*items().tooltipMenuItem->subMenu);
    guitest::pumpQueue();
    // The open menus are windows of their own, so the desktop is captured and not just the main
    // window.
    guitest::saveScreenshot(GetDesktopWindow(), L"main-window-settings-menu");
    items().settingsButton->subMenu->close();
}

TEST_F(MainWindowTest, PlainLookIsMarkedUntilASkinIsPickedAndCanBePickedAgain) {
    MainWindow& w = start();
    const auto& choices = w.skinPicker().choices();
    // Searches the first window's choices, so it must not be used after the second start(). The
    // plain look is the choice whose name is empty.
    auto named = [&](const std::wstring& skinName) {
        return std::find_if(choices.begin(), choices.end(),
                            [&](const auto& choice) { return choice.thumbnail->name == skinName; });
    };
    const auto plain = named(L""), graphite = named(L"Graphite");
    ASSERT_NE(plain, choices.end());
    ASSERT_NE(graphite, choices.end());
    EXPECT_EQ(plain->caption->text, L"默认");
    // Read from the window of the moment: a restart makes a new picker.
    auto expectMarked = [&](const SkinPicker::SkinChoice& choice) {
        // Checks the mark's place, its tag and the menu caption together, since a pick has to
        // change all three.
        const PicturePanel::Item& mark = window->skinPicker().pickedMark();
        EXPECT_TRUE(mark.visible);
        EXPECT_EQ(mark.bounds.left, choice.thumbnail->bounds.left + 80);
        EXPECT_EQ(mark.bounds.top, choice.thumbnail->bounds.top + 10);
        EXPECT_EQ(mark.tag, choice.thumbnail->tag);
        EXPECT_EQ(items().skinMenuItem->caption, L"皮肤和外观(" + choice.caption->text + L")");
    };
    expectMarked(*plain);

    guitest::clickAt(w.skinPicker().handle(), guitest::centreOf(graphite->thumbnail->bounds));
    ASSERT_TRUE(w.skin().hasSkin());
    expectMarked(*graphite);

    // Back to the plain look at once, not only at the next start.
    guitest::clickAt(w.skinPicker().handle(), guitest::centreOf(plain->caption->bounds));
    EXPECT_FALSE(w.skin().hasSkin());
    EXPECT_EQ(w.skin().contentColour(), SkinColours::plain().content);
    EXPECT_EQ(w.sideSplitter().colours().hotSpot, SkinColours::plain().content);
    EXPECT_EQ(settings().skinName(), L"");
    EXPECT_EQ(setting(L"common", L"log_002"), L"") << "the plain look is no failure";
    expectMarked(*plain);

    MainWindow& again = start();
    EXPECT_FALSE(again.skin().hasSkin());
    const auto& choicesAgain = again.skinPicker().choices();
    // The choices are searched afresh, because the iterators from above point into the picker that
    // is gone.
    expectMarked(*std::find_if(choicesAgain.begin(), choicesAgain.end(),
                               [](const auto& choice) { return choice.thumbnail->name.empty(); }));
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(MainWindowTest, PickerCaptionsReadOnEverySkin) {
    for (const char* skin : {"Graphite", "XBlue", ""}) {
        SCOPED_TRACE(skin);
        folder.writeFile(L"config\\system.ini", std::string("[skin]\r\ndefault=") + skin + "\r\n");
        MainWindow& w = start();
        open(*items().skinMenuItem->subMenu);
        // The captions are read from the screen itself, so the menu must have been painted before
        // the pixels are taken.
        guitest::pumpQueue();
        if (std::string(skin) == "Graphite")
            guitest::saveScreenshot(items().skinMenuItem->subMenu->handle(), L"main-window-dark-skin-picker");
        const auto& choices = w.skinPicker().choices();
        ASSERT_EQ(choices.size(), 6u);
        for (const auto& choice : choices) {
            const auto pixels = screenPixels(toScreen(w.skinPicker().handle(), choice.caption->bounds));
            // The backdrop is the colour most pixels have; the strokes of the text stand apart from it.
            std::map<std::uint32_t, int> counts;
            // The colours are counted to find the backdrop, as a skin may put a different one
            // behind the captions and no fixed colour could be assumed.
            for (std::uint32_t pixel : pixels) ++counts[pixel];
            const std::uint32_t backdrop =
                std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })
                    ->first;
            // A contrast ratio of 1 means equal colours, so this is the lowest start. Smoothed
            // edges of the letters are weaker than their cores, which is why the strongest pixel
            // decides.
            double strongest = 1;
            for (std::uint32_t pixel : pixels) strongest = std::max(strongest, contrastRatio(pixel, backdrop));
            EXPECT_GE(strongest, 4.5) << testing::PrintToString(choice.caption->text);
        }
        // The menu is closed before the next pass replaces the window it belongs to.
        items().settingsButton->subMenu->close();
    }
}

TEST_F(MainWindowTest, NarrowWindowKeepsEveryButtonReachableAndTheSideAreaGivesWayFirst) {
    // A deep folder, so that the path bar has much to show.
    const std::wstring deep =
        folder.makeFolder(L"第一层文件夹\\second level folder\\第三层的文件夹\\the fourth level\\第五层");
    keepShownWindowsQuiet();
    MainWindow& w = start();
    w.show(SW_SHOWNORMAL);
    w.tabs().openTab(FolderTarget::atPath(deep));
    // The active pane is tested for null first, because the condition also runs while the tab may
    // not have one yet.
    ASSERT_TRUE(guitest::pumpUntil([&] {
        const FolderPane* pane = w.tabs().activePane();
        return pane && withTrailingBackslash(pane->list().path()) == withTrailingBackslash(deep);
    }));

    std::map<int, int> sideArea, tabArea;
    for (int width : {1200, 700, 640}) {
        SCOPED_TRACE(width);
        SetWindowPos(w.handle(), nullptr, 0, 0, width, 700, SWP_NOZORDER | SWP_NOACTIVATE);
        guitest::pumpQueue();
        // This rectangle hides the fixture's member of the same name inside the loop; the window
        // under test is reached through w.
        RECT window;
        GetWindowRect(w.handle(), &window);
        // A window can refuse a size below its minimum. The width is asserted, so that the checks
        // below really run at 640.
        ASSERT_EQ(window.right - window.left, width);
        if (width == 700) guitest::saveScreenshot(w.handle(), L"main-window-700");

        // Every button lies whole inside the visible part of its bar and overlaps no other
        // button; what has no room there is in its bar's chevron drop-down.
        std::vector<RECT> shown;
        int bars = 0;
        for (ToolBar* bar : barsIn(w.handle())) {
            if (!IsWindowVisible(bar->handle())) continue;
            ++bars;
            const RECT visible = visiblePart(bar->handle());
            std::vector<std::wstring> hidden;
            std::vector<std::pair<std::wstring, RECT>> buttons;
            for (int i = 0; i < bar->itemCount(); ++i) {
                const BarItem& item = bar->item(i);
                // Items switched off and separators are no buttons: they need no room and must not
                // be expected in the drop-down.
                if (!item.visible || item.kind == BarItem::Kind::Separator) continue;
                if (bar->overflowed(i))
                    hidden.push_back(item.caption);
                else
                    buttons.emplace_back(item.caption, toScreen(bar->handle(), bar->itemRect(i)));
            }
            // The chevron is there when something was pushed out. It is tested like a button,
            // since the hidden items can be reached only through it.
            if (!hidden.empty()) buttons.emplace_back(L"\u00bb", toScreen(bar->handle(), bar->chevronRect()));
            for (const auto& [caption, button] : buttons) {
                EXPECT_TRUE(contains(visible, button)) << testing::PrintToString(caption);
                for (const RECT& other : shown) EXPECT_FALSE(overlap(button, other)) << testing::PrintToString(caption);
                shown.push_back(button);
            }
            if (hidden.empty()) continue;
            guitest::clickAt(bar->handle(), guitest::centreOf(bar->chevronRect()));
            PopupMenu& more = bar->overflowMenu();
            ASSERT_TRUE(more.isShown());
            std::vector<std::wstring> entries;
            for (int i = 0; i < more.itemCount(); ++i)
                if (more.item(i).kind != BarItem::Kind::Separator) entries.push_back(more.item(i).caption);
            // Equal in order as well as in content: the drop-down lists the hidden items as the
            // bar does, none missing and none twice.
            EXPECT_EQ(entries, hidden);
            // Closed before the next bar is clicked and before the window changes its width.
            more.close();
        }
        EXPECT_GE(bars, 9) << "the main window's, the side area's and the pane's bars";

        RECT pane;
        // Pane 1 is the side area and pane 0 the tab area; their widths are kept by window width
        // for the comparison after the loop.
        GetWindowRect(w.mainSplitter().pane(1), &pane);
        sideArea[width] = pane.right - pane.left;
        GetWindowRect(w.mainSplitter().pane(0), &pane);
        tabArea[width] = pane.right - pane.left;
    }
    EXPECT_LT(sideArea[700], sideArea[1200]);
    EXPECT_LT(sideArea[640], sideArea[700]);
    // Narrow, the tab area keeps more than its share of 68 percent: the side area gave way first.
    EXPECT_GT(tabArea[700] * 100, 68 * 700);
    EXPECT_GT(tabArea[640] * 100, 68 * 640);
    EXPECT_EQ(w.mainSplitter().percent(), 68) << "the share asked for stays";
    EXPECT_TRUE(reportedErrors.empty());
}

// One hover preview for the program: made hidden with the window, without an owner, handed to
// the panes through the tab manager, and gone with the window.
TEST_F(MainWindowTest, TheHoverPreviewIsMadeWithTheWindowAndGoesWithIt) {
    MainWindow& w = start();
    // The handle is copied, because the preview object cannot be asked for it once the window is
    // gone. IsWindow then tells whether the system's window still exists.
    const HWND preview = w.preview().handle();
    ASSERT_TRUE(IsWindow(preview));
    EXPECT_FALSE(IsWindowVisible(preview));
    EXPECT_EQ(GetWindow(preview, GW_OWNER), nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(preview, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Compares addresses: the tab manager must hand out this very window, not a second one of the
    // same kind.
    EXPECT_EQ(&w.tabs().previewWindow(), &w.preview());
    // Destroys just the main window, while the dialog and the services stay. The preview must
    // therefore go with the window itself, and w may not be used below.
    window.reset();
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_TRUE(reportedErrors.empty());
}
