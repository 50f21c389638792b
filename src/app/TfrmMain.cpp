/*
 * Builds and runs the main window: a row of menu bars above a splitter, with the folder tab strip
 * in one part and the side pages and quick launch area in the other. Construction has a fixed
 * order: the window, its controls, the menus that use those controls, then captions, saved
 * settings and the skin picker. Control events come in through guarded handlers, for example to
 * write a setting to dmConfig or to hand tab work to dmMain. formReady holds back the saving of
 * splitter positions until the stored ones are loaded. The first show opens the start's tabs, and
 * closing saves the tab history before the window is destroyed.
 */
#include "app/TfrmMain.h"

#include <algorithm>
#include <cmath>

#include <shlobj.h>

#include "app/TFrameFileList.h"
#include "app/TfrmDialogInfo.h"
#include "app/dmMain.h"
#include "core/AppError.h"
#include "core/Paths.h"
#include "core/SettingValue.h"
#include "core/SkinPackage.h"
#include "files/dmFileUtil.h"
#include "imaging/dmImgMain.h"
#include "imaging/dmImgUtil.h"
#include "platform/ErrorReport.h"
#include "platform/Hints.h"
#include "platform/OwnedWindow.h"
#include "platform/Paint.h"
#include "services/dmConfig.h"
#include "services/dmLang.h"

TfrmMain* frmMain = nullptr;

namespace {
constexpr wchar_t className[] = L"TidewrenExplorerMain";
constexpr int thumbnailWidth = 114, thumbnailHeight = 58, thumbnailGap = 12, pickerMargin = 8;
constexpr int markerSize = 22;

// The switches of the settings menu that are stored as "-1" / "0" under common.
struct Switch {
    // A pointer to member, so that the constant tables can name a button before any window exists;
    // wire and load apply it to this.
    BarButton TfrmMain::*button;
    const wchar_t* key;
    bool defaultValue;
};
// The keys are the names under which the values are stored, odd spelling included. Respelling one
// would leave the saved value unread and bring back the default beside it.
constexpr Switch tooltipAndStartupSwitches[] = {
    {&TfrmMain::btnTooltip_Tree, L"Tootip_Tree", true},
    {&TfrmMain::btnTooltip_List, L"Tootip_List", false},
    {&TfrmMain::btnTooltip_QLaunch, L"Tootip_QLaunch", true},
    {&TfrmMain::btnTooltip_SideList, L"Tootip_SideList", true},
    {&TfrmMain::btnLoadHistory, L"Startup_LoadHistory", true},
};
constexpr Switch otherSwitches[] = {
    {&TfrmMain::btnNewTabAtDir, L"New_tab_at_current_folder", false},
    {&TfrmMain::btnDelFileNoConfirm, L"List_DelFileNoConfirm", false},
    {&TfrmMain::btnQuickLaunch_MouseEnterActive, L"QuickLaunch_MouseEnterChange", true},
};

// The mark on the chosen skin's thumbnail: a green disc with a white tick, drawn smooth.
Picture selectedMarker() {
    constexpr int n = markerSize, samples = 4;
    std::vector<unsigned> pixels(n * n);
    // Projects the point on the segment and clamps the foot to its ends, which rounds the tick's
    // ends and corner. The two ends must differ, or the division is by zero.
    auto distanceToSegment = [](double px, double py, double ax, double ay, double bx, double by) {
        const double dx = bx - ax, dy = by - ay;
        const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(px - ax - t * dx, py - ay - t * dy);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int disc = 0, tick = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // The centre of the sub-square: for x = 6 the four samples lie at 6.125,
                    // 6.375, 6.625 and 6.875.
                    const double px = x + (sx + 0.5) / samples, py = y + (sy + 0.5) / samples;
                    // With n = 22 the disc has its centre at (11, 11) and radius 10.5, half a
                    // pixel short of the picture's edge.
                    if (std::hypot(px - n / 2.0, py - n / 2.0) <= n / 2.0 - 0.5) ++disc;
                    // The tick is two strokes meeting at (9.5, 15); a point within 1.4 of either
                    // counts once, so the corner is not counted double.
                    if (std::min(distanceToSegment(px, py, 6, 11.5, 9.5, 15), distanceToSegment(px, py, 9.5, 15, 16, 7.5)) <=
                        1.4)
                        ++tick;
                }
            // White is held to the disc's coverage, so that a - white cannot go negative and no
            // channel exceeds the alpha, as premultiplied pixels need. With disc 16 and tick 8, a
            // is 1 and white 0.5: red becomes 40 * 0.5 + 255 * 0.5 = 147.5, rounded to 148.
            const double a = disc / double(samples * samples), white = std::min(tick, disc) / double(samples * samples);
            // Premultiplied: green (40, 160, 80) under the white tick.
            const auto channel = [&](double value) { return unsigned(std::lround(value * (a - white) + 255 * white)); };
            pixels[size_t(y * n + x)] = (unsigned(std::lround(a * 255)) << 24) | (channel(40) << 16) |
                                        (channel(160) << 8) | channel(80);
        }
    return pictureFromPixels(n, n, pixels.data());
}
}  // namespace

TfrmMain::TfrmMain() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    registerWindowClass(className, ownedWindowProc<TfrmMain>);
    // Created at the size it will have maximised, so that layouts made while it is still
    // hidden already fit.
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Messages already arrive during this call, before any control exists; onMessage has to cope
    // with that. The this pointer goes along as the creation parameter for ownedWindowProc.
    CreateWindowExW(0, className, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, work.left, work.top,
                    work.right - work.left, work.bottom - work.top, nullptr, nullptr, instance, this);
    if (!hwnd_) throw AppError(L"CreateWindowEx failed");
    setApplicationWindow(hwnd_);
    SendMessageW(hwnd_, WM_SETFONT, WPARAM(dmLang->uiFont()), FALSE);
    // createMenus puts panels and bars made by createControls to use, and FormCreate dereferences
    // the buttons made by createMenus, so these three calls cannot change places.
    createControls();
    createMenus();
    FormCreate();
}

TfrmMain::~TfrmMain() {
    // The panes go first, while the strip and the window they sit in still exist.
    if (dmMain) dmMain->closeAllPanes();  // the panes end with the window
    if (applicationWindow() == hwnd_) setApplicationWindow(nullptr);
    // After a normal close DefWindowProcW has already destroyed the window, so it is destroyed
    // here only if it still exists.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// Makes parents before children, since each child takes its parent's handle or page in its
// constructor. The event handlers are attached at the end, when every control they touch exists.
void TfrmMain::createControls() {
    barMainMenuLeft = std::make_unique<ToolBar>(hwnd_);
    barRightMenu = std::make_unique<ToolBar>(hwnd_);

    RzSplitter1_main = std::make_unique<Splitter>(hwnd_, Splitter::Orientation::Horizontal, 7);
    RzSplitter1_main->setUsePercent(true);
    RzSplitter1_main->setHotSpotVisible(true);
    mainPage = std::make_unique<PageControl>(
        hwnd_, PageControl::Options{PageControl::TabPosition::Top, /*closeButton*/ true, /*tabListButton*/ true});
    RzSplitter1_main->setPaneContent(0, mainPage->handle());

    spRightControl = std::make_unique<Splitter>(hwnd_, Splitter::Orientation::Vertical, 7);
    RzSplitter1_main->setPaneContent(1, spRightControl->handle());

    sidePage = std::make_unique<PageControl>(hwnd_, PageControl::Options{PageControl::TabPosition::Bottom});
    spRightControl->setPaneContent(0, sidePage->handle());
    tabSideList = sidePage->addPage(L"");
    tabSearchNet = sidePage->addPage(L"");
    tabInteliNav = sidePage->addPage(L"");
    tabWebCounter = sidePage->addPage(L"");
    pnlSideListArea = std::make_unique<Panel>(hwnd_);
    sidePage->setPageContent(tabSideList, pnlSideListArea->handle());
    pnlRightTopTools = std::make_unique<Panel>(hwnd_);
    barRightSimpleExplorer = std::make_unique<ToolBar>(pnlRightTopTools->handle());
    pnlRightTopTools->setClient(barRightSimpleExplorer->handle());

    pnlRightBottom = std::make_unique<Panel>(hwnd_);
    spRightControl->setPaneContent(1, pnlRightBottom->handle());
    pageRightDown = std::make_unique<PageControl>(hwnd_, PageControl::Options{PageControl::TabPosition::Hidden});
    pnlRightBottom->setClient(pageRightDown->handle());
    tabSideBottom_ShortCut = pageRightDown->addPage(L"");
    tabControlA = pageRightDown->addPage(L"");
    tabControlB = pageRightDown->addPage(L"");
    pnlQuickLaunchArea = std::make_unique<Panel>(hwnd_);
    pageRightDown->setPageContent(tabSideBottom_ShortCut, pnlQuickLaunchArea->handle());
    barQuickLaunchPad = std::make_unique<ToolBar>(pnlQuickLaunchArea->handle());

    pnlSkinSelection = std::make_unique<PicturePanel>(pageRightDown->page(tabControlA));
    // The marker is the panel's first item, added before the thumbnails, which is why
    // moveSkinMarker has to bring it to the front. The pointer is kept for the window's life, so
    // the panel must keep its items at fixed addresses.
    imgSkinSelected = &pnlSkinSelection->addPicture(selectedMarker(), {0, 0, markerSize, markerSize});
    imgSkinSelected->visible = false;
    imgSkinSelected->handCursor = true;
    pnlIconSelection = std::make_unique<PicturePanel>(pageRightDown->page(tabControlB));
    lblQL_ResetIcon = &pnlIconSelection->addLabel(L"", {8, 8});
    lblQL_GetMoreIcons = &pnlIconSelection->addLabel(L"", {120, 8});
    for (PicturePanel::Item* link : {lblQL_ResetIcon, lblQL_GetMoreIcons}) link->handCursor = true;

    for (ToolBar* bar : {barMainMenuLeft.get(), barRightMenu.get(), barRightSimpleExplorer.get(),
                         barQuickLaunchPad.get()})
        bar->setFont(dmLang->uiFont());
    for (PageControl* pages : {mainPage.get(), sidePage.get(), pageRightDown.get()}) pages->setFont(dmLang->uiFont());
    for (PicturePanel* panel : {pnlSkinSelection.get(), pnlIconSelection.get()}) panel->setFont(dmLang->uiFont());

    // allow becomes true only when mainPageCanClose runs to its end; a failure on the way leaves
    // the tab open.
    mainPage->onCanClose = [this] {
        bool allow = false;
        runGuarded([&] { allow = mainPageCanClose(); });
        return allow;
    };
    mainPage->onDblClick = guarded([this] { mainPageDblClick(); });
    mainPage->onPageChanging = [this](int sheet) { runGuarded([&] { mainPagePageChanging(sheet); }); };
    mainPage->onResize = guarded([this] { mainPageResize(); });
    RzSplitter1_main->onChange = guarded([this] { RzSplitter1_mainChange(); });
    spRightControl->onChange = guarded([this] { spRightControlChange(); });
}

// Creates the buttons with empty texts, which applyCaptions fills in afterwards. The order of the
// add calls is the order in the menus and bars.
void TfrmMain::createMenus() {
    for (PopupMenu* menu : {&dxBarSubItem5, &subSkin, &subTooltip, &subStarttingUpLoad, &subHelp, &pmQuickLaunch,
                            &subQLSelIcon, &pmSimpleExplorerViews})
        menu->setFont(dmLang->uiFont());

    auto check = [this](PopupMenu& menu) { return BarButton(menu, menu.addCheck(L"", false)); };
    // The skin submenu's content is the picture panel itself, the one buildSkinPicker fills later.
    subSkin.addContainer(pnlSkinSelection->handle());
    subSkinItem = BarButton(dxBarSubItem5, dxBarSubItem5.addSubMenu(L"", subSkin));
    dxBarSubItem5.addSeparator();
    btnInteliNav_Colored = check(dxBarSubItem5);
    btnInteliNav_Colored->onClick = guarded([this] { btnInteliNav_ColoredClick(); });
    btnClearNaviLogs = BarButton(dxBarSubItem5, dxBarSubItem5.addButton(L""));
    btnClearNaviLogs->onClick = guarded([this] { btnClearNaviLogsClick(); });
    dxBarSubItem5.addSeparator();
    subTooltipItem = BarButton(dxBarSubItem5, dxBarSubItem5.addSubMenu(L"", subTooltip));
    btnTooltip_Tree = check(subTooltip);
    btnTooltip_List = check(subTooltip);
    btnTooltip_QLaunch = check(subTooltip);
    btnTooltip_SideList = check(subTooltip);
    dxBarSubItem5.addSeparator();
    subStarttingUpLoadItem = BarButton(dxBarSubItem5, dxBarSubItem5.addSubMenu(L"", subStarttingUpLoad));
    btnLoadHistory = check(subStarttingUpLoad);
    btnNewTabAtDir = check(dxBarSubItem5);
    dxBarSubItem5.addSeparator();
    btnDelFileNoConfirm = check(dxBarSubItem5);
    btnQuickLaunch_MouseEnterActive = check(dxBarSubItem5);
    // The handler keeps its own copy of the button and of the key pointer. The key points to a
    // string literal, so it stays valid after wire has returned.
    auto wire = [this](const Switch& s) {
        const BarButton& button = this->*s.button;
        button->onClick = guarded([this, button, key = s.key] { switchClick(button, key); });
    };
    for (const Switch& s : tooltipAndStartupSwitches) wire(s);
    for (const Switch& s : otherSwitches) wire(s);

    btnTopTips = BarButton(subHelp, subHelp.addButton(L""));
    subHelp.addSeparator();
    btnHelp2 = BarButton(subHelp, subHelp.addButton(L""));
    btnWebsite = BarButton(subHelp, subHelp.addButton(L""));
    subHelp.addSeparator();
    btnAbout2 = BarButton(subHelp, subHelp.addButton(L""));

    settingsItem = BarButton(*barRightMenu, barRightMenu->addDropDown(L"设置", dxBarSubItem5));
    btnCheckUpgrade = BarButton(*barRightMenu, barRightMenu->addButton(L""));
    barRightMenu->addSeparator();
    subHelpItem = BarButton(*barRightMenu, barRightMenu->addDropDown(L"", subHelp));

    btnShortCut_rename = BarButton(pmQuickLaunch, pmQuickLaunch.addButton(L""));
    btnShortCut_delete = BarButton(pmQuickLaunch, pmQuickLaunch.addButton(L""));
    btnShortCut_deleteAll = BarButton(pmQuickLaunch, pmQuickLaunch.addButton(L""));
    subQLSelIcon.addContainer(pnlIconSelection->handle());
    subQLSelIconItem = BarButton(pmQuickLaunch, pmQuickLaunch.addSubMenu(L"", subQLSelIcon));
    dbsQuickLaunch = BarButton(*barQuickLaunchPad, barQuickLaunchPad->addButton(L""));

    btnViews_SmallIcon = BarButton(pmSimpleExplorerViews, pmSimpleExplorerViews.addButton(L""));
    btnViews_List = BarButton(pmSimpleExplorerViews, pmSimpleExplorerViews.addButton(L""));
    btnViews_Icon = BarButton(pmSimpleExplorerViews, pmSimpleExplorerViews.addButton(L""));
    SimpleExploer_goUp = BarButton(*barRightSimpleExplorer, barRightSimpleExplorer->addButton(L""));
    SimpleExploer_Views =
        BarButton(*barRightSimpleExplorer, barRightSimpleExplorer->addDropDown(L"", pmSimpleExplorerViews));
    barRightSimpleExplorer->addSeparator();
    SimpleExploer_OpenInLeft = BarButton(*barRightSimpleExplorer, barRightSimpleExplorer->addButton(L""));
    btnOpenInRight = BarButton(*barRightSimpleExplorer, barRightSimpleExplorer->addButton(L""));
    btnCreateNewFolder = BarButton(*barRightSimpleExplorer, barRightSimpleExplorer->addButton(L""));

    // The bars' preferred heights are asked for only now that their buttons have been added.
    pnlSideListArea->dockTop(pnlRightTopTools->handle(), barRightSimpleExplorer->preferredHeight());
    pnlQuickLaunchArea->dockTop(barQuickLaunchPad->handle(), barQuickLaunchPad->preferredHeight());
}

// Sets the form up in steps that build on each other: applyCaptions gives the skin entry its plain
// text and buildSkinPicker then adds the skin's name, while loadOptionSwitches replaces the
// splitter position set by initLayout. If one step throws, the later ones inside the lambda are
// skipped.
void TfrmMain::FormCreate() {
    firstUpgradeCheckDone = false;
    for (int hidden : {tabSearchNet, tabWebCounter}) sidePage->setTabVisible(hidden, false);
    pageRightDown->setTabVisible(tabControlB, false);
    // While this is false the splitter handlers write nothing, so positions set by the steps below
    // do not overwrite the saved ones.
    formReady = false;
    runGuarded([this] {
        applicationHints().pauseMs = 0;
        applicationHints().showMs = 10000;
        applicationHints().reshowMs = 100;
        applyCaptions();
        initLayout();
        loadOptionSwitches();
        buildSkinPicker();
    });
    formReady = true;
}

// Fills in every text that comes from dmLang through one table of button and caption. The buttons
// must exist already, since each row is dereferenced. Running it again would take the skin's name
// off the skin entry until the next pick.
void TfrmMain::applyCaptions() {
    const TdmLang& t = *dmLang;
    const std::pair<const BarButton*, std::wstring> captions[] = {
        {&dbsQuickLaunch, t.txtShortcut()},
        {&btnShortCut_rename, t.txtRename()},
        {&btnShortCut_delete, t.txtShortcutDelete()},
        {&btnShortCut_deleteAll, t.txtShortcutDeleteAll()},
        {&SimpleExploer_Views, t.txtView()},
        {&btnViews_SmallIcon, t.txtSmallIcon()},
        {&btnViews_List, t.txtList()},
        {&btnViews_Icon, t.txtIcon()},
        {&SimpleExploer_goUp, t.txtUp()},
        {&SimpleExploer_OpenInLeft, t.txtOpenInMainList()},
        {&btnOpenInRight, t.txtOpenInSideList()},
        {&btnCreateNewFolder, t.txtNewFolder()},
        {&btnClearNaviLogs, t.txtClearNavigationLog()},
        {&btnInteliNav_Colored, t.txtIntelligentColor()},
        {&subTooltipItem, t.txtTooltip()},
        {&btnTooltip_Tree, t.txtFolderTree()},
        {&btnTooltip_List, t.txtMainFileList()},
        {&btnTooltip_QLaunch, t.txtQuickLaunchList()},
        {&btnTooltip_SideList, t.txtSideFileList()},
        {&btnLoadHistory, t.txtClosedFolders()},
        {&subStarttingUpLoadItem, t.txtLoadAtStartup()},
        {&btnNewTabAtDir, t.txtNewTabAtCurrentFolder()},
        {&subHelpItem, t.txtHelp()},
        {&btnHelp2, t.txtHelp()},
        {&btnWebsite, t.txtVisitHomepage()},
        {&btnCheckUpgrade, t.txtCheckUpdates()},
        {&btnAbout2, t.txtAbout()},
        {&btnTopTips, t.txtTopTips()},
        {&btnDelFileNoConfirm, t.txtShiftDeleteNoConfirm()},
        {&subSkinItem, t.txtSkin()},
        {&btnQuickLaunch_MouseEnterActive, t.txtMouseMoveSwitchGroups()},
        {&subQLSelIconItem, t.txtCustomizeIcon()},
    };
    for (const auto& [button, caption] : captions) (*button)->caption = caption;
    SimpleExploer_Views->hint = t.txtView();
    sidePage->setCaption(tabInteliNav, t.txtIntelligentNavigation());
    sidePage->setCaption(tabSideList, t.txtSideList());
    lblQL_ResetIcon->text = t.txtResetIcon();
    lblQL_GetMoreIcons->text = t.txtGetMoreIcons();
    pnlIconSelection->setFont(t.uiFont());  // sizes the links to their new texts
    // The bars are refreshed with their new texts before layout, which asks them for their
    // preferred width and height.
    for (ToolBar* bar : {barMainMenuLeft.get(), barRightMenu.get(), barRightSimpleExplorer.get(),
                         barQuickLaunchPad.get()})
        bar->refresh();
    layout();
}

void TfrmMain::initLayout() {
    // A provisional split; loadOptionSwitches sets the stored percentage, or 68, right after.
    RzSplitter1_main->setPercent(75);
    pageRightDown->setActivePage(tabSideBottom_ShortCut);
    mainPage->setImageList(dmImg_Main->cxSmallImage);
    SetWindowTextW(hwnd_, dmLang->txtAppTitleWithSite().c_str());
    desktopPath = withTrailingBackslash(dmFileUtil->getSpecialFolderPath(CSIDL_DESKTOP));
}

// Brings the stored settings into the menu checks and splitters. It has to run before the first
// show, because FormShow reads btnLoadHistory to choose what to open.
void TfrmMain::loadOptionSwitches() {
    // The colouring switch lives in the setting behind readPreviewMaxLength. 1 shows as checked
    // and any other number as unchecked, but inteliNavColored keeps the number as read until the
    // user clicks the switch.
    inteliNavColored = dmConfig->readPreviewMaxLength();
    btnInteliNav_Colored->checked = inteliNavColored == 1;
    auto load = [this](const Switch& s) {
        (this->*s.button)->checked = settingToBool(dmConfig->readCommon(s.key), s.defaultValue);
    };
    for (const Switch& s : tooltipAndStartupSwitches) load(s);
    // The main splitter is stored as a percentage and the right one as a position, each with its
    // own fallback.
    RzSplitter1_main->setPercent(settingToInt(dmConfig->readCommon(L"Startup_MainALL_Position"), 68));
    spRightControl->setPosition(settingToInt(dmConfig->readCommon(L"Startup_MainRight_Position"), 280));
    for (const Switch& s : otherSwitches) load(s);
}

// Stores the check as it stands when the handler runs, so the menu has to flip it before it calls
// onClick.
void TfrmMain::switchClick(const BarButton& button, const wchar_t* key) {
    dmConfig->writeCommon(key, boolSettingText(button->checked));
}

void TfrmMain::btnInteliNav_ColoredClick() {
    dmConfig->writePreviewMaxLength(btnInteliNav_Colored->checked ? 1 : 0);
    inteliNavColored = btnInteliNav_Colored->checked ? 1 : 0;
    // The active tab's list repaints with the new colouring once tabs exist.
}

void TfrmMain::btnClearNaviLogsClick() {
    // Without a folder tab there is no visit log to clear.
    askConfirm(dmLang->txtClearNavigationLogAsk());
}

// Writes on each change once the form is ready. Without the test, a stored 60 could be overwritten
// by initLayout's 75 before loadOptionSwitches had read it.
void TfrmMain::RzSplitter1_mainChange() {
    if (formReady) dmConfig->writeCommon(L"Startup_MainALL_Position", std::to_wstring(RzSplitter1_main->percent()));
}

void TfrmMain::spRightControlChange() {
    if (formReady)
        dmConfig->writeCommon(L"Startup_MainRight_Position", std::to_wstring(spRightControl->position()));
}

// Loads the named skin's package and recolours the window only if that worked; on failure the
// controls keep their present colours and a note is written to the common settings. The skin
// frames are asked for in both cases. The program folder must end in a backslash, as the path is
// simply joined on.
void TfrmMain::applySkin(const std::wstring& skinName) {
    const std::wstring package = dmConfig->programFolder + L"Skin\\" + skinName + L"\\skin.dat";
    if (skin.loadSkin(package, skinName)) {
        applyColoursToControls();
    } else {
        dmConfig->writeCommon(L"log_002", L"skin load failed!");
    }
    dmImgUtil->loadSkinFrames(skinName);
}

void TfrmMain::applyColoursToControls() {
    const COLORREF content = skin.contentColour(), face = skin.controlFaceColour(),
                   content2 = skin.secondContentColour();
    spRightControl->setColours({content, content, face, face, content2});
    // The bar itself in the face colour, so that it shows on every skin.
    RzSplitter1_main->setColours({face, content, face, content, content2});
    // Set before the bars are refreshed below, since a refresh is what makes them take it.
    applicationHints().colour = content;
    pnlRightBottom->setColour(content);
    pnlSkinSelection->setColours(skin.colours());
    pnlRightTopTools->setColour(content);
    // Our own controls follow the skin as a whole.
    for (ToolBar* bar : {barMainMenuLeft.get(), barRightMenu.get(), barRightSimpleExplorer.get(),
                         barQuickLaunchPad.get()}) {
        bar->setColours(skin.colours());
        bar->refresh();  // takes the new hint colour
    }
    for (PopupMenu* menu : {&dxBarSubItem5, &subSkin, &subTooltip, &subStarttingUpLoad, &subHelp, &pmQuickLaunch,
                            &subQLSelIcon, &pmSimpleExplorerViews})
        menu->setColours(skin.colours());
    for (PageControl* pages : {mainPage.get(), sidePage.get(), pageRightDown.get()}) pages->setColours(skin.colours());
    pnlIconSelection->setColours(skin.colours());
    // The first skin is applied from the constructor, when dmMain may still be null.
    if (dmMain) dmMain->recolourAllPanes();
    for (Panel* panel : {pnlSideListArea.get(), pnlQuickLaunchArea.get()}) panel->setColour(content);
    // Erasing runs WM_ERASEBKGND, which fills the bare window area with the new content colour.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Applies the saved skin, then lays out one thumbnail and one label for each readable picture in
// the logo folder. If none matches the saved skin, the marker stays hidden and the skin entry
// keeps its plain caption.
void TfrmMain::buildSkinPicker() {
    const std::wstring savedSkin = dmConfig->readSkinName();
    if (!savedSkin.empty()) applySkin(savedSkin);
    // Room for three columns and six rows: 3 * 114 + 2 * 12 + 2 * 8 = 382 wide and 6 * 58 + 5 * 12
    // + 2 * 8 = 424 high.
    MoveWindow(pnlSkinSelection->handle(), 0, 0, 3 * thumbnailWidth + 2 * thumbnailGap + 2 * pickerMargin,
               6 * thumbnailHeight + 5 * thumbnailGap + 2 * pickerMargin, FALSE);
    std::vector<std::wstring> entries;
    dmFileUtil->getFolderEntries(dmConfig->programFolder + L"skinlogo\\", entries, true);
    int n = 0;
    for (const std::wstring& file : entries) {
        const std::wstring fileName = lastFolderName(file);
        if (fileName == L"." || fileName == L"..") continue;
        Picture picture;
        try {
            picture = loadPicture(file);
        } catch (const AppError&) {
            continue;  // one unreadable thumbnail must not empty the picker
        }
        const SkinLogoName names = parseSkinLogoName(fileName);
        // Fills the rows from left to right: n = 4 is column 1 of row 1, so left is 1 * 126 + 8 =
        // 134 and top 1 * 70 + 8 = 78.
        const int left = (n % 3) * (thumbnailWidth + thumbnailGap) + pickerMargin;
        const int top = (n / 3) * (thumbnailHeight + thumbnailGap) + pickerMargin;
        auto onClick = [this](PicturePanel::Item& sender) { runGuarded([&] { skinPickerClick(sender); }); };
        PicturePanel::Item& thumbnail =
            pnlSkinSelection->addPicture(std::move(picture), {left, top, left + thumbnailWidth, top + thumbnailHeight});
        thumbnail.name = names.skinName;
        // The tag is the item's index in skinImages, which skinPickerClick relies on. Skipped
        // files must therefore advance neither n nor the list.
        thumbnail.tag = n;
        thumbnail.handCursor = true;
        thumbnail.hotBorder = true;
        thumbnail.onClick = onClick;
        skinImages.emplace_back(fileName, &thumbnail);
        PicturePanel::Item& label = pnlSkinSelection->addLabel(names.displayName, {left + 11, top + thumbnailHeight - 26});
        label.tag = n;
        label.handCursor = true;
        label.onClick = onClick;
        skinLabels.emplace_back(fileName, &label);
        // ASCII case is ignored, so a saved name that differs from the file's only in capitals
        // still gets the marker.
        if (equalsIgnoreCaseAscii(savedSkin, names.skinName)) {
            moveSkinMarker(thumbnail);
            // The marker covers part of the thumbnail, so it needs the same handler or clicks on
            // it would do nothing.
            imgSkinSelected->onClick = onClick;
            subSkinItem->caption = dmLang->txtSkin() + L"(" + names.displayName + L")";
        }
        // Reached only for entries that were added, so unreadable files leave no gap in the grid.
        ++n;
    }
}

// Puts the marker near the thumbnail's upper right corner: for the first one, at (8, 8), its
// bounds are 88, 18, 110, 40. The marker also takes over the tag, so that a click on it finds the
// same skin.
void TfrmMain::moveSkinMarker(const PicturePanel::Item& thumbnail) {
    const int left = thumbnail.bounds.left + 80, top = thumbnail.bounds.top + 10;
    imgSkinSelected->bounds = {left, top, left + markerSize, top + markerSize};
    imgSkinSelected->tag = thumbnail.tag;
    imgSkinSelected->visible = true;
    pnlSkinSelection->bringToFront(*imgSkinSelected);
}

// The sender may be a thumbnail, its label or the marker; all three carry the index into
// skinImages. The choice is stored before the skin is loaded, so it is kept even if loading fails.
void TfrmMain::skinPickerClick(PicturePanel::Item& sender) {
    const int index = sender.tag;
    const std::wstring& fileName = skinImages[size_t(index)].first;
    const SkinLogoName names = parseSkinLogoName(fileName);
    dmConfig->writeSkinName(names.skinName);
    applySkin(names.skinName);
    moveSkinMarker(*skinImages[size_t(index)].second);
    // Needed when no saved skin matched at the start, as the marker then has no handler yet.
    imgSkinSelected->onClick = sender.onClick;
    subSkinItem->caption = dmLang->txtSkin() + L"(" + names.displayName + L")";
}

// While the quick launch list has the focus, sets every character except a small q to 0, which
// previewMessage takes as used up.
void TfrmMain::FormKeyPress(wchar_t& key) {
    if (listViewQuickLaunch && GetFocus() == listViewQuickLaunch && key != L'q') key = 0;
}

// Looks at a message before it is dispatched and returns true when it has been used up. Key
// presses and the extra mouse buttons go to the current pane, characters to FormKeyPress.
bool TfrmMain::previewMessage(MSG& msg) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_XBUTTONUP) {
        TFrameFileList* pane = dmMain ? dmMain->currentPane() : nullptr;
        bool used = false;
        // Only input meant for the pane or a window inside it is offered, so keys typed in the
        // side panels never reach the pane.
        if (pane && (msg.hwnd == pane->handle() || IsChild(pane->handle(), msg.hwnd)))
            runGuarded([&] { used = pane->handleInput(msg); });
        return used;
    }
    if (msg.message != WM_CHAR || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    wchar_t key = wchar_t(msg.wParam);
    FormKeyPress(key);
    // A character that arrives as 0 is used up here as well.
    if (key == 0) return true;
    msg.wParam = key;
    return false;
}

void TfrmMain::show(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    // Only the first show opens tabs. It comes after UpdateWindow, so the window is already
    // painted while the tabs are being made.
    if (!std::exchange(shown_, true)) runGuarded([this] { FormShow(); });
}

void TfrmMain::FormShow() {
    if (btnLoadHistory->checked)
        openStartupTabs();
    else
        openBlankTab();
}

void TfrmMain::FormClose() { saveTabHistory(); }

// The three openers differ in what they give openNewTab: a blank tab neither path nor id list, the
// others exactly one of the two.
void TfrmMain::openBlankTab() { dmMain->openNewTab(L"Loading...", L"", nullptr); }
void TfrmMain::openTabAtPath(const std::wstring& path) { dmMain->openNewTab(L"Loading...", path, nullptr); }
void TfrmMain::openTabAtIdList(PCIDLIST_ABSOLUTE idList) { dmMain->openNewTab(L"Loading...", L"", idList); }

namespace {
// Sheets with any other tag are left out, so the result can be lower than the strip's page count.
// The last tab rule counts with this, not with pageCount.
int sheetsInUse(const PageControl& strip) {
    int count = 0;
    for (int i = 0; i < strip.pageCount(); ++i) count += strip.tag(i) == sheetInUse;
    return count;
}
}  // namespace

bool TfrmMain::mainPageCanClose() {
    // The last folder tab stays.
    if (sheetsInUse(*mainPage) < 2) return false;
    // Only the pane is removed here; the page itself is left to the strip, which asked whether it
    // may close. The sheet's name is what ties it to its pane.
    dmMain->removeTabPane(mainPage->name(mainPage->activePage()));
    return true;
}

// A double click inside the active tab closes it, if another tab in use remains; anywhere else, or
// on the last tab, it opens a blank one.
void TfrmMain::mainPageDblClick() {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(mainPage->handle(), &at);
    const int active = mainPage->activePage();
    // Without an active sheet the rectangle is empty, the test below fails for every point, and a
    // blank tab is opened.
    const RECT tab = active >= 0 ? mainPage->tabRect(active) : RECT{};
    if (sheetsInUse(*mainPage) >= 2 && at.x > tab.left && at.x < tab.right && at.y > tab.top && at.y < tab.bottom) {
        // The pane goes first, as its sheet's name can be read only while the page exists. Unlike
        // the close button's path, this one has to remove the page itself.
        dmMain->removeTabPane(mainPage->name(active));
        mainPage->removePage(active);
    } else {
        openBlankTab();
    }
}

// Gives the sheet about to be shown the active image and every other sheet the other one. It uses
// the index passed in, because the strip is still changing.
void TfrmMain::mainPagePageChanging(int sheet) {
    for (int i = 0; i < mainPage->pageCount(); ++i)
        mainPage->setImageIndex(i, i == sheet ? TdmImg_Main::activeTab : TdmImg_Main::otherTab);
}

void TfrmMain::mainPageResize() { dmMain->relayoutAllPanes(); }

// Both bars share the height of the taller one; the right bar gets its preferred width and the
// left bar the rest. In a client area 1000 wide with a right bar of 300, the left bar gets 700 and
// the right one starts there.
void TfrmMain::layout() {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int barHeight = std::max(barMainMenuLeft->preferredHeight(), barRightMenu->preferredHeight());
    // Held to the client width, so that the left bar's width cannot go negative in a narrow
    // window.
    const int rightWidth = std::min<int>(barRightMenu->preferredWidth(), client.right);
    MoveWindow(barMainMenuLeft->handle(), 0, 0, client.right - rightWidth, barHeight, TRUE);
    MoveWindow(barRightMenu->handle(), client.right - rightWidth, 0, rightWidth, barHeight, TRUE);
    MoveWindow(RzSplitter1_main->handle(), 0, barHeight, client.right, std::max(0L, client.bottom - barHeight), TRUE);
}

LRESULT TfrmMain::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {800, 546};
        return 0;
    }
    case WM_SIZE:
        // Sizes can arrive before createControls has run. The splitter is made after both bars, so
        // its presence means that all three windows layout moves exist.
        if (RzSplitter1_main) layout();
        return 0;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd_, &r);
        fillSolid(HDC(wParam), r, skin.contentColour());
        // Tells Windows that the background is done, so the default erase does not paint over it.
        return 1;
    }
    case WM_CLOSE:
        // The tab history is saved while the strip still exists; the break then lets
        // DefWindowProcW destroy the window.
        runGuarded([this] { FormClose(); });
        break;
    case WM_DESTROY:
        // Ends the message loop once the window is really going, not already at WM_CLOSE.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
