/*
 * Builds the main window and connects its parts: the tabs, the side area, the quick launch pad,
 * the skin picker and the menus know each other mostly through callbacks set in createControls.
 * The constructor makes the window hidden, then the controls, then loads texts, switches, splitter
 * positions and skin; the first show opens the tabs. The flag created_ keeps splitter moves during
 * that start out of the settings. Closing saves the tab history while the tabs still exist, and
 * the destruction of the window ends the message loop.
 */
#include "app/MainWindow.h"

#include <algorithm>

#include <shlobj.h>

#include "app/MessageDialog.h"
#include "core/AppError.h"
#include "core/FailureText.h"
#include "core/Paths.h"
#include "core/SettingValue.h"
#include "files/FileUtil.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "imaging/SmallIcons.h"
#include "platform/win/ErrorReport.h"
#include "platform/controls/Hints.h"
#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/SettingKeys.h"
#include "services/Settings.h"
#include "services/TextTable.h"

namespace {
constexpr wchar_t className[] = L"TidewrenExplorerMain";
// The outer size of the window, frame included, as WM_GETMINMAXINFO expects it.
constexpr SIZE minimumSize{640, 546};
// In a narrow window the side area gives way first: the tab area keeps this much while it can.
constexpr int tabAreaMinimumWidth = 500;
}  // namespace

// The settings and texts services must exist already: the initialisers and the steps below read
// them.
MainWindow::MainWindow(std::vector<std::wstring> arguments)
    : arguments_(std::move(arguments)),
      desktopPath_(withTrailingBackslash(fileutil::specialFolderPath(CSIDL_DESKTOP))),
      tabHistory_(settings().programFolder() + L"config\\history.dat") {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    registerWindowClass(className, ownedWindowProc<MainWindow>);
    // Created at the size it will have maximised, so that layouts made while it is still
    // hidden already fit.
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The result is not kept: hwnd_ is filled in by the window procedure, which gets this object
    // as the creation parameter. Messages such as WM_SIZE arrive during this call, before any
    // control exists.
    CreateWindowExW(0, className, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, work.left, work.top,
                    work.right - work.left, work.bottom - work.top, nullptr, nullptr, instance, this);
    if (!hwnd_) throw AppError(outOfResourcesText(L"CreateWindowEx"));
    // Paired with the drop in WM_DESTROY, so that the history knows which windows are open on it.
    tabHistory_.join(hwnd_);
    setApplicationWindow(hwnd_);
    SendMessageW(hwnd_, WM_SETFONT, WPARAM(texts().uiFont()), FALSE);
    // The controls must all exist before the creation steps, which call into nearly each of them.
    createControls();
    runCreationSteps();
}

// The tab manager goes first because its strip, the skin and the preview it refers to must still
// be there. The window may be gone already when the user has closed it, hence the IsWindow test;
// the control objects themselves are freed only after this body.
MainWindow::~MainWindow() {
    tabs_.reset();  // the panes end with the window
    if (applicationWindow() == hwnd_) setApplicationWindow(nullptr);
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// The order matters: a splitter or page control must exist before content is put into it, and an
// object handed over by reference before its user. Pane 0 is the left or upper one, pane 1 the
// right or lower one.
void MainWindow::createControls() {
    const HFONT font = texts().uiFont();
    mainBar_ = std::make_unique<ToolBar>(hwnd_);

    mainSplitter_ = std::make_unique<Splitter>(hwnd_, Splitter::Orientation::Horizontal, 7);
    mainSplitter_->setUsePercent(true);
    mainSplitter_->setFirstPaneMinimum(tabAreaMinimumWidth);
    mainSplitter_->setHotSpotVisible(true);
    tabStrip_ = std::make_unique<PageControl>(
        hwnd_, PageControl::Options{PageControl::TabPosition::Top, /*closeButton*/ true, /*tabListButton*/ true});
    mainSplitter_->setPaneContent(0, tabStrip_->handle());
    // Keeps working with the strip, the skin, the folder path and the preview of this window; all
    // four are declared before tabs_ and so outlive it.
    tabs_ = std::make_unique<TabManager>(*tabStrip_, skin_, desktopPath_, preview_);

    sideSplitter_ = std::make_unique<Splitter>(hwnd_, Splitter::Orientation::Vertical, 7);
    mainSplitter_->setPaneContent(1, sideSplitter_->handle());

    sidePages_ = std::make_unique<PageControl>(hwnd_, PageControl::Options{PageControl::TabPosition::Bottom});
    sideSplitter_->setPaneContent(0, sidePages_->handle());
    // addSheet returns the sheet's index; other code must go through these fields and not through
    // fixed numbers.
    sidePage_.sideList = sidePages_->addSheet(L"");
    sidePage_.webSearch = sidePages_->addSheet(L"");
    sidePage_.visitLog = sidePages_->addSheet(L"");
    sidePage_.webCounter = sidePages_->addSheet(L"");
    // The panes go before the side list, which may still draw meanwhile.
    sideList_ = std::make_unique<SideFileList>(hwnd_, [this] { return tabs_ ? tabs_->activePane() : nullptr; });
    sidePages_->setSheetContent(sidePage_.sideList, sideList_->handle());
    // Asks for the active pane at each use, since it changes with the tabs, and copes with none
    // while tabs_ is empty during destruction.
    visitLogSheet_ = std::make_unique<VisitLogSheet>(hwnd_, [this] { return tabs_ ? tabs_->activePane() : nullptr; });
    sidePages_->setSheetContent(sidePage_.visitLog, visitLogSheet_->handle());
    // The log sheet is not refreshed while hidden, so it has to catch up when its tab is chosen.
    sidePages_->onChange = guarded([this] { refreshVisitLogSheet(); });

    sideBottomPanel_ = std::make_unique<Panel>(hwnd_);
    sideSplitter_->setPaneContent(1, sideBottomPanel_->handle());
    sideBottomPages_ = std::make_unique<PageControl>(hwnd_, PageControl::Options{PageControl::TabPosition::Hidden});
    sideBottomPanel_->setClient(sideBottomPages_->handle());
    sideBottomPage_.quickLaunch = sideBottomPages_->addSheet(L"");
    sideBottomPage_.skinPicker = sideBottomPages_->addSheet(L"");
    sideBottomPage_.iconPicker = sideBottomPages_->addSheet(L"");
    // The pad gets the icon picker's sheet to work in, so the sheets come first.
    quickLaunch_ = std::make_unique<QuickLaunchPad>(hwnd_, sideBottomPages_->sheet(sideBottomPage_.iconPicker),
                                                    [this](const FolderTarget& target) { openInActivePane(target); });
    sideBottomPages_->setSheetContent(sideBottomPage_.quickLaunch, quickLaunch_->handle());
    // The panes add shortcuts through this callback, so that the tab manager needs no knowledge of
    // the pad.
    tabs_->quickLaunchShortcutAdder = [this](const std::wstring& path) { quickLaunch_->addShortcut(path); };
    // The side list's colours are the active pane's visit counts; the visit log sheet shows the
    // active pane's folder.
    tabs_->activeTabChanged = [this] {
        InvalidateRect(sideList_->list().listView(), nullptr, FALSE);
        refreshVisitLogSheet();
    };
    tabs_->activeFolderChanged = [this] { refreshVisitLogSheet(); };

    // Every look frames the wide view's pages alike, the plain look too: the frame is loaded
    // once, here, not with each skin.
    imageCompositor().loadFrames(settings().programFolder());
    // The second callback uses menus_, which is made only in the next statement, because the menus
    // need the picker's handle. The picker must therefore not report a skin name before its load
    // in runCreationSteps.
    skinPicker_ = std::make_unique<SkinPicker>(
        sideBottomPages_->sheet(sideBottomPage_.skinPicker), [this](const std::wstring& name) { applySkin(name); },
        [this](const std::wstring& displayName) { menus_->showSkinName(displayName); });
    menus_ = std::make_unique<MainMenus>(
        hwnd_, skinPicker_->handle(), [this] { clearVisitLog(); }, [this] { repaintVisitColours(); }, updateCheck_);

    mainBar_->setFont(font);
    sideList_->setFont(font);
    visitLogSheet_->setFont(font);
    for (PageControl* pages : {tabStrip_.get(), sidePages_.get(), sideBottomPages_.get()}) pages->setFont(font);
    skinPicker_->setFont(font);
    quickLaunch_->setFont(font);

    // The group bars are laid out again because the drag has changed the width of the side area.
    mainSplitter_->onChange = guarded([this] {
        storeMainSplitter();
        quickLaunch_->layoutGroupBars();
    });
    sideSplitter_->onChange = guarded([this] { storeSideSplitter(); });
}

// Takes the finished controls to their starting state: texts, defaults, stored values, then the
// skin.
void MainWindow::runCreationSteps() {
    for (int hidden : {sidePage_.webSearch, sidePage_.webCounter}) sidePages_->setTabVisible(hidden, false);
    sideBottomPages_->setTabVisible(sideBottomPage_.iconPicker, false);
    runGuarded([this] {
        quickLaunch_->start();
        sideList_->start();
        applicationHints().showMs = 10000;
        applicationHints().reshowMs = 100;
        // Before the picker loads, as it resets the skin item's caption to the bare word and would
        // wipe out a skin name shown earlier.
        applyCaptions();
        applyLayoutDefaults();
        // Must precede showSwitches, which copies the loaded values into the check marks.
        switches().load();
        menus_->showSwitches();
        restoreSplitters();
        // Last, since its callbacks recolour the controls and name the skin in the menu, which all
        // have to be ready.
        skinPicker_->load();
    });
    // Set only now, so that a splitter change reported during the steps is not stored. Otherwise
    // the default of 75 percent could overwrite the user's value before restoreSplitters reads it.
    created_ = true;
}

void MainWindow::applyCaptions() {
    const TextTable& t = texts();
    menus_->applyCaptions();
    sideList_->applyCaptions();
    sidePages_->setCaption(sidePage_.visitLog, t.txtIntelligentNavigation());
    sidePages_->setCaption(sidePage_.sideList, t.txtSideList());
    quickLaunch_->applyCaptions();
    mainBar_->refresh();
    // New captions can change the preferred size of the bars, so the window is laid out afresh.
    layout();
}

void MainWindow::applyLayoutDefaults() {
    // Provisional: restoreSplitters soon replaces it with the stored percentage or its own
    // default.
    mainSplitter_->setPercent(75);
    sideBottomPages_->setActiveSheet(sideBottomPage_.quickLaunch);
    tabStrip_->setImageList(smallIcons().list());
    SetWindowTextW(hwnd_, texts().txtAppTitleWithSite().c_str());
}

// The second argument of settingToInt is the fallback. The tab area is kept as a percentage and so
// scales with the window; the side list is kept as a position.
void MainWindow::restoreSplitters() {
    mainSplitter_->setPercent(settingToInt(settings().common(settingkeys::tabAreaPercent), 68));
    sideSplitter_->setPosition(settingToInt(settings().common(settingkeys::sideListHeight), 280));
}

// Without an active pane the request is dropped.
void MainWindow::openInActivePane(const FolderTarget& target) {
    if (FolderPane* pane = tabs_->activePane()) pane->open(target);
}

// The question blocks until answered and runs its own message loop, so the active pane is looked
// up only afterwards.
void MainWindow::clearVisitLog() {
    if (!askConfirm(texts().txtClearNavigationLogAsk())) return;
    if (FolderPane* pane = tabs_->activePane()) pane->clearVisitLog();
    refreshVisitLogSheet();
}

// Both lists are redrawn, because the side list takes its colours from the active pane's visits
// too. InvalidateRect only marks them; the painting follows with the next WM_PAINT.
void MainWindow::repaintVisitColours() {
    if (FolderPane* pane = tabs_->activePane()) InvalidateRect(pane->list().listView(), nullptr, FALSE);
    InvalidateRect(sideList_->list().listView(), nullptr, FALSE);
}

// Skipping a hidden sheet loses nothing, as the page control's onChange calls this again when the
// sheet is chosen.
void MainWindow::refreshVisitLogSheet() {
    if (sidePages_->activeSheet() == sidePage_.visitLog) visitLogSheet_->refresh();
}

void MainWindow::storeMainSplitter() {
    if (created_) settings().setCommon(settingkeys::tabAreaPercent, std::to_wstring(mainSplitter_->percent()));
}

void MainWindow::storeSideSplitter() {
    if (created_) settings().setCommon(settingkeys::sideListHeight, std::to_wstring(sideSplitter_->position()));
}

// The folder and the skin name make the path: "Blue" is read from Skin\Blue\skin.dat under the
// program folder. When loading fails the controls are not recoloured, and the failure is noted in
// the settings.
void MainWindow::applySkin(const std::wstring& skinName) {
    const std::wstring& programFolder = settings().programFolder();
    // No skin name is the plain look, which the picker offers as a skin of its own.
    if (skinName.empty()) {
        skin_.usePlainLook();
        applyColoursToControls();
    } else if (skin_.loadSkin(programFolder + L"Skin\\" + skinName + L"\\skin.dat", skinName)) {
        applyColoursToControls();
    } else {
        settings().setCommon(settingkeys::skinLoadFailure, L"skin load failed!");
    }
}

// Hands the current colours of skin_ to every control that shows them; a new coloured control has
// to be added here.
void MainWindow::applyColoursToControls() {
    const SkinColours& colours = skin_.colours();
    sideSplitter_->setColours({colours.content, colours.content, colours.face, colours.face, colours.content2});
    // The bar itself in the face colour, so that it shows on every skin.
    mainSplitter_->setColours({colours.face, colours.content, colours.face, colours.content, colours.content2});
    // Set before the tool bars are refreshed, because they pick up the hint colour in refresh.
    applicationHints().colour = colours.content;
    sideBottomPanel_->setColour(colours.content);
    skinPicker_->setColours(colours);
    // Our own controls follow the skin as a whole.
    menus_->applySkinColours(colours);
    mainBar_->setColours(colours);
    mainBar_->refresh();  // takes the new hint colour
    sideList_->applySkinColours(colours);
    visitLogSheet_->applySkinColours(colours);
    for (PageControl* pages : {tabStrip_.get(), sidePages_.get(), sideBottomPages_.get()}) pages->setColours(colours);
    quickLaunch_->applySkinColours(colours);
    tabs_->applySkinColours(colours);
    // With erasing, so that WM_ERASEBKGND fills the bare areas in the new content colour.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Meant to be called for each message before it is dispatched. Window-wide keys come first, then
// the active pane; true means that the message must not go further.
bool MainWindow::preTranslateMessage(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN && msg.message != WM_XBUTTONUP) return false;
    bool used = false;
    // Keys for other windows, such as a dialog, are left alone. Only WM_KEYDOWN gets here; Alt
    // combinations and the extra mouse buttons go to the pane alone.
    if (msg.message == WM_KEYDOWN && (msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd)))
        runGuarded([&] { used = handleTabKey(msg.wParam) || quickLaunch_->preTranslateMessage(msg); });
    if (used) return true;
    // Looked up after the tab keys, which may have changed the active tab.
    FolderPane* pane = tabs_->activePane();
    if (pane && (msg.hwnd == pane->handle() || IsChild(pane->handle(), msg.hwnd)))
        runGuarded([&] { used = pane->preTranslateMessage(msg); });
    return used;
}

// A negative GetKeyState means the key is down, so this wants Ctrl without Alt. AltGr counts as
// Ctrl plus Alt, and characters typed with it are therefore not taken for commands.
bool MainWindow::handleTabKey(WPARAM key) {
    // The tab keys of Windows programs.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return false;
    // Letter key codes equal the capital letters whether or not Shift is held, so Shift is asked
    // for separately.
    switch (key) {
    case 'T':
        // With Shift the last closed tab comes back, as in web browsers.
        if (GetKeyState(VK_SHIFT) < 0)
            tabs_->reopenClosedTab(0);
        else
            tabs_->openNewTab();
        return true;
    case 'W':
        tabs_->closeActiveTab();
        return true;
    case VK_TAB:
        tabs_->cycleActiveTab(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return true;
    }
    return false;
}

void MainWindow::show(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    // The flag is set before the work starts, so a show called from within it does not open the
    // tabs twice.
    if (!std::exchange(shown_, true)) runGuarded([this] { onFirstShow(); });
}

void MainWindow::onFirstShow() {
    // Counted from the first showing, which comes right after the creation; a window that is
    // never shown stays off the web site.
    updateCheck_.start();
    // With the switch on, the history decides on the tabs and gets the program's arguments;
    // otherwise one blank tab opens.
    if (switches().isOn(OptionSwitches::Switch::ReopenTabs))
        tabHistory_.openStartupTabs(*tabs_, arguments_);
    else
        tabs_->openTab(FolderTarget::blank());
}

// The settings bar keeps its preferred width at the right edge and the main bar gets the rest: in
// a client area 1000 wide with a settings bar of 200, the main bar spans 0 to 800.
void MainWindow::layout() {
    RECT client;
    GetClientRect(hwnd_, &client);
    ToolBar& settingsHelpBar = menus_->bar();
    const int barHeight = std::max(mainBar_->preferredHeight(), settingsHelpBar.preferredHeight());
    const int rightWidth = std::min<int>(settingsHelpBar.preferredWidth(), client.right);
    MoveWindow(mainBar_->handle(), 0, 0, client.right - rightWidth, barHeight, TRUE);
    MoveWindow(settingsHelpBar.handle(), client.right - rightWidth, 0, rightWidth, barHeight, TRUE);
    // A window lower than the bars gets a splitter of height 0 instead of a negative one.
    MoveWindow(mainSplitter_->handle(), 0, barHeight, client.right, std::max(0L, client.bottom - barHeight), TRUE);
    quickLaunch_->layoutGroupBars();
}

LRESULT MainWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {minimumSize.cx, minimumSize.cy};
        return 0;
    }
    case WM_SIZE:
        // Sizes arrive before the controls exist. Testing menus_ is enough, as it is made after
        // everything else that layout uses.
        if (menus_) layout();
        return 0;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd_, &r);
        fillSolid(HDC(wParam), r, skin_.contentColour());
        return 1;
    }
    case WM_CLOSE:
        // The history is saved here because the tabs are still there; the break then lets
        // DefWindowProc destroy the window.
        beginClosing();
        runGuarded([this] { saveTabHistory(); });
        break;
    case WM_ENDSESSION:
        // The session ends the process without a close.
        if (wParam) {
            beginClosing();
            runGuarded([this] { saveTabHistory(); });
        }
        return 0;
    case WM_DESTROY:
        tabHistory_.drop(hwnd_);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
