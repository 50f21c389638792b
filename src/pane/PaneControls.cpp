/*
 * Creates the pane's window with its bars, panels and shell controls, arranges them, and shows,
 * hides or colours them. The constructor makes the window, then the controls, lays them out once
 * and only then sets created_; from there on WM_SIZE runs layout and the afterLayout hook. layout
 * places the two tool rows and the splitter by hand, while the list's side of the splitter is
 * docked in nested panels. Whether a bar is shown is read from its window's style and not stored.
 * The show methods therefore change the window first and have the panel arranged afterwards.
 */
#include "pane/PaneControls.h"

#include <algorithm>

#include "core/Format.h"
#include "imaging/Imaging.h"
#include "imaging/SmallIcons.h"
#include "platform/win/OwnedWindow.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
constexpr wchar_t paneClass[] = L"TidewrenFolderPane";
constexpr int searchBarWidth = 291, rightDockWidth = 350;
// easyFilterHeight serves only until setEasyFilterRowsHeight supplies a way to measure the rows.
constexpr int easyFilterHeight = 75, fileFilterBarHeight = 26, statusPanelHeight = 52, columnHeaderHeight = 22;
constexpr int easyFilterButtonsWidth = 38, quickFilterBoxWidth = 260;
constexpr int minimumListWidth = 200;

// Reads the window's own style bit. IsWindowVisible would also say no when a parent is hidden, and
// a bar would then count as switched off while its pane is out of sight.
bool hasVisibleStyle(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }
}  // namespace

PaneControls::PaneControls(HWND sheet, const std::wstring& name, std::function<void()> afterLayout)
    : afterLayout_(std::move(afterLayout)) {
    registerWindowClass(paneClass, ownedWindowProc<PaneControls>);
    RECT r{};
    GetClientRect(sheet, &r);
    // The object goes along as the creation parameter for the window procedure. The result is not
    // stored here, yet createControls already needs hwnd_.
    CreateWindowExW(0, paneClass, name.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, r.right, r.bottom,
                    sheet, nullptr, GetModuleHandleW(nullptr), this);
    createControls();
    layout();
    // Windows can send WM_SIZE while the window and its controls are being created; layout would
    // then reach for bars that do not exist yet.
    created_ = true;
}

PaneControls::~PaneControls() {
    // The shell controls go before the pane's window, which holds theirs.
    tree_.reset();
    list_.reset();
    // The window may be gone already, since Windows destroys child windows together with their
    // parent.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// A control is made with its parent's handle, so parents come before children. Panels made on the
// pane's own window get their place when they are handed to a splitter or to another panel.
void PaneControls::createControls() {
    const HFONT font = texts().uiFont();
    const HIMAGELIST images = smallIcons().list();

    toolArea_ = std::make_unique<Panel>(hwnd_);
    pathBar_ = std::make_unique<ToolBar>(toolArea_->handle());
    searchBar_ = std::make_unique<ToolBar>(toolArea_->handle());
    toolsBar_ = std::make_unique<ToolBar>(toolArea_->handle());
    viewsBar_ = std::make_unique<ToolBar>(toolArea_->handle());
    // Made without a size; fitSearchBar gives it one on the first layout.
    searchEdit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_CENTER, 0,
                                  0, 0, 0, searchBar_->handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(searchEdit_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(texts().txtSearchFilesHere().c_str()));
    SendMessageW(searchEdit_, WM_SETFONT, WPARAM(font), FALSE);
    searchButtons_ = std::make_unique<ToolBar>(searchBar_->handle());

    // Left the tree, right the list with the easy filter bar above and the status panel below.
    treeListSplitter_ = std::make_unique<Splitter>(hwnd_, Splitter::Orientation::Horizontal, 7);
    treeListSplitter_->setHotSpotVisible(true);
    // The hot spot makes room for the list; the list itself never goes.
    treeListSplitter_->setCollapsingPane(0);
    treeListSplitter_->setSecondPaneMinimum(minimumListWidth);
    listArea_ = std::make_unique<Panel>(hwnd_);
    treeListSplitter_->setPaneContent(1, listArea_->handle());
    easyFilterPanel_ = std::make_unique<Panel>(hwnd_);
    listArea_->dockTop(easyFilterPanel_->handle(), [this](int width, int height) {
        if (!easyFilterBarShown()) return 0;
        // In an area 538 wide and 300 high the rows are measured for 538 - 38 = 500. If they ask
        // for 180, the bar gets 150, half the height.
        const int rows = easyFilterRowsHeight_ ? easyFilterRowsHeight_(width - easyFilterButtonsWidth) : easyFilterHeight;
        // The list keeps the greater part: what does not fit scrolls inside the bar.
        return std::min(rows, height / 2);
    });
    bottomArea_ = std::make_unique<Panel>(hwnd_);
    // Both bars together, 26 + 52 = 78; showStatusPanel docks the area again with another height.
    listArea_->dockBottom(bottomArea_->handle(), fileFilterBarHeight + statusPanelHeight);
    filterBarDock_ = std::make_unique<Panel>(hwnd_);
    bottomArea_->dockTop(filterBarDock_->handle(), fileFilterBarHeight);
    filterBar_ = std::make_unique<ToolBar>(filterBarDock_->handle());
    quickFilterPanel_ = std::make_unique<Panel>(filterBarDock_->handle());
    filterBarDock_->setClient(quickFilterPanel_->handle());
    quickFilterCaption_ = std::make_unique<LinkLabel>(quickFilterPanel_->handle(), texts().txtQuickFilter(), font);
    // The caption starts at 2, so a caption 60 wide ends at 62 and the box begins at 64.
    const int captionWidth = quickFilterCaption_->width() + 4;
    quickFilterCaption_->moveTo(2, 3);
    quickFilterEdit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                       captionWidth, 2, quickFilterBoxWidth, fileFilterBarHeight - 4,
                                       quickFilterPanel_->handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(quickFilterEdit_, WM_SETFONT, WPARAM(font), FALSE);
    easyFilterBar_ = std::make_unique<ToolBar>(easyFilterPanel_->handle());
    easyFilterPanel_->dockLeft(easyFilterBar_->handle(), easyFilterButtonsWidth);
    easyFilterRows_ = std::make_unique<Panel>(easyFilterPanel_->handle());
    easyFilterPanel_->setClient(easyFilterRows_->handle());
    statusPanel_ = std::make_unique<Panel>(hwnd_);
    bottomArea_->setClient(statusPanel_->handle());
    selectedIcon_ = std::make_unique<PictureBox>(statusPanel_->handle());
    statusPanel_->dockLeft(selectedIcon_->handle(), statusPanelHeight);
    selectionInfoBar_ = std::make_unique<ToolBar>(statusPanel_->handle());
    statusPanel_->dockTop(selectionInfoBar_->handle(), fileFilterBarHeight);
    versionLabel_ = selectionInfoBar_->addButton(L"V " + shortestDecimal(texts().appVersionNumber()));
    selectionInfoBar_->item(versionLabel_).enabled = false;  // a label: no click, no hot look
    operationsBar_ = std::make_unique<ToolBar>(statusPanel_->handle());
    statusPanel_->setClient(operationsBar_->handle());

    // The list's sheet; the sheets of the visit tree and of the hidden work controls come with them.
    listSheets_ = std::make_unique<PageControl>(hwnd_, PageControl::Options{PageControl::TabPosition::Hidden});
    listArea_->setClient(listSheets_->handle());
    const int listSheet = listSheets_->addSheet(L"");
    listSheets_->setActiveSheet(listSheet);

    // The list under its column header, which only the Detail view shows.
    listPanel_ = std::make_unique<Panel>(listSheets_->sheet(listSheet));
    listSheets_->setSheetContent(listSheet, listPanel_->handle());
    columnHeader_ = std::make_unique<CellHeader>(listPanel_->handle());
    columnHeader_->setFont(font);
    list_ = std::make_unique<ShellList>(listPanel_->handle(), backgroundWork());
    listPanel_->setClient(list_->handle());
    // Needs both the header and listPanel_, and docks the header with no height until a view asks
    // for it.
    showColumnHeader(false);
    // The tree is given a reference to the list, so it is made after the list, and the destructor
    // lets it go first.
    tree_ = std::make_unique<ShellTree>(hwnd_, *list_);
    treeListSplitter_->setPaneContent(0, tree_->handle());
    SendMessageW(tree_->treeView(), WM_SETFONT, WPARAM(font), FALSE);

    // Done before the constructor calls layout, which measures some of these bars by their
    // preferred size. applySkinColours names the same nine bars, so a new bar belongs in both
    // places.
    for (ToolBar* bar : {pathBar_.get(), searchBar_.get(), searchButtons_.get(), toolsBar_.get(), viewsBar_.get(),
                         filterBar_.get(), selectionInfoBar_.get(), operationsBar_.get(), easyFilterBar_.get()}) {
        bar->setFont(font);
        bar->setImageList(images);
    }
}

// Two rows of equal height, at least 24 each, and the splitter below. In a pane 1200 wide the
// search bar gets its full 291 and the path bar 909; in one 600 wide the search bar is held to a
// third, 200, and the views bar to half, 300.
void PaneControls::layout() {
    RECT r;
    GetClientRect(hwnd_, &r);
    const int row = std::max(pathBar_->preferredHeight(), 24);
    MoveWindow(toolArea_->handle(), 0, 0, r.right, 2 * row, TRUE);
    // Narrow, the path bar keeps room for the current folder.
    const int searchWidth = std::min<int>(searchBarWidth, r.right / 3);
    MoveWindow(pathBar_->handle(), 0, 0, r.right - searchWidth, row, TRUE);
    MoveWindow(searchBar_->handle(), r.right - searchWidth, 0, searchWidth, row, TRUE);
    // Must come after the search bar has moved, as it reads the bar's new client area.
    fitSearchBar();
    const int rightDock = std::min<int>(rightDockWidth, r.right / 2);
    MoveWindow(toolsBar_->handle(), 0, row, r.right - rightDock, row, TRUE);
    MoveWindow(viewsBar_->handle(), r.right - rightDock, row, rightDock, row, TRUE);
    // A pane lower than the two rows would give a negative height; it becomes 0.
    MoveWindow(treeListSplitter_->handle(), 0, 2 * row, r.right, std::max(0L, r.bottom - 2 * row), TRUE);
}

// Hiding the window alone would leave its 52 pixels empty, so the area is docked again, 78 high
// with the panel and 26 without.
void PaneControls::showStatusPanel(bool shown) {
    ShowWindow(statusPanel_->handle(), shown ? SW_SHOW : SW_HIDE);
    // The file filter bar stays docked right above the status panel, or at the bottom.
    listArea_->dockBottom(bottomArea_->handle(), fileFilterBarHeight + (shown ? statusPanelHeight : 0));
}

void PaneControls::showEasyFilterBar(bool shown) {
    ShowWindow(easyFilterPanel_->handle(), shown ? SW_SHOW : SW_HIDE);
    // The height function given to dockTop asks easyFilterBarShown, so the style must have changed
    // before this call.
    listArea_->layout();
}

void PaneControls::fitSearchBar() {
    RECT bar;
    GetClientRect(searchBar_->handle(), &bar);
    // The buttons take at most half. In a bar 200 wide, buttons that want 120 get 100, and the box
    // runs from 2 to 98, where they begin.
    const int buttons = std::min<int>(searchButtons_->preferredWidth(), bar.right / 2);
    MoveWindow(searchEdit_, 2, 2, std::max(0L, bar.right - buttons - 4), bar.bottom - 4, TRUE);
    MoveWindow(searchButtons_->handle(), bar.right - buttons - 2, 0, buttons, bar.bottom, TRUE);
}

void PaneControls::fitFilterBar() {
    // The bar's buttons keep their room; the quick filter box has the rest.
    filterBarDock_->dockLeft(filterBar_->handle(), filterBar_->preferredWidth());
}

void PaneControls::setEasyFilterRowsHeight(std::function<int(int width)> heightFor) {
    easyFilterRowsHeight_ = std::move(heightFor);
    // Arranged at once, since the height function reads the new measure. An empty function brings
    // back the fixed height of 75.
    listArea_->layout();
}

void PaneControls::showColumnHeader(bool shown) {
    ShowWindow(columnHeader_->handle(), shown ? SW_SHOW : SW_HIDE);
    listPanel_->dockTop(columnHeader_->handle(), shown ? columnHeaderHeight : 0);
}

bool PaneControls::columnHeaderShown() const { return hasVisibleStyle(columnHeader_->handle()); }
bool PaneControls::statusPanelShown() const { return hasVisibleStyle(statusPanel_->handle()); }
bool PaneControls::easyFilterBarShown() const { return hasVisibleStyle(easyFilterPanel_->handle()); }

// The tool area takes the face colour, the panels around the list the content colour. The list and
// the tree get no colours here.
void PaneControls::applySkinColours(const SkinColours& colours) {
    toolArea_->setColour(colours.face);
    treeListSplitter_->setColours({colours.face, colours.content, colours.face, colours.content, colours.content2});
    for (ToolBar* bar : {pathBar_.get(), searchBar_.get(), searchButtons_.get(), toolsBar_.get(), viewsBar_.get(),
                         filterBar_.get(), selectionInfoBar_.get(), operationsBar_.get(), easyFilterBar_.get()}) {
        bar->setColours(colours);
        bar->refresh();
    }
    for (Panel* panel : {easyFilterPanel_.get(), filterBarDock_.get(), statusPanel_.get(), listArea_.get(),
                         quickFilterPanel_.get()})
        panel->setColour(colours.content);
    quickFilterCaption_->setColour(colours.content);
    quickFilterCaption_->setTextColour(colours.text);
    listSheets_->setColours(colours);
    columnHeader_->setColours(colours);
    selectedIcon_->setColours(colours);
}

LRESULT PaneControls::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Until created_ is set the message goes to the default handling. The hook runs after layout
    // and so finds the new sizes; the constructor's own layout does not call it.
    if (message == WM_SIZE && created_) {
        layout();
        if (afterLayout_) afterLayout_();
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
