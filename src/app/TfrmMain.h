#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/PopupMenu.h"
#include "platform/ToolBar.h"
#include "platform/IdList.h"
#include "platform/PageControl.h"
#include "platform/Panel.h"
#include "platform/PicturePanel.h"
#include "platform/SkinEngine.h"
#include "platform/Splitter.h"

// A button of a tool bar or menu, by its place.
class BarButton {
public:
    BarButton() = default;
    BarButton(PopupMenu& menu, int index) : menu_(&menu), index_(index) {}
    BarButton(ToolBar& bar, int index) : bar_(&bar), index_(index) {}
    BarItem& item() const { return menu_ ? menu_->item(index_) : bar_->item(index_); }
    BarItem* operator->() const { return &item(); }
    PopupMenu* menu() const { return menu_; }
    ToolBar* bar() const { return bar_; }
    int index() const { return index_; }

private:
    PopupMenu* menu_ = nullptr;
    ToolBar* bar_ = nullptr;
    int index_ = -1;
};

// The main window: tab strip on the left, side area (side list above, quick launch pad
// below) on the right, tool bars on top; skins, the skin picker and the option switches.
class TfrmMain {
public:
    // Creates the window hidden and runs its creation steps (FormCreate).
    TfrmMain();
    ~TfrmMain();
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    HWND handle() const { return hwnd_; }
    // The first showing runs FormShow.
    void show(int showCommand);
    // Keyboard preview: the window sees typed characters before the focused control.
    // Returns true when the message was swallowed.
    bool previewMessage(MSG& msg);

    void applySkin(const std::wstring& skinName);
    void buildSkinPicker();
    void skinPickerClick(PicturePanel::Item& sender);
    void applyCaptions();
    void initLayout();
    void loadOptionSwitches();
    void FormKeyPress(wchar_t& key);
    void FormShow();
    void FormClose();

    // Tabs (all with the caption "Loading..." until their pane shows a folder).
    void openBlankTab();
    void openTabAtPath(const std::wstring& path);
    void openTabAtIdList(PCIDLIST_ABSOLUTE idList);
    bool mainPageCanClose();
    void mainPageDblClick();
    void mainPagePageChanging(int sheet);
    void mainPageResize();
    // The folders of the tabs, remembered in config\history.dat, and the tabs of a start.
    void saveTabHistory();
    void openStartupTabs();

    bool formReady = false;
    std::wstring desktopPath;
    std::vector<std::wstring> commandLine;  // the program's arguments, without its own name
    // One entry per skin thumbnail and per caption: file name and the item on pnlSkinSelection.
    std::vector<std::pair<std::wstring, PicturePanel::Item*>> skinImages, skinLabels;
    int inteliNavColored = 0;
    bool firstUpgradeCheckDone = false;
    SkinEngine skin;

    // Layout.
    std::unique_ptr<ToolBar> barMainMenuLeft, barRightMenu, barRightSimpleExplorer, barQuickLaunchPad;
    std::unique_ptr<Splitter> RzSplitter1_main, spRightControl;
    std::unique_ptr<PageControl> mainPage, sidePage, pageRightDown;
    // The side list's sheet: its tool bar on top; the quick launch sheet likewise.
    std::unique_ptr<Panel> pnlSideListArea, pnlRightTopTools, pnlRightBottom, pnlQuickLaunchArea;
    int tabSideList = -1, tabSearchNet = -1, tabInteliNav = -1, tabWebCounter = -1;
    int tabSideBottom_ShortCut = -1, tabControlA = -1, tabControlB = -1;
    std::unique_ptr<PicturePanel> pnlSkinSelection, pnlIconSelection;
    PicturePanel::Item* imgSkinSelected = nullptr;
    PicturePanel::Item *lblQL_ResetIcon = nullptr, *lblQL_GetMoreIcons = nullptr;
    HWND listViewQuickLaunch = nullptr;  // the quick launch list, once it exists

    // Menus: the settings drop-down and its sub-menus, help, the quick launch list's
    // menu, the side list's views.
    PopupMenu dxBarSubItem5, subSkin, subTooltip, subStarttingUpLoad, subHelp, pmQuickLaunch, subQLSelIcon,
        pmSimpleExplorerViews;
    BarButton btnInteliNav_Colored, btnClearNaviLogs, btnTooltip_Tree, btnTooltip_List, btnTooltip_QLaunch,
        btnTooltip_SideList, btnLoadHistory, btnNewTabAtDir, btnDelFileNoConfirm, btnQuickLaunch_MouseEnterActive;
    BarButton subSkinItem, subTooltipItem, subStarttingUpLoadItem, settingsItem, btnCheckUpgrade, subHelpItem;
    BarButton btnTopTips, btnHelp2, btnWebsite, btnAbout2;
    BarButton dbsQuickLaunch, btnShortCut_rename, btnShortCut_delete, btnShortCut_deleteAll, subQLSelIconItem;
    BarButton SimpleExploer_goUp, SimpleExploer_Views, SimpleExploer_OpenInLeft, btnOpenInRight, btnCreateNewFolder;
    BarButton btnViews_SmallIcon, btnViews_List, btnViews_Icon;

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void FormCreate();
    void createControls();
    void createMenus();
    void layout();
    void applyColoursToControls();
    void switchClick(const BarButton& button, const wchar_t* key);
    void btnInteliNav_ColoredClick();
    void btnClearNaviLogsClick();
    void RzSplitter1_mainChange();
    void spRightControlChange();
    void moveSkinMarker(const PicturePanel::Item& thumbnail);

    HWND hwnd_ = nullptr;
    bool shown_ = false;
};

extern TfrmMain* frmMain;
