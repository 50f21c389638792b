/*
 * Runs one tab's folder pane: a shell tree and a shell list side by side, with bars for path,
 * history, search and tools around them. Navigation from the path bar, history and path box goes
 * to the list through openPath. The list then reports its new folder to
 * ShellListViewFolderChanged, which names the tab, records the history and rebuilds the path bar,
 * so callers of openPath need not do so. Folders waiting in pendingPath or pendingIdList are
 * opened by a timer. Sizes follow from layout, which runs at every WM_SIZE, and bar settings are
 * written to the common configuration.
 */
#include "app/TFrameFileList.h"

#include <algorithm>

#include <shlobj.h>

#include "core/Paths.h"
#include "core/PathBar.h"
#include "core/SettingValue.h"
#include "core/StringUtil.h"
#include "files/dmFileUtil.h"
#include "imaging/dmImgMain.h"
#include "platform/ErrorReport.h"
#include "platform/OwnedWindow.h"
#include "services/dmConfig.h"
#include "services/dmLang.h"

namespace {
constexpr wchar_t paneClass[] = L"TidewrenFolderPane";
// Timer ids belong to the pane's window, so several panes can use the same numbers without
// disturbing one another.
constexpr UINT_PTR checkClipboardTimer = 1, editPathExitTimer = 2;
constexpr UINT checkClipboardMs = 298, editPathExitMs = 66;
constexpr int searchBoxWidth = 250, rightDockWidth = 350;
constexpr int easyFilterHeight = 28, fileFilterBarHeight = 26, statusPanelHeight = 52;
constexpr int treeItemHeight = 20;

// Changes its own copy in place and returns it; used to compare drive names without regard to
// case.
std::wstring upperCase(std::wstring text) {
    CharUpperBuffW(text.data(), DWORD(text.size()));
    return text;
}
}  // namespace

// The pane fills the client area of its tab sheet. The window gets this object as its creation
// parameter, which is how ownedWindowProc can connect the two; hwnd_ must be set before
// createControls, which makes the child windows in it.
TFrameFileList::TFrameFileList(HWND sheet, std::wstring name) : name_(std::move(name)) {
    registerWindowClass(paneClass, ownedWindowProc<TFrameFileList>);
    RECT r{};
    GetClientRect(sheet, &r);
    CreateWindowExW(0, paneClass, name_.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, r.right, r.bottom,
                    sheet, nullptr, GetModuleHandleW(nullptr), this);
    createControls();
    applyPaneSkinColors();
    // The tree lists the Desktop while it is made, before anyone can hear of it.
    shellTreeFillComplete();
    // Started last, so the first tick finds the controls made and the tree's first fill handled.
    SetTimer(hwnd_, checkClipboardTimer, checkClipboardMs, nullptr);
}

TFrameFileList::~TFrameFileList() {
    // The controls go before the pane's window, which holds theirs.
    shellTree.reset();
    ShellListView.reset();
    // Windows destroys child windows along with their parent, so the pane's window may already be
    // gone when its tab sheet went first.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// Builds the controls from the outside in, since each one needs its parent's window handle. The
// order in which items are added to a bar is their order on screen. Fonts, images and the first
// layout come at the end, when all the bars exist.
void TFrameFileList::createControls() {
    HFONT font = dmLang->uiFont();
    HIMAGELIST images = dmImg_Main->cxSmallImage;

    pnlTop = std::make_unique<Panel>(hwnd_);
    barDropLink = std::make_unique<ToolBar>(pnlTop->handle());
    bmFileListBar1 = std::make_unique<ToolBar>(pnlTop->handle());
    bmFileListBar2 = std::make_unique<ToolBar>(pnlTop->handle());
    bmFileListBar3 = std::make_unique<ToolBar>(pnlTop->handle());

    // History: ten hidden slots, shown as they are used.
    mnuHistory.setImageList(images);
    mnuHistory.setFont(font);
    // The slots are made once and then reused: recordHistory changes their caption, image and
    // visibility, so the index k captured here stays valid for the life of the pane.
    for (int k = 0; k < PaneHistory::slotCount; ++k) {
        historyButtons[size_t(k)] = BarButton(
            mnuHistory, mnuHistory.addButton(L"", [this, k] { historyItemClick(k); }, TdmImg_Main::currentHistoryEntry));
        historyButtons[size_t(k)]->visible = false;
    }
    btnPrv = BarButton(*barDropLink, barDropLink->addDropDown(L"\u2190", mnuHistory));
    // The button itself goes one step back, while its menu offers the whole history. The next
    // button shares that menu.
    btnPrv->onClick = [this] { btnPrvClick(); };
    btnNext = BarButton(*barDropLink, barDropLink->addDropDown(L"\u2192", mnuHistory));
    btnNext->onClick = [this] { btnNextClick(); };
    btnPathRoot = BarButton(*barDropLink,
                            barDropLink->addButton(L"", [this] { btnPathRootClick(); }, TdmImg_Main::pathRootSlot));
    // Called here so that the segments stand between the root button and the edit button.
    createPathSegments();
    btnEditPath = BarButton(*barDropLink, barDropLink->addButton(L"\u2026", [this] { btnEditPathClick(); }));
    // Made without WS_VISIBLE: the path box stays hidden until btnEditPathClick shows it in place
    // of the segments.
    edtFullPath = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                  barDropLink->handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    // The pane's address travels as reference data, since the window procedure is static and has
    // no object of its own.
    SetWindowSubclass(edtFullPath, pathEditProc, 0, reinterpret_cast<DWORD_PTR>(this));

    edtSearchInput = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0,
                                     0, bmFileListBar1->handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edtSearchInput, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(dmLang->txtSearchFilesHere().c_str()));

    // The tools and views get their work from the file operations and presentation.
    for (const std::wstring& caption : {dmLang->txtCommandHere(), dmLang->txtExplorer(), dmLang->txtNotepad(),
                                        dmLang->txtSaveFolderAsShortcut(), dmLang->txtProperty()})
        bmFileListBar2->addButton(caption);
    bmFileListBar3->addButton(dmLang->txtView());
    bmFileListBar3->addButton(dmLang->txtSortBy());
    mnuNewTabHere.setFont(font);
    btnNewTabFromHere = BarButton(mnuNewTabHere,
                                  mnuNewTabHere.addButton(dmLang->txtNewTabFromHere(), [this] { btnNewTabFromHereClick(); }));
    btnNewWindow = BarButton(mnuNewTabHere, mnuNewTabHere.addButton(dmLang->txtNewWindow(), [this] { btnNewWindowClick(); }));
    btnNewTab = BarButton(*bmFileListBar3, bmFileListBar3->addDropDown(dmLang->txtNewTab(), mnuNewTabHere));
    btnNewTab->onClick = [this] { btnNewTabClick(); };
    bmFileListBar3->addButton(dmLang->txtNewFolder());

    // Left the tree, right the list with the easy filter bar above and the status panel below.
    spMain = std::make_unique<Splitter>(hwnd_, Splitter::Orientation::Horizontal, 7);
    spMain->setHotSpotVisible(true);
    pnlListArea = std::make_unique<Panel>(hwnd_);
    spMain->setPaneContent(1, pnlListArea->handle());
    pnlEasyFilter = std::make_unique<Panel>(hwnd_);
    pnlListArea->dockTop(pnlEasyFilter->handle(), easyFilterHeight);
    pnlBottomArea = std::make_unique<Panel>(hwnd_);
    pnlListArea->dockBottom(pnlBottomArea->handle(), fileFilterBarHeight + statusPanelHeight);
    pnlBottomeA0 = std::make_unique<Panel>(hwnd_);
    pnlBottomArea->dockTop(pnlBottomeA0->handle(), fileFilterBarHeight);
    dxBarManager1Bar1 = std::make_unique<ToolBar>(pnlBottomeA0->handle());
    pnlBottomeA0->setClient(dxBarManager1Bar1->handle());
    btnOpPanelShowHide =
        BarButton(*dxBarManager1Bar1, dxBarManager1Bar1->addButton(dmLang->txtHideStatusPanel(),
                                                                   [this] { btnOpPanelShowHideClick(); },
                                                                   TdmImg_Main::hideStatusPanel));
    imgEasyFilter_show = BarButton(*dxBarManager1Bar1,
                                   dxBarManager1Bar1->addButton(L"\u25BD", [this] { imgEasyFilter_showClick(); }));
    barEasyFilter = std::make_unique<ToolBar>(pnlEasyFilter->handle());
    pnlEasyFilter->setClient(barEasyFilter->handle());
    imgEasyFilter_hide =
        BarButton(*barEasyFilter, barEasyFilter->addButton(L"\u00D7", [this] { imgEasyFilter_hideClick(); }));
    pnlBottom_A = std::make_unique<Panel>(hwnd_);
    pnlBottomArea->setClient(pnlBottom_A->handle());
    bmFileListBar4 = std::make_unique<ToolBar>(pnlBottom_A->handle());
    pnlBottom_A->dockTop(bmFileListBar4->handle(), fileFilterBarHeight);

    // The page control shows no tabs of its own, so the visible page changes through setActivePage
    // alone.
    tabListPages = std::make_unique<PageControl>(hwnd_, PageControl::Options{PageControl::TabPosition::Hidden});
    pnlListArea->setClient(tabListPages->handle());
    tabList = tabListPages->addPage(L"");
    tabMyComputer = tabListPages->addPage(L"");
    tabSearch = tabListPages->addPage(L"");
    tabHome = tabListPages->addPage(L"");
    tabListPages->setActivePage(tabList);

    // The list must exist before the tree, which is given a reference to it; for the same reason
    // the destructor frees the tree first.
    ShellListView = std::make_unique<ShellList>(tabListPages->page(tabList));
    tabListPages->setPageContent(tabList, ShellListView->handle());
    shellTree = std::make_unique<ShellTree>(hwnd_, *ShellListView);
    spMain->setPaneContent(0, shellTree->handle());
    SendMessageW(shellTree->treeView(), WM_SETFONT, WPARAM(font), FALSE);
    // The callbacks can be set only once the tree exists, so the fill during its construction goes
    // unreported. That is why the constructor calls shellTreeFillComplete itself.
    shellTree->onFillComplete = [this] { shellTreeFillComplete(); };
    shellTree->onChanging = [this](HTREEITEM node, bool& allow) { shellTreeChanging(node, allow); };
    ShellListView->onFolderChanged = [this] { ShellListViewFolderChanged(); };

    for (ToolBar* bar : {barDropLink.get(), bmFileListBar1.get(), bmFileListBar2.get(), bmFileListBar3.get(),
                         dxBarManager1Bar1.get(), bmFileListBar4.get(), barEasyFilter.get()}) {
        bar->setFont(font);
        bar->setImageList(images);
    }
    for (HWND edit : {edtFullPath, edtSearchInput}) SendMessageW(edit, WM_SETFONT, WPARAM(font), FALSE);
    spMain->onChange = guarded([this] { spMainChange(); });
    layout();
}

// Makes the full number of segment buttons once, all hidden. refreshPathBar then gives them
// captions and links, and fitPathSegments decides which can be seen. Only the first has an image
// slot, which receives the drive's icon.
void TFrameFileList::createPathSegments() {
    for (int i = 0; i < segmentCount; ++i) {
        PopupMenu& menu = segmentMenus[size_t(i)];
        menu.setImageList(dmImg_Main->cxSmallImage);
        menu.setFont(dmLang->uiFont());
        menu.onPopup = [this, i] { runGuarded([&] { fillSegmentMenu(i); }); };
        const int index = barDropLink->addDropDown(L"", menu, i == 0 ? TdmImg_Main::firstSegmentSlot : -1);
        segmentButtons[size_t(i)] = BarButton(*barDropLink, index);
        // The link is looked up at the click and not captured, so the button follows the folder
        // now shown.
        segmentButtons[size_t(i)]->onClick = [this, i] { pathSegmentClick(pathSegmentLinks[size_t(i)]); };
        segmentButtons[size_t(i)]->visible = false;
    }
}

void TFrameFileList::fillSegmentMenu(int segment) {
    // Listed when dropped down rather than on every folder change: a segment may stand
    // for a folder of many thousand entries.
    PopupMenu& menu = segmentMenus[size_t(segment)];
    // The menu is filled again at each drop-down, so the former entries have to go first.
    menu.clear();
    std::vector<std::wstring> subFolders;
    dmFileUtil->getSubFolders(pathSegmentLinks[size_t(segment)], subFolders);
    for (const std::wstring& folder : subFolders) {
        // The folder is captured by value, because subFolders ends with this call while the menu
        // entries live on.
        const int index = menu.addButton(lastFolderName(folder), [this, folder] { pathSegmentClick(folder); },
                                         TdmImg_Main::subFolderSlot);
        menu.item(index).hint = folder;
        // All subfolder entries share one image slot, filled from the first folder met. Asking the
        // shell for an icon per entry would make long menus slow.
        if (!subFolderIconSet) {
            SHFILEINFOW info{};
            SHGetFileInfoW(folder.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
            dmImg_Main->copyIntoSlot(TdmImg_Main::subFolderSlot, systemImageList(SHGFI_SMALLICON), info.iIcon);
            subFolderIconSet = true;
        }
    }
}

// Places two rows on top and the splitter in what is left. At a width of 1000 the path bar gets
// 750 and the search box 250; below them the tools get 650 and the views 350. At 400 both
// right-hand parts shrink to half, 200, so the left-hand bars keep some room.
void TFrameFileList::layout() {
    RECT r;
    GetClientRect(hwnd_, &r);
    const int row = std::max(barDropLink->preferredHeight(), 24);
    MoveWindow(pnlTop->handle(), 0, 0, r.right, 2 * row, TRUE);
    const int searchWidth = std::min<int>(searchBoxWidth, r.right / 2);
    MoveWindow(barDropLink->handle(), 0, 0, r.right - searchWidth, row, TRUE);
    // Must follow the move of the path bar, whose new width decides how many segments fit.
    fitPathSegments();
    MoveWindow(bmFileListBar1->handle(), r.right - searchWidth, 0, searchWidth, row, TRUE);
    MoveWindow(edtSearchInput, 2, 2, searchWidth - 4, row - 4, TRUE);
    const int rightDock = std::min<int>(rightDockWidth, r.right / 2);
    MoveWindow(bmFileListBar2->handle(), 0, row, r.right - rightDock, row, TRUE);
    MoveWindow(bmFileListBar3->handle(), r.right - rightDock, row, rightDock, row, TRUE);
    // A pane lower than its two rows would give a negative height, which is raised to 0.
    MoveWindow(spMain->handle(), 0, 2 * row, r.right, std::max(0L, r.bottom - 2 * row), TRUE);
    // While a path is being typed, the box follows the bar's size: it begins 2 pixels after the
    // next button and is never narrower than 40.
    if (editingPath()) {
        const RECT next = barDropLink->itemRect(btnNext.index());
        RECT bar;
        GetClientRect(barDropLink->handle(), &bar);
        MoveWindow(edtFullPath, next.right + 2, 1, std::max(40L, bar.right - 100), row - 2, TRUE);
    }
}

void TFrameFileList::fitToTabSheet() {
    RECT r;
    GetClientRect(GetParent(hwnd_), &r);
    // A change of size sends WM_SIZE to the pane, and onMessage answers it with layout.
    MoveWindow(hwnd_, 0, 0, r.right, r.bottom, TRUE);
}

// Reads the colours from the main window's skin, so frmMain must be set by then. It runs at
// construction and has to run again after a change of skin, because the controls are handed their
// colours here.
void TFrameFileList::applyPaneSkinColors() {
    const SkinEngine& skin = frmMain->skin;
    const COLORREF content = skin.contentColour(), face = skin.controlFaceColour(), content2 = skin.secondContentColour();
    pnlTop->setColour(face);
    spMain->setColours({face, content, face, content, content2});
    for (ToolBar* bar : {barDropLink.get(), bmFileListBar1.get(), bmFileListBar2.get(), bmFileListBar3.get(),
                         dxBarManager1Bar1.get(), bmFileListBar4.get(), barEasyFilter.get()}) {
        bar->setColours(skin.colours());
        bar->refresh();
    }
    for (PopupMenu* menu : {&mnuHistory, &mnuNewTabHere}) menu->setColours(skin.colours());
    for (PopupMenu& menu : segmentMenus) menu.setColours(skin.colours());
    for (Panel* panel : {pnlEasyFilter.get(), pnlBottomeA0.get(), pnlBottom_A.get(), pnlListArea.get()})
        panel->setColour(content);
    tabListPages->setColours(skin.colours());
}

void TFrameFileList::setStatusPanelVisible(bool visible) {
    // exchange stores the new state and returns the old one, so a call that changes nothing ends
    // here without redrawing or docking.
    if (std::exchange(statusPanelShown_, visible) == visible) return;
    btnOpPanelShowHide->caption = visible ? dmLang->txtHideStatusPanel() : dmLang->txtShowStatusPanel();
    btnOpPanelShowHide->imageIndex = visible ? TdmImg_Main::hideStatusPanel : TdmImg_Main::showStatusPanel;
    dxBarManager1Bar1->refresh();
    ShowWindow(pnlBottom_A->handle(), visible ? SW_SHOW : SW_HIDE);
    // The file filter bar stays docked right above the status panel, or at the bottom.
    pnlListArea->dockBottom(pnlBottomArea->handle(), fileFilterBarHeight + (visible ? statusPanelHeight : 0));
}

void TFrameFileList::setEasyFilterVisible(bool visible) {
    if (std::exchange(easyFilterShown_, visible) == visible) return;
    ShowWindow(pnlEasyFilter->handle(), visible ? SW_SHOW : SW_HIDE);
    // A height of 0 gives the bar's room to the list. The button that brings the bar back is shown
    // only while the bar is hidden.
    pnlListArea->dockTop(pnlEasyFilter->handle(), visible ? easyFilterHeight : 0);
    imgEasyFilter_show->visible = !visible;
    dxBarManager1Bar1->refresh();
}

void TFrameFileList::imgEasyFilter_showClick() {
    setEasyFilterVisible(true);
    // Written here and not in setEasyFilterVisible, so that applying stored options does not write
    // them back.
    dmConfig->writeCommon(L"File_List_Quick_Filter", boolSettingText(true));
}

void TFrameFileList::imgEasyFilter_hideClick() {
    setEasyFilterVisible(false);
    dmConfig->writeCommon(L"File_List_Quick_Filter", boolSettingText(false));
}

// Reads the same two keys that the show and hide buttons write, with true passed as the fallback
// for both.
PaneOptions PaneOptions::stored() {
    return {settingToBool(dmConfig->readCommon(L"File_List_Quick_Filter"), true),
            settingToBool(dmConfig->readCommon(L"List_StatusBar_Visible"), true)};
}

void TFrameFileList::applyPaneOptions(const PaneOptions& options) {
    // As stored: nothing to write back.
    setEasyFilterVisible(options.easyFilter);
    setStatusPanelVisible(options.statusPanel);
}

void TFrameFileList::btnOpPanelShowHideClick() {
    // The caption tells the present state: it offers hiding while the panel is shown. If it reads
    // as the hide text, show becomes false. The caption must therefore come from the language in
    // use.
    const bool show = btnOpPanelShowHide->caption != dmLang->txtHideStatusPanel();
    setStatusPanelVisible(show);
    dmConfig->writeCommon(L"List_StatusBar_Visible", boolSettingText(show));
}

void TFrameFileList::spMainChange() {
    // Until the first fill is handled, the splitter may move while the pane is being built; saving
    // then would overwrite the stored position before it is read.
    if (treeReady) dmConfig->writeCommon(L"Startup_SPMain_Position", std::to_wstring(spMain->position()));
}

void TFrameFileList::setTabCaption(const std::wstring& caption) {
    PageControl& strip = *frmMain->mainPage;
    // The tab is looked up by its sheet's window at each call, as its index may change; a sheet
    // not found in the strip is left alone.
    if (const int sheet = strip.indexOf(GetParent(hwnd_)); sheet >= 0) strip.setCaption(sheet, caption);
}

// Runs after every fill of the tree. Row height and the known nodes are brought up to date each
// time, whereas the start position, selection and tab name are set at the first fill only, so a
// later fill does not undo what the user has chosen.
void TFrameFileList::shellTreeFillComplete() {
    TreeView_SetItemHeight(shellTree->treeView(), treeItemHeight);
    desktopNode = shellTree->root();
    const std::wstring computerName = dmFileUtil->getSpecialFolderDisplayName(CSIDL_DRIVES);
    // The computer's node is recognised by its display name among the Desktop's children, and the
    // search ends once it has been found. If no name matches, it stays null and the path bar does
    // without segments.
    if (!myComputerNode && desktopNode)
        for (HTREEITEM node = shellTree->firstChild(desktopNode); node; node = shellTree->nextSibling(node))
            if (shellTree->text(node) == computerName) {
                myComputerNode = node;
                break;
            }
    if (treeReady) return;
    // Set before the steps below, so if one of them leads back here, that call returns at the
    // check above.
    treeReady = true;
    if (myComputerNode) shellTree->expand(myComputerNode);
    shellTree->select(desktopNode);
    setTabCaption(shellTree->text(desktopNode));
    spMain->setPosition(settingToInt(dmConfig->readCommon(L"Startup_SPMain_Position"), 300));
    ShellListView->setFolder(ShellLocation());
}

void TFrameFileList::shellTreeChanging(HTREEITEM node, bool& allow) {
    // A node whose text is exactly four spaces cannot be selected. The filter flag is reset even
    // when the change is refused.
    if (node && shellTree->text(node) == L"    ") allow = false;
    filterActive = false;
}

void TFrameFileList::tmCheckClipboardTimer() {
    if (!pendingPath.empty()) {
        // Emptied before it is opened: if opening fails or lets another tick in, the same path is
        // not tried again. A waiting id list is treated likewise and, opened second, it wins when
        // both are set.
        const std::wstring path = std::exchange(pendingPath, std::wstring());
        // The trailing backslash is added so that a path given with or without it compares alike.
        if (withTrailingBackslash(path) != frmMain->desktopPath)
            openPath(path);
        else
            nameTab();  // shown already; the tab must not stay "Loading..."
    }
    if (pendingIdList) {
        const IdList idList = std::exchange(pendingIdList, IdList());
        openIdList(idList.get());
    }
}

void TFrameFileList::openPath(const std::wstring& path) { ShellListView->setPath(path); }

void TFrameFileList::openIdList(PCIDLIST_ABSOLUTE idList) {
    if (idList) ShellListView->setIdList(idList);
}

// Joins the tree's selected text and the list's path into the caption. With nothing selected in
// the tree, the text is empty and tabCaption has the path to go by.
void TFrameFileList::nameTab() {
    const HTREEITEM node = shellTree->selected();
    setTabCaption(tabCaption(node ? shellTree->text(node) : std::wstring(), ShellListView->path(), *dmStringUtil));
}

void TFrameFileList::ShellListViewFolderChanged() {
    clearSelectedItems();
    nameTab();
    const std::wstring path = ShellListView->path();
    if (path.size() <= 3) {
        ShellListView->selectAll();
        ShellListView->clearSelection();
    }
    // A folder without a path is left out of the history, since history entries are opened by
    // path.
    if (!path.empty()) recordHistory(path);
    refreshPathBar();
    filterActive = false;
}

// Records the folder and copies the whole history into the menu slots. With three entries, slots 0
// to 2 are shown and the others are hidden and emptied. The current entry gets an image of its
// own.
void TFrameFileList::recordHistory(const std::wstring& path) {
    history.record(path);
    const auto& entries = history.entries();
    for (int k = 0; k < PaneHistory::slotCount; ++k) {
        BarItem& slot = historyButtons[size_t(k)].item();
        slot.visible = k < int(entries.size());
        slot.caption = slot.hint = slot.visible ? entries[size_t(k)] : std::wstring();
        slot.imageIndex = k == history.current() ? TdmImg_Main::currentHistoryEntry : TdmImg_Main::historyEntry;
    }
}

void TFrameFileList::historyItemClick(int slot) {
    // An unused slot yields no path, so a shortcut for it does nothing.
    if (const auto path = history.slot(slot)) openPath(*path);
}

void TFrameFileList::btnPrvClick() {
    // At slot 0 there is nothing earlier to go to; from slot 2 this opens slot 1. btnNextClick has
    // the matching limit at the last used slot.
    if (history.current() > 0) historyItemClick(history.current() - 1);
}

void TFrameFileList::btnNextClick() {
    if (history.current() < history.lastUsedIndex()) historyItemClick(history.current() + 1);
}

void TFrameFileList::pathSegmentClick(const std::wstring& path) { openPath(path); }

void TFrameFileList::btnPathRootClick() {
    // Goes through the tree's node and not through openPath, because the root may be a virtual
    // folder without a path.
    if (pathRootNode) shellTree->select(pathRootNode);
}

void TFrameFileList::refreshPathBar() {
    // Painting is held back while captions and icons change, which avoids flicker. Resume turns it
    // on again on every way out, exceptions included, and asks for a repaint, since what changed
    // meanwhile was not drawn.
    SendMessageW(barDropLink->handle(), WM_SETREDRAW, FALSE, 0);
    struct Resume {
        HWND bar;
        ~Resume() {
            SendMessageW(bar, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(bar, nullptr, TRUE);
        }
    } resume{barDropLink->handle()};

    const std::wstring path = ShellListView->path();
    const HTREEITEM selected = shellTree->selected();
    const HIMAGELIST system = systemImageList(SHGFI_SMALLICON);
    std::vector<PathSegment> segments;
    // Segments need a real path and the computer's node as their root. In the Desktop, or in a
    // folder without a path, the selected node itself becomes the root and no segments follow.
    if (!path.empty() && selected != desktopNode && myComputerNode) {
        pathRootNode = myComputerNode;
        segments = pathSegments(path, *dmStringUtil, segmentCount);
        pathParts.clear();
        for (const PathPart& part : pathPartsOf(path)) pathParts.emplace_back(part.name);
        // The drive's icon for the first segment, from its node under My Computer.
        if (!segments.empty() && !pathParts.empty()) {
            // Finds the part that the first segment stands for. With four parts and four segments
            // this is part 0, the drive; with room for only three segments it would be part 1.
            const std::wstring drive = upperCase(pathParts[pathParts.size() - segments.size()]);
            for (HTREEITEM node = shellTree->firstChild(myComputerNode); node; node = shellTree->nextSibling(node))
                if (upperCase(shellTree->text(node)).find(drive) != std::wstring::npos) {
                    dmImg_Main->copyIntoSlot(TdmImg_Main::firstSegmentSlot, system, shellTree->imageIndex(node));
                    break;
                }
        }
    } else {
        pathRootNode = selected;
        pathParts.clear();
    }
    if (pathRootNode) {
        btnPathRoot->caption = shellTree->text(pathRootNode);
        // The bar draws from the program's own image list, so the system's icon is copied into a
        // slot reserved there.
        dmImg_Main->copyIntoSlot(TdmImg_Main::pathRootSlot, system, shellTree->imageIndex(pathRootNode));
    }
    for (int i = 0; i < segmentCount; ++i) {
        BarItem& button = segmentButtons[size_t(i)].item();
        const bool shown = i < int(segments.size());
        button.caption = shown ? segments[size_t(i)].caption : std::wstring();
        // Hint and link get the same path. An empty link marks the segment as unused, which is
        // what fitPathSegments goes by.
        button.hint = pathSegmentLinks[size_t(i)] = shown ? segments[size_t(i)].path : std::wstring();
    }
    fitPathSegments();
}

// First shows every used segment, or none while the path is being edited, and then hides from the
// front until the bar fits. The links are filled without gaps, so a link after i means that i is
// not the last used segment; the last one is therefore never hidden here, however narrow the bar.
void TFrameFileList::fitPathSegments() {
    for (int i = 0; i < segmentCount; ++i)
        segmentButtons[size_t(i)]->visible = !pathSegmentLinks[size_t(i)].empty() && !editingPath();
    barDropLink->refresh();
    // As a breadcrumb does: when the bar is too narrow, the first folders make room for the last.
    RECT bar;
    GetClientRect(barDropLink->handle(), &bar);
    for (int i = 0; i + 1 < segmentCount && !pathSegmentLinks[size_t(i + 1)].empty() &&
                    barDropLink->preferredWidth() > bar.right;
         ++i) {
        segmentButtons[size_t(i)]->visible = false;
        // Refreshed after each hidden button, so that the loop measures the new width.
        barDropLink->refresh();
    }
}

void TFrameFileList::btnEditPathClick() {
    btnPathRoot->visible = btnEditPath->visible = false;
    // The box is shown before fitPathSegments and layout run, because both ask editingPath(): one
    // hides the segments, the other gives the box its place.
    ShowWindow(edtFullPath, SW_SHOW);
    fitPathSegments();
    layout();
    SetWindowTextW(edtFullPath, ShellListView->path().c_str());
    SetFocus(edtFullPath);
    // Selects the whole text, so typing replaces the path at once.
    SendMessageW(edtFullPath, EM_SETSEL, 0, -1);
}

void TFrameFileList::edtFullPathChange() {
    const int length = GetWindowTextLengthW(edtFullPath);
    // One character more than the text, as GetWindowTextW also writes the closing zero; it is cut
    // off again below.
    std::wstring text(size_t(length) + 1, L'\0');
    GetWindowTextW(edtFullPath, text.data(), length + 1);
    text.resize(size_t(length));
    // A folder that does not exist, or the one already shown, opens nothing. In either case the
    // focus then moves to the list, which ends the editing through WM_KILLFOCUS.
    if (dmFileUtil->directoryExists(text) && text != ShellListView->path()) openPath(text);
    SetFocus(ShellListView->listView());
}

// The box is not hidden at once but by a short timer, outside the handling of the focus change.
// Losing the focus again meanwhile merely restarts that timer, because the id is the same.
void TFrameFileList::edtFullPathExit() { SetTimer(hwnd_, editPathExitTimer, editPathExitMs, nullptr); }

void TFrameFileList::tmEditPathExitTimer() {
    // Windows timers repeat until they are stopped, and this one is needed once.
    KillTimer(hwnd_, editPathExitTimer);
    btnPathRoot->visible = btnEditPath->visible = true;
    // Hidden before refreshPathBar, whose last step shows the segments again only when no path is
    // being edited.
    ShowWindow(edtFullPath, SW_HIDE);
    refreshPathBar();
}

// Watches the path box ahead of its own handling: Enter opens the typed folder, Escape moves the
// focus to the list without opening, and loss of focus ends the editing. Handled keys return 0 and
// go no further, while WM_KILLFOCUS is passed on because the edit control needs it itself. The
// work runs guarded, so that no exception leaves through the window procedure.
LRESULT CALLBACK TFrameFileList::pathEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR data) {
    auto* pane = reinterpret_cast<TFrameFileList*>(data);
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            runGuarded([&] { pane->edtFullPathChange(); });
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            SetFocus(pane->ShellListView->listView());
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L'\r' || wParam == 27) return 0;  // no beep
        break;
    case WM_KILLFOCUS:
        runGuarded([&] { pane->edtFullPathExit(); });
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

void TFrameFileList::btnNewTabClick() {
    // The main window's option decides whether a new tab starts blank or at the folder of this
    // pane.
    if (frmMain->btnNewTabAtDir->checked)
        btnNewTabFromHereClick();
    else
        frmMain->openBlankTab();
}

// Chooses the folder for the new tab. With nothing selected it is the list's own folder, by path
// or, without one, by id list. A selected file-system item gives the folder it lies in, and any
// other item is opened by its id list.
void TFrameFileList::btnNewTabFromHereClick() {
    ShellList& list = *ShellListView;
    const int row = list.selectedIndex();
    if (row < 0) {
        if (const std::wstring path = list.path(); !path.empty())
            frmMain->openTabAtPath(path);
        else
            frmMain->openTabAtIdList(list.folder().idList().get());
    } else if (list.isFileSystem(row)) {
        // The item's folder; a drive root is its own.
        frmMain->openTabAtPath(getParentFolder(list.itemPath(row)));
    } else {
        // Kept in a variable so that the pointer from get() stays valid during the call.
        const IdList item = list.itemIdList(row);
        frmMain->openTabAtIdList(item.get());
    }
}

void TFrameFileList::btnNewWindowClick() {
    wchar_t program[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // Starts the running program's own file again, with an argument asking for a new window.
    dmFileUtil->runInOwnFolder(program, L"NEW_WINDOW_ONLY");
}

// Handles the pane's shortcuts from a raw message. True means that the message was used, false
// that the caller should carry on with it.
bool TFrameFileList::handleInput(const MSG& msg) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Bit 29 of a key message's lParam is set while Alt is held. It means nothing for mouse
    // messages, which do not use it below.
    const bool alt = (msg.lParam & (1 << 29)) != 0;  // of a key message
    switch (msg.message) {
    case WM_KEYDOWN:
        if (control && msg.wParam == 'B') btnPrvClick();
        else if (control && msg.wParam == 'N') btnNextClick();
        else if (control && msg.wParam == 'L') btnEditPathClick();  // as in Windows Explorer
        else if (msg.wParam == VK_F9) btnNewTabClick();
        else return false;
        return true;
    case WM_SYSKEYDOWN:
        // Windows reports F10 as a system key even without Alt, so it is tested here and without
        // asking for alt.
        if (msg.wParam == VK_F10) btnNewWindowClick();
        else if (alt && msg.wParam >= '0' && msg.wParam <= '9') historyItemClick(int(msg.wParam - '0'));  // unused: nothing
        // The navigation keys of Windows Explorer.
        else if (alt && msg.wParam == VK_LEFT) btnPrvClick();
        else if (alt && msg.wParam == VK_RIGHT) btnNextClick();
        else if (alt && msg.wParam == VK_UP) ShellListView->goUp();
        else if (alt && msg.wParam == 'D') btnEditPathClick();
        else return false;
        return true;
    case WM_XBUTTONUP:  // the mouse's back and forward buttons
        if (GET_XBUTTON_WPARAM(msg.wParam) == XBUTTON1) btnPrvClick();
        else if (GET_XBUTTON_WPARAM(msg.wParam) == XBUTTON2) btnNextClick();
        else return false;
        return true;
    }
    return false;
}

LRESULT TFrameFileList::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        layout();
        return 0;
    case WM_TIMER:
        // Both timers arrive as the same message and are told apart by their ids.
        if (wParam == checkClipboardTimer) tmCheckClipboardTimer();
        else if (wParam == editPathExitTimer) tmEditPathExitTimer();
        return 0;
    case WM_DESTROY:
        // Stopped while the window still exists, so no further tick reaches a pane whose controls
        // are going.
        KillTimer(hwnd_, checkClipboardTimer);
        KillTimer(hwnd_, editPathExitTimer);
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
