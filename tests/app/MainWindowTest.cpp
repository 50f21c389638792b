#include "app/TfrmMain.h"

#include <algorithm>
#include <filesystem>

#include <shlobj.h>

#include <gtest/gtest.h>

#include "app/TfrmDialogInfo.h"
#include "core/Paths.h"
#include "core/SkinPackage.h"
#include "files/dmFileUtil.h"
#include "imaging/dmImgUtil.h"
#include "platform/Hints.h"
#include "services/dmConfig.h"
#include "services/dmLang.h"
#include "support/GuiTest.h"
#include "support/ServicesFixture.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {
// The built installation's artwork, beside the tests' build folder.
fs::path builtInstallation() { return fs::absolute(TIDEWREN_DIST_RELATIVE); }

POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void click(HWND window, POINT p) {
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

class MainWindowTest : public ServicesFixture {
protected:
    MainWindowTest() {
        for (const char* part : {"Skin", "skinlogo"})
            fs::copy(builtInstallation() / part, fs::path(folder.path()) / part, fs::copy_options::recursive);
    }
    ~MainWindowTest() override {
        frmDialogInfo = nullptr;
        dialog.reset();
        frmMain = nullptr;
        window.reset();
    }

    // The window's creation, as at the program's start.
    TfrmMain& start() {
        dialog.reset();
        window.reset();
        window = std::make_unique<TfrmMain>();
        frmMain = window.get();
        dialog = std::make_unique<TfrmDialogInfo>();
        frmDialogInfo = dialog.get();
        return *window;
    }

    std::wstring setting(const wchar_t* section, const wchar_t* key) {
        return dmConfig->readSystemValue(section, key);
    }
    bool settingsFileExists() { return folder.exists(L"config\\system.ini"); }

    // Opens the menu the way the user does: from its tool bar button, through its parents.
    void open(PopupMenu& menu) {
        TfrmMain& w = *window;
        if (menu.isShown()) return;
        const std::pair<PopupMenu*, const BarButton*> parents[] = {
            {&w.subTooltip, &w.subTooltipItem}, {&w.subStarttingUpLoad, &w.subStarttingUpLoadItem},
            {&w.subSkin, &w.subSkinItem}};
        for (const auto& [sub, item] : parents)
            if (sub == &menu) {
                open(*item->menu());
                click(item->menu()->handle(), centre(item->menu()->itemRect(item->index())));
                ASSERT_TRUE(menu.isShown());
                return;
            }
        const BarButton& dropDown = &menu == &w.subHelp ? w.subHelpItem : w.settingsItem;
        click(dropDown.bar()->handle(), centre(dropDown.bar()->itemRect(dropDown.index())));
        ASSERT_TRUE(menu.isShown());
    }
    void clickItem(const BarButton& button) {
        open(*button.menu());
        click(button.menu()->handle(), centre(button.menu()->itemRect(button.index())));
    }

    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<TfrmDialogInfo> dialog;
};

// Runs an action from inside the information dialog's modal loop once it shows.
std::function<void()> whenDialogShown;
void CALLBACK dialogTimer(HWND, UINT, UINT_PTR id, DWORD) {
    if (!frmDialogInfo || !IsWindowVisible(frmDialogInfo->handle())) return;
    KillTimer(nullptr, id);
    whenDialogShown();
}
}  // namespace

TEST_F(MainWindowTest, StartsInOrderFromDefaults) {
    TfrmMain& w = start();
    EXPECT_TRUE(w.formReady);
    EXPECT_EQ(guitest::windowText(w.handle()), dmLang->txtAppTitleWithSite());
    // initLayout put the main splitter at 75 %; the option switches then set the stored 68 %.
    EXPECT_EQ(w.RzSplitter1_main->percent(), 68);
    EXPECT_EQ(w.spRightControl->position(), 280);
    EXPECT_FALSE(settingsFileExists()) << "creation writes nothing";
    EXPECT_TRUE(reportedErrors.empty());

    struct Expected { const BarButton* button; bool checked; };
    const Expected defaults[] = {
        {&w.btnTooltip_Tree, true},       {&w.btnTooltip_List, false},  {&w.btnTooltip_QLaunch, true},
        {&w.btnTooltip_SideList, true},   {&w.btnLoadHistory, true},    {&w.btnNewTabAtDir, false},
        {&w.btnDelFileNoConfirm, false},  {&w.btnQuickLaunch_MouseEnterActive, true},
        {&w.btnInteliNav_Colored, false},
    };
    for (const auto& d : defaults) EXPECT_EQ((*d.button)->checked, d.checked) << testing::PrintToString((*d.button)->caption);
    EXPECT_EQ(w.inteliNavColored, 0);
    EXPECT_EQ(applicationHints().pauseMs, 0);
    EXPECT_EQ(applicationHints().showMs, 10000);
    EXPECT_EQ(applicationHints().reshowMs, 100);
    EXPECT_FALSE(w.skin.hasSkin());
    EXPECT_EQ(w.subSkinItem->caption, L"皮肤和外观");
    EXPECT_FALSE(w.imgSkinSelected->visible);

    EXPECT_TRUE(w.sidePage->tabVisible(w.tabSideList));
    EXPECT_TRUE(w.sidePage->tabVisible(w.tabInteliNav));
    EXPECT_FALSE(w.sidePage->tabVisible(w.tabSearchNet));
    EXPECT_FALSE(w.sidePage->tabVisible(w.tabWebCounter));
    EXPECT_FALSE(w.pageRightDown->tabVisible(w.tabControlB));
    EXPECT_EQ(w.pageRightDown->activePage(), w.tabSideBottom_ShortCut);
    EXPECT_EQ(w.mainPage->pageCount(), 0);
    EXPECT_EQ(w.desktopPath, withTrailingBackslash(dmFileUtil->getSpecialFolderPath(CSIDL_DESKTOP)));
}

TEST_F(MainWindowTest, CaptionsComeFromTheTextTable) {
    TfrmMain& w = start();
    const std::pair<const BarButton*, std::wstring> captions[] = {
        {&w.settingsItem, L"设置"},
        {&w.subSkinItem, L"皮肤和外观"},
        {&w.btnInteliNav_Colored, L"智能色彩"},
        {&w.btnClearNaviLogs, L"清除导航记录"},
        {&w.subTooltipItem, L"浮动提示"},
        {&w.btnTooltip_Tree, L"目录树"},
        {&w.btnTooltip_List, L"主文件列表"},
        {&w.btnTooltip_QLaunch, L"快捷方式列表"},
        {&w.btnTooltip_SideList, L"简单文件列表"},
        {&w.subStarttingUpLoadItem, L"启动时加载"},
        {&w.btnLoadHistory, L"上次关闭时的目录"},
        {&w.btnNewTabAtDir, L"新建标签页时打开当前目录"},
        {&w.btnDelFileNoConfirm, L"Shift+Delete直接删除文件"},
        {&w.btnQuickLaunch_MouseEnterActive, L"鼠标滑动切换快捷方式群组"},
        {&w.btnCheckUpgrade, L"检查更新"},
        {&w.subHelpItem, L"帮助"},
        {&w.btnTopTips, L"潮鹪十大使用技巧！"},
        {&w.btnHelp2, L"帮助"},
        {&w.btnWebsite, L"访问潮鹪的网站"},
        {&w.btnAbout2, L"关于"},
        {&w.dbsQuickLaunch, L"快捷方式 "},
        {&w.btnShortCut_rename, L"重命名"},
        {&w.btnShortCut_delete, L"删除"},
        {&w.btnShortCut_deleteAll, L"删除所有"},
        {&w.subQLSelIconItem, L"更改图标"},
        {&w.SimpleExploer_goUp, L"向上一级"},
        {&w.SimpleExploer_Views, L"视图"},
        {&w.btnViews_SmallIcon, L"小图标"},
        {&w.btnViews_List, L"列表"},
        {&w.btnViews_Icon, L"图标"},
        {&w.SimpleExploer_OpenInLeft, L"在主文件列表打开"},
        {&w.btnOpenInRight, L"在简单文件列表打开"},
        {&w.btnCreateNewFolder, L"新建文件夹"},
    };
    for (const auto& [button, caption] : captions) EXPECT_EQ((*button)->caption, caption);
    EXPECT_EQ(w.SimpleExploer_Views->hint, L"视图");
    EXPECT_EQ(w.sidePage->caption(w.tabSideList), L"简单文件列表");
    EXPECT_EQ(w.sidePage->caption(w.tabInteliNav), L"智能目录导航 ");
    EXPECT_EQ(w.lblQL_ResetIcon->text, L"重置图标");
    EXPECT_EQ(w.lblQL_GetMoreIcons->text, L"获取更多图标");
}

TEST_F(MainWindowTest, EachSwitchClickWritesItsKey) {
    TfrmMain& w = start();
    struct Case { const BarButton* button; const wchar_t* key; const wchar_t* afterClick; };
    const Case cases[] = {
        {&w.btnTooltip_Tree, L"Tootip_Tree", L"0"},
        {&w.btnTooltip_List, L"Tootip_List", L"-1"},
        {&w.btnTooltip_QLaunch, L"Tootip_QLaunch", L"0"},
        {&w.btnTooltip_SideList, L"Tootip_SideList", L"0"},
        {&w.btnLoadHistory, L"Startup_LoadHistory", L"0"},
        {&w.btnNewTabAtDir, L"New_tab_at_current_folder", L"-1"},
        {&w.btnDelFileNoConfirm, L"List_DelFileNoConfirm", L"-1"},
        {&w.btnQuickLaunch_MouseEnterActive, L"QuickLaunch_MouseEnterChange", L"0"},
    };
    for (const auto& c : cases) {
        clickItem(*c.button);
        EXPECT_EQ(setting(L"common", c.key), c.afterClick) << testing::PrintToString(std::wstring(c.key));
        clickItem(*c.button);
        EXPECT_EQ(setting(L"common", c.key), std::wstring(c.afterClick) == L"0" ? L"-1" : L"0");
    }
    clickItem(w.btnInteliNav_Colored);
    EXPECT_EQ(setting(L"FilePreview", L"MaxLength"), L"1");
    EXPECT_EQ(w.inteliNavColored, 1);
    clickItem(w.btnInteliNav_Colored);
    EXPECT_EQ(setting(L"FilePreview", L"MaxLength"), L"0");
    EXPECT_EQ(w.inteliNavColored, 0);

    // Settings survive a restart.
    clickItem(w.btnTooltip_List);
    clickItem(w.btnInteliNav_Colored);
    TfrmMain& again = start();
    EXPECT_TRUE(again.btnTooltip_List->checked);
    EXPECT_TRUE(again.btnInteliNav_Colored->checked);
    EXPECT_EQ(again.inteliNavColored, 1);
}

TEST_F(MainWindowTest, ClearNavigationLogAsksFirst) {
    TfrmMain& w = start();
    std::wstring asked;
    whenDialogShown = [&] {
        asked = guitest::windowText(dialog->lblInfo);
        SendMessageW(dialog->btn1, BM_CLICK, 0, 0);
    };
    SetTimer(nullptr, 0, 20, dialogTimer);
    clickItem(w.btnClearNaviLogs);
    EXPECT_EQ(asked, L"您确定要清除当前目录的智能导航记录吗?");
    EXPECT_FALSE(settingsFileExists());
}

TEST_F(MainWindowTest, SplitterMovesAreStoredOnlyOnceTheWindowIsReady) {
    folder.writeFile(L"config\\system.ini",
                     "[common]\r\nStartup_MainALL_Position=60\r\nStartup_MainRight_Position=300\r\n");
    TfrmMain& w = start();
    EXPECT_EQ(w.RzSplitter1_main->percent(), 60);
    EXPECT_EQ(w.spRightControl->position(), 300);
    // Creation moved both splitters and wrote nothing back.
    EXPECT_EQ(folder.readFile(L"config\\system.ini"),
              "[common]\r\nStartup_MainALL_Position=60\r\nStartup_MainRight_Position=300\r\n");

    RECT r;
    GetClientRect(w.RzSplitter1_main->handle(), &r);
    w.RzSplitter1_main->setPosition(r.right / 2);
    EXPECT_EQ(setting(L"common", L"Startup_MainALL_Position"), L"50");
    w.spRightControl->setPosition(222);
    EXPECT_EQ(setting(L"common", L"Startup_MainRight_Position"), L"222");
    TfrmMain& again = start();
    EXPECT_EQ(again.RzSplitter1_main->percent(), 50);
    EXPECT_EQ(again.spRightControl->position(), 222);
}

TEST_F(MainWindowTest, GarbageSettingsGiveDefaultsAndStayAsTheyWere) {
    const std::string garbage =
        "[common]\r\nTootip_Tree=maybe\r\nTootip_List=yes\r\nStartup_MainALL_Position=wide\r\n"
        "Startup_MainRight_Position=-\r\nStartup_LoadHistory=\r\n[FilePreview]\r\nMaxLength=on\r\n"
        "[skin]\r\ndefault=NoSuchSkin\r\n";
    folder.writeFile(L"config\\system.ini", garbage);
    TfrmMain& w = start();
    EXPECT_TRUE(w.formReady);
    EXPECT_TRUE(w.btnTooltip_Tree->checked);
    EXPECT_FALSE(w.btnTooltip_List->checked);
    EXPECT_TRUE(w.btnLoadHistory->checked);
    EXPECT_FALSE(w.btnInteliNav_Colored->checked);
    EXPECT_EQ(w.RzSplitter1_main->percent(), 68);
    EXPECT_EQ(w.spRightControl->position(), 280);
    // The skin that matches nothing is noted; nothing else is written.
    EXPECT_FALSE(w.skin.hasSkin());
    EXPECT_EQ(setting(L"common", L"log_002"), L"skin load failed!");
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
    TfrmMain& w = start();
    ASSERT_EQ(w.skinImages.size(), 8u);
    ASSERT_EQ(w.skinLabels.size(), 8u);
    RECT panel;
    GetClientRect(w.pnlSkinSelection->handle(), &panel);
    EXPECT_EQ(panel.right, 382);
    EXPECT_EQ(panel.bottom, 424);
    for (std::size_t n = 0; n < w.skinImages.size(); ++n) {
        const auto& [file, thumbnail] = w.skinImages[n];
        const int left = int(n % 3) * (114 + 12) + 8, top = int(n / 3) * (58 + 12) + 8;
        EXPECT_EQ(thumbnail->tag, int(n));
        EXPECT_EQ(thumbnail->bounds.left, left) << n;
        EXPECT_EQ(thumbnail->bounds.top, top) << n;
        EXPECT_EQ(thumbnail->bounds.right - thumbnail->bounds.left, 114);
        EXPECT_EQ(thumbnail->bounds.bottom - thumbnail->bounds.top, 58);
        EXPECT_EQ(thumbnail->name, parseSkinLogoName(file).skinName);
        const PicturePanel::Item* label = w.skinLabels[n].second;
        EXPECT_EQ(w.skinLabels[n].first, file);
        EXPECT_EQ(label->text, parseSkinLogoName(file).displayName);
        EXPECT_EQ(label->bounds.left, left + 11);
        EXPECT_EQ(label->bounds.top, top + 58 - 26);
        EXPECT_EQ(label->tag, int(n));
    }
    // The seventh lies in the third row, first column.
    EXPECT_EQ(w.skinImages[6].second->bounds.left, 8);
    EXPECT_EQ(w.skinImages[6].second->bounds.top, 2 * 70 + 8);
}

TEST_F(MainWindowTest, SavedSkinIsFoundWithoutRegardToCase) {
    folder.writeFile(L"config\\system.ini", "[skin]\r\ndefault=jade\r\n");
    TfrmMain& w = start();
    ASSERT_TRUE(w.skin.hasSkin());
    EXPECT_EQ(w.skin.contentColour(), RGB(0xE5, 0xF3, 0xEC));
    EXPECT_EQ(w.subSkinItem->caption, L"皮肤和外观(翡翠)");
    const auto jade = std::find_if(w.skinImages.begin(), w.skinImages.end(),
                                   [](const auto& entry) { return entry.second->name == L"Jade"; });
    ASSERT_NE(jade, w.skinImages.end());
    EXPECT_TRUE(w.imgSkinSelected->visible);
    EXPECT_EQ(w.imgSkinSelected->bounds.left, jade->second->bounds.left + 80);
    EXPECT_EQ(w.imgSkinSelected->bounds.top, jade->second->bounds.top + 10);
    EXPECT_EQ(w.imgSkinSelected->tag, jade->second->tag);
    // Drawn over the thumbnail and its caption.
    const auto& z = w.pnlSkinSelection->zOrder();
    const auto at = [&](const PicturePanel::Item* item) { return std::find(z.begin(), z.end(), item) - z.begin(); };
    EXPECT_GT(at(w.imgSkinSelected), at(jade->second));
    EXPECT_GT(at(w.imgSkinSelected), at(w.skinLabels[size_t(jade->second->tag)].second));
    EXPECT_TRUE(dmImgUtil->wideFrame.bitmap);
    EXPECT_EQ(setting(L"common", L"log_002"), L"");
}

TEST_F(MainWindowTest, PickedSkinIsStoredAppliedAndBackAfterARestart) {
    TfrmMain& w = start();
    const auto graphite = std::find_if(w.skinImages.begin(), w.skinImages.end(),
                                       [](const auto& entry) { return entry.second->name == L"Graphite"; });
    ASSERT_NE(graphite, w.skinImages.end());
    open(w.subSkin);
    guitest::pumpFor(100ms);
    guitest::saveScreenshot(w.subSkin.handle(), L"main-window-skin-picker");
    click(w.pnlSkinSelection->handle(), centre(graphite->second->bounds));
    EXPECT_EQ(dmConfig->readSkinName(), L"Graphite");
    ASSERT_TRUE(w.skin.hasSkin());
    EXPECT_EQ(w.skin.contentColour(), RGB(0x3A, 0x3D, 0x42));
    EXPECT_EQ(w.spRightControl->colours().hotSpot, RGB(0x3A, 0x3D, 0x42));
    EXPECT_EQ(applicationHints().colour, RGB(0x3A, 0x3D, 0x42));
    EXPECT_EQ(w.RzSplitter1_main->colours().hotSpotDot, RGB(0x2B, 0x2E, 0x32));
    EXPECT_EQ(w.RzSplitter1_main->colours().hotSpotHighlight, RGB(0x4A, 0x4E, 0x54));
    EXPECT_EQ(w.subSkinItem->caption, L"皮肤和外观(石墨)");
    EXPECT_EQ(w.imgSkinSelected->bounds.left, graphite->second->bounds.left + 80);

    // A click on a caption picks too.
    const auto sunset = std::find_if(w.skinLabels.begin(), w.skinLabels.end(),
                                     [](const auto& entry) { return entry.second->text == L"晚霞"; });
    ASSERT_NE(sunset, w.skinLabels.end());
    click(w.pnlSkinSelection->handle(), centre(sunset->second->bounds));
    EXPECT_EQ(dmConfig->readSkinName(), L"Sunset");

    TfrmMain& again = start();
    EXPECT_TRUE(again.skin.hasSkin());
    EXPECT_EQ(again.skin.contentColour(), RGB(0xFB, 0xED, 0xE3));
    EXPECT_EQ(again.subSkinItem->caption, L"皮肤和外观(晚霞)");
}

TEST_F(MainWindowTest, FailingSkinIsNotedAndTheLookStays) {
    // A package that does not hold the skin, and a skin without a package.
    folder.writeFile(L"Skin\\Broken\\skin.dat", "[Other]\r\nContent=#000000\r\n");
    for (const char* name : {"Broken", "Missing"}) {
        folder.writeFile(L"config\\system.ini", std::string("[skin]\r\ndefault=") + name + "\r\n");
        TfrmMain& w = start();
        EXPECT_TRUE(w.formReady);
        EXPECT_FALSE(w.skin.hasSkin()) << name;
        EXPECT_EQ(w.skin.contentColour(), SkinColours::plain().content);
        EXPECT_EQ(setting(L"common", L"log_002"), L"skin load failed!") << name;
        EXPECT_FALSE(w.imgSkinSelected->visible);
        EXPECT_TRUE(dmImgUtil->wideFrame.bitmap) << "the frames are loaded all the same";
        EXPECT_TRUE(reportedErrors.empty());
    }
}

TEST_F(MainWindowTest, BadOrNoThumbnails) {
    folder.writeFile(L"skinlogo\\坏-Bad.png", "this is not a picture");
    {
        TfrmMain& w = start();
        EXPECT_EQ(w.skinImages.size(), 5u) << "the readable thumbnails all appear";
        for (std::size_t n = 0; n < w.skinImages.size(); ++n) EXPECT_EQ(w.skinImages[n].second->tag, int(n));
        EXPECT_TRUE(reportedErrors.empty());
    }
    fs::remove_all(fs::path(folder.path()) / "skinlogo");
    fs::create_directory(fs::path(folder.path()) / "skinlogo");
    folder.writeFile(L"config\\system.ini", "[skin]\r\ndefault=XBlue\r\n");
    TfrmMain& w = start();
    EXPECT_TRUE(w.skinImages.empty());
    EXPECT_TRUE(w.skin.hasSkin()) << "a saved skin applies without its thumbnail";
    EXPECT_EQ(w.subSkinItem->caption, L"皮肤和外观");
    EXPECT_FALSE(w.imgSkinSelected->visible);
}

TEST_F(MainWindowTest, ScreenshotsOfTheWindowAndItsSettingsMenu) {
    folder.writeFile(L"config\\system.ini", "[skin]\r\ndefault=XBlue\r\n");
    TfrmMain& w = start();
    w.show(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(guitest::pumpUntil([&] { return IsWindowVisible(w.handle()) != FALSE; }));
    EXPECT_TRUE(IsZoomed(w.handle()));
    guitest::pumpFor(300ms);
    EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(w.handle(), L"main-window")), 4);
    open(w.subTooltip);
    guitest::pumpFor(200ms);
    guitest::saveScreenshot(GetDesktopWindow(), L"main-window-settings-menu");
    w.dxBarSubItem5.close();
}
