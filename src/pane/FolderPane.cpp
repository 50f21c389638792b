/*
 * Joins a pane's tree, list and bars to the parts that work them, and settles the order in which
 * those parts hear of a change. The controls raise events, the constructor routes them to a part
 * or to a method here, and the destructor takes the routes away again. A new folder runs through
 * followFolderChange; a fill runs through onListFillStarting and onListFilled, which do more when
 * the folder is new. The parts share state_: it holds the selection, and refilter sets a flag
 * there that onListFilled reads. A timer brings the tools and the status panel up to date while
 * the pane is awake.
 */
#include "pane/FolderPane.h"

#include <windowsx.h>

#include "core/Format.h"
#include "core/PathSegments.h"
#include "core/Paths.h"
#include "pane/PaneHost.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
// Milliseconds between ticks, a little over three a second; the status panel can lag behind the
// list by about that long.
constexpr unsigned stateTickMs = 298;

// A mouse button let go in the list. Some list views take the release inside their own
// handling of the press.
bool buttonReleased(UINT message) {
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: return true;
    // GetKeyState is negative while the button is held. Zero or more at a press means it was let
    // go during the list's own handling, so this press has to count as the release.
    case WM_LBUTTONDOWN: return GetKeyState(VK_LBUTTON) >= 0;
    case WM_RBUTTONDOWN: return GetKeyState(VK_RBUTTON) >= 0;
    }
    return false;
}
// Esc in a box that takes text is the box's own.
bool isEditBox(HWND window) {
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    return lstrcmpiW(className, L"Edit") == 0;
}
}  // namespace

// The callbacks reach other parts through this, and some are handed over before the part they name
// is made: controls_ gets one that calls pathBar_, which itself needs controls_. Such a callback
// must not be called until construction has come that far.
FolderPane::FolderPane(HWND sheet, std::wstring name, PaneHost& host)
    : name_(std::move(name)),
      host_(host),
      controls_(sheet, name_, [this] { pathBar_.fit(); }),
      tree_(controls_.tree()),
      panels_({controls_.filterBar(), controls_.easyFilterBar(), controls_.treeListSplitter(),
               [this](bool shown) { controls_.showStatusPanel(shown); },
               [this](bool shown) { controls_.showEasyFilterBar(shown); }, [this] { controls_.fitFilterBar(); }}),
      navigation_(controls_.list(), controls_.pathBar(), controls_.viewsBar(), host_, [this] { updateTabCaption(); }),
      pathBar_(controls_.pathBar(), controls_.list(), controls_.tree(),
               [this](const std::wstring& path) { return navigation_.openPlace(path); }),
      header_(controls_.columnHeader(), controls_.list(), [this](SortColumn column) { views_.sortBy(column); }),
      thumbnails_(controls_.list()),
      views_(controls_.list(), controls_.viewsBar(), state_,
             {[this](ViewMode mode) { onViewChanging(mode); }, [this] { header_.apply(); },
              [this] { thumbnails_.rowsMoved(); }}),
      fileOperations_(controls_.list(), controls_.toolsBar(), controls_.viewsBar(), state_,
                      [this] { views_.updateSelection(true); }, host_),
      statusPanel_(controls_.list(), {controls_.selectionInfoBar(), controls_.operationsBar(), controls_.selectedIcon()},
                   state_,
                   {[this] { return fileOperations_.canPaste(); }, [this](int row) { return views_.isOperableItem(row); }},
                   {[this] { fileOperations_.deleteToRecycleBin(); }, [this] { fileOperations_.copy(); },
                    [this] { fileOperations_.cut(); }, [this] { fileOperations_.paste(); },
                    [this] { fileOperations_.showProperties(); }}),
      easyFilter_(controls_.easyFilterRows(), controls_.list(), [this] { refilter(); }, [this] { refreshFolderView(); },
                  [this] { controls_.fitEasyFilter(); }),
      quickFilter_(controls_.quickFilterBox(), [this] { refilter(); }),
      searchBox_(controls_.searchBox(), controls_.searchButtons(),
                 [this](const std::wstring& text) { navigation_.openSearchTab(text); },
                 [this] { controls_.fitSearchBar(); }),
      hoverPreview_(controls_.list(), host_.previewWindow()),
      visitLog_(controls_.list(), controls_.tree(), visitLogFolder()),
      itemLook_(
          controls_.list(), [this](const std::wstring& path) { return visitLog_.countOf(path); },
          [this] { return visitLog_.previousVisit(); }, [this] { hoverPreview_.hideWhenAway(); }),
      stateTimer_([this] { onStateTick(); }),
      readyTimer_([this] { navigation_.openFirstFolder(); }) {
    // The easy filter bar takes the height its rows need.
    controls_.setEasyFilterRowsHeight([this](int width) { return easyFilter_.rowsHeight(width); });
    easyFilter_.layout();
    ShellTree& tree = controls_.tree();
    tree.onFillComplete = [this] { onTreeFilled(); };
    tree.onChanging = [this](HTREEITEM node, bool& allow) { tree_.onSelecting(node, allow); };
    tree.onMouseMove = [this](POINT at) { tree_.onPointerMoved(at); };
    tree.onCustomDrawNode = [this](HTREEITEM node, DrawStage stage, HDC dc, const RECT& textRect, bool& defaultDraw) {
        tree_.drawNode(node, stage, dc, textRect, defaultDraw);
    };
    ShellList& list = controls_.list();
    list.onFillStart = [this] { onListFillStarting(); };
    list.onFillComplete = [this] { onListFilled(); };
    list.onItemsChanged = [this] { countItems(); };
    list.onCustomDraw = [this](HDC dc) { drawLoadingHint(dc); };
    list.onFolderChanged = [this] { followFolderChange(); };
    list.onSelectionChange = [this](int first, int last, bool selected) {
        views_.onSelectionChange(first, last, selected);
    };
    list.onAdvancedCustomDrawItem = [this](int row, DrawStage stage, HDC dc, bool&) {
        // The wide view's thumbnail of the row is made ready before the row is drawn.
        if (stage == DrawStage::PrePaint && views_.viewMode() == ViewMode::WideThumbnails) thumbnails_.onDrawItem(row);
        // After the row is drawn, or the row would cover the mark.
        if (stage == DrawStage::PostPaint) itemLook_.drawChangedMark(row, dc);
    };
    list.onListMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) { onListMessage(message, wParam, lParam); };
    list.onVerb = [this](const std::wstring& verb) { return fileOperations_.doVerb(verb); };
    list.onRenameRefused = [this](const ShellList::RenameRefusal& refusal) {
        host_.showMessage(renameRefusalText(refusal));
    };
    // Three of the four commands are given; emptySpaceMenu of fileOperations_ sets paste itself.
    // The view and sort choices are asked for whenever the menu is made, so the checked one is
    // current.
    list.emptySpaceMenu = [this] {
        return fileOperations_.emptySpaceMenu({views_.viewChoices(), views_.sortChoices(), [this] { refreshFolderView(); }});
    };
    list.onInfoTip = [&list](int row, std::wstring& tip) { addFileTip(list, row, tip); };
    list.onCustomDrawItem = [this](int row, ShellList::ItemLook& look) { itemLook_.markItem(row, look); };
    list.onDoubleClick = [this] { visitLog_.onListDoubleClick(); };
    list.folderColumnCaption = texts().txtInFolder();
    list.onFound = [this] { statusPanel_.showSearchProgress(); };
    list.addToSelectionMenu = [this](ShellMenu& menu) { addSearchCommands(menu); };
    applySkinColours(host_.skinColours());
    // The tree lists the Desktop while it is made, before anyone can hear of it.
    onTreeFilled();
    stateTimer_.start(stateTickMs);
}

FolderPane::~FolderPane() {
    // The parts go before the controls: nothing the controls do while they go may reach them.
    ShellTree& tree = controls_.tree();
    // A handler added in the constructor needs its line here as well.
    tree.onFillComplete = nullptr;
    tree.onChanging = nullptr;
    tree.onMouseMove = nullptr;
    tree.onCustomDrawNode = nullptr;
    ShellList& list = controls_.list();
    list.onFillStart = nullptr;
    list.setRowFilter(nullptr);
    list.onFillComplete = nullptr;
    list.onItemsChanged = nullptr;
    list.onCustomDraw = nullptr;
    list.onFolderChanged = nullptr;
    list.onSelectionChange = nullptr;
    list.onAdvancedCustomDrawItem = nullptr;
    list.onListMessage = nullptr;
    list.onVerb = nullptr;
    list.onRenameRefused = nullptr;
    list.emptySpaceMenu = nullptr;
    list.onInfoTip = nullptr;
    list.onCustomDrawItem = nullptr;
    list.onDoubleClick = nullptr;
    list.onFound = nullptr;
    list.addToSelectionMenu = nullptr;
    controls_.setEasyFilterRowsHeight(nullptr);
}

void FolderPane::onTreeFilled() {
    // True for the first fill alone; a later one just hands the path bar its nodes anew, as a
    // refill may have replaced them.
    const bool first = tree_.onFilled();
    pathBar_.setTreeNodes(tree_.desktopNode(), tree_.computerNode());
    if (!first) return;
    visitLog_.refresh();
    host_.setCaption(*this, controls_.tree().text(tree_.desktopNode()));
    panels_.restoreSplitterPosition();
    // The first folder comes once the maker has handed over the start folder and the window
    // has painted.
    readyTimer_.startOnce(0);
}

void FolderPane::onListFillStarting() {
    const bool newFolder = views_.fillStarting();
    // The thumbnails hear of a refill too, but the filters are kept when the same folder is filled
    // again, as by a refresh.
    thumbnails_.fillStarting(newFolder);
    if (!newFolder) return;
    // A new folder is never filtered by the last one's choice or text.
    easyFilter_.reset();
    quickFilter_.clear();
    controls_.list().setRowFilter(nullptr);
}

void FolderPane::onListFilled() {
    const bool newFolder = views_.fillCompleted();
    thumbnails_.fillCompleted(newFolder);
    // Counting here could also call refilter from within refilter, as countItems does when a
    // chosen label is gone.
    if (state_.refiltering) return;  // the same items through other filters: nothing new to count
    countItems();
    InvalidateRect(controls_.list().listView(), nullptr, FALSE);
    if (!newFolder) return;
    fileOperations_.followFolder();
    const ShellList& list = controls_.list();
    if (list.refused()) host_.showMessage(fillFormat(texts().txtFolderUnreadableFmt(), {list.path()}));
}

// Runs after a fill and also when items change without one. With a type label chosen and the last
// item of that type deleted, collect drops the condition and returns false, and refilter shows the
// rest.
void FolderPane::countItems() {
    views_.rowsChanged();
    // A chosen label that went with its items leaves nothing to choose: all are shown again.
    if (!easyFilter_.collect()) refilter();
}

// The index is that of the item in the list's full table, not of a shown row, so hidden items can
// be asked about too. An item with a path must pass both the typed text and the label conditions.
bool FolderPane::acceptsItem(std::size_t item) const {
    const ShellList& list = controls_.list();
    const ItemTable& items = list.table();
    // A virtual folder's items without a path are never filtered.
    if (list.contents().folderPath().empty() && list.contents().itemPath(item).empty()) return true;
    const std::wstring_view name = items.name(item);
    return quickFilter_.accepts(name) &&
           easyFilter_.accepts({name, items.isFolder(item), items.size(item), items.writeTime(item)});
}

void FolderPane::refilter() {
    // onListFilled reads the flag while applyFilter runs, so it must be set before and cleared
    // after. The guard's destructor clears it even when something in between throws; a flag left
    // set would stop the counting after later fills.
    state_.refiltering = true;
    struct Restore {
        PaneState& state;
        ~Restore() { state.refiltering = false; }
    } restore{state_};
    ShellList& list = controls_.list();
    if (quickFilter_.text().empty() && !easyFilter_.filtering())
        list.setRowFilter(nullptr);
    else
        list.setRowFilter([this](std::size_t item) { return acceptsItem(item); });
    list.applyFilter();
}

void FolderPane::refreshFolderView() {
    // Comes before the refresh, so the items are read in without the old conditions. The typed
    // text is left: a filter already set on the list keeps calling acceptsItem, which still tests
    // it.
    easyFilter_.clearChoice();
    thumbnails_.discardStrip();
    views_.applyViewLayout();
    controls_.list().refresh();
}

void FolderPane::drawLoadingHint(HDC dc) const {
    const ShellList& list = controls_.list();
    if (!list.listing() || list.count() > 0) return;
    RECT area;
    GetClientRect(list.listView(), &area);
    area.top += 8;
    const std::wstring text = texts().txtReadingFolder();
    const HGDIOBJ oldFont = SelectObject(dc, texts().uiFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text.c_str(), int(text.size()), &area, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

void FolderPane::setAwake(bool awake) {
    if (awake == awake_) return;
    awake_ = awake;
    // Asleep, the pane neither watches the folder nor ticks, so the tools and the status panel are
    // not brought up to date by the timer until it wakes.
    controls_.list().setWatching(awake);
    itemLook_.setAwake(awake);
    if (awake) {
        stateTimer_.start(stateTickMs);
    } else {
        stateTimer_.stop();
    }
}

// The road of one folder change, in its order.
void FolderPane::followFolderChange() {
    readyTimer_.stop();  // a folder opened before the pane was ready stays
    updateTabCaption();
    ShellList& list = controls_.list();
    const std::wstring path = list.path();
    // Three characters are a drive's root, as in C:\, and none is a folder without a path;
    // C:\Users has eight and is passed over. The two calls together end with nothing selected.
    if (path.size() <= 3) {
        list.selectAll();
        list.clearSelection();
    }
    // After the two calls above, as their selection events reach views_ as well and its record has
    // to end empty.
    views_.clearSelection();
    // A search's finds are no visit of its folder, and no place to go back to.
    if (!path.empty() && !list.isSearch()) {
        navigation_.remember(path);
        visitLog_.recordVisit(getParentFolder(path), path);
    }
    visitLog_.enterFolder(path);
    pathBar_.rebuild();
    header_.apply();  // a search has a column more
    if (!path.empty() && !list.isSearch()) thumbnails_.openFolder(path);
    visitLog_.refresh();
    host_.folderShown(*this);
}

void FolderPane::addSearchCommands(ShellMenu& menu) {
    const ShellList& list = controls_.list();
    if (!list.isSearch()) return;
    const int row = list.selectedIndex();
    if (row < 0) return;
    // The path is copied into the command, because the selection can change before the command is
    // run.
    menu.addOwnCommand({L"tidewren.showinfolder", texts().txtOpenContainingFolder(),
                        [this, path = list.itemPath(row)] { navigation_.openTabShowing(path); }});
}

void FolderPane::onStateTick() {
    fileOperations_.refreshTools();
    // Before the panel's refresh, which works from state_; the other way round it would show the
    // selection of the tick before.
    views_.updateSelection(false);
    statusPanel_.refresh();
    navigation_.openStartFolder();
}

void FolderPane::onListMouseUp() {
    views_.updateSelection(true);
    statusPanel_.showSelectedItem();
}

void FolderPane::onListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The list scrolls sideways by its bar, the wheel, the keys and by showing an item.
    if (message != WM_PAINT && controls_.columnHeaderShown()) header_.followScroll();
    // The keys count when they are let go, as the list has moved by then; a held Page Down counts
    // once, at its end. The eight codes lie in one run from VK_PRIOR to VK_DOWN, so two
    // comparisons cover them.
    if (views_.viewMode() == ViewMode::WideThumbnails) {
        // What the wide view counts as visible changes as it scrolls or is resized.
        const bool navigationKey = message == WM_KEYUP && wParam >= VK_PRIOR && wParam <= VK_DOWN;  // Page Up and Down, Home, End, arrows
        if (message == WM_VSCROLL || message == WM_MOUSEWHEEL || message == WM_SIZE || navigationKey)
            thumbnails_.computeWindow();
    }
    // The coordinates are signed: with the mouse captured, five pixels left of the list is -5,
    // which a plain low word would read as 65531.
    if (message == WM_MOUSEMOVE)
        hoverPreview_.onPointerMoved({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_SHIFT) != 0);
    if (buttonReleased(message)) onListMouseUp();
}

void FolderPane::onViewChanging(ViewMode mode) {
    controls_.showColumnHeader(mode == ViewMode::Detail);
    thumbnails_.setActive(mode == ViewMode::WideThumbnails);
}

// Hands out the live vector, not a copy: a later updateSelection may change it under the caller.
const std::vector<SelectedItem>& FolderPane::selectedItems() {
    views_.updateSelection(false);
    return state_.selection;
}

void FolderPane::updateTabCaption() {
    if (const ShellList& list = controls_.list(); list.isSearch()) {
        host_.setCaption(*this, fillFormat(texts().txtSearchTabFmt(), {list.contents().searchText()}));
        return;
    }
    const ShellTree& tree = controls_.tree();
    const HTREEITEM node = tree.selected();
    // The id lists are compared and not paths, so folders without a path are told apart too. When
    // the tree stands on C:\Users and the list shows a folder in it that the tree does not list,
    // the name comes from the list's folder.
    const ShellLocation& shown = controls_.list().folder();
    // The tree lists only some folders; one it does not list keeps the selection on a folder above.
    const bool nodeIsShown = node && ILIsEqual(tree.location(node).idList().get(), shown.idList().get());
    host_.setCaption(*this, tabCaption(nodeIsShown ? tree.text(node) : shown.displayName(), shown.path()));
}

std::wstring FolderPane::folderToRemember() const {
    // A tab closed before its pane took its folder still remembers that folder.
    if (const auto& start = navigation_.startFolder(); start && !start->path().empty()) return start->path();
    return controls_.list().path();
}

void FolderPane::fitToParent() {
    RECT r;
    GetClientRect(GetParent(handle()), &r);
    MoveWindow(handle(), 0, 0, r.right, r.bottom, TRUE);
}

void FolderPane::applySkinColours(const SkinColours& colours) {
    controls_.applySkinColours(colours);
    tree_.applySkinColours(colours);
    navigation_.applySkinColours(colours);
    pathBar_.applySkinColours(colours);
    views_.applySkinColours(colours);
    fileOperations_.applySkinColours(colours);
}

// True keeps the message from its window, so a branch that takes no key ends in false. File keys
// are tried first: Ctrl+Shift+N makes a folder there, while Ctrl+N is refused and goes forward
// below.
bool FolderPane::preTranslateMessage(const MSG& msg) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = (msg.lParam & (1 << 29)) != 0;  // of a key message
    const bool inList = msg.hwnd == controls_.list().listView();
    if (fileOperations_.handleKey(msg, inList)) return true;
    switch (msg.message) {
    case WM_KEYDOWN:
        // A combination that views_ does not take goes on to the tests below, which do not ask
        // about Shift: unless taken here, Ctrl+Shift+B goes back as Ctrl+B does.
        if (control && GetKeyState(VK_SHIFT) < 0 && views_.handleKey(msg.wParam)) return true;
        if (control && msg.wParam == 'B') navigation_.goBack();
        else if (control && msg.wParam == 'N') navigation_.goForward();
        else if (control && msg.wParam == 'L') pathBar_.beginEdit();  // as in Windows Explorer
        else if (msg.wParam == VK_F9) navigation_.openNewTab();
        else if (msg.wParam == VK_F5 && !control) refreshFolderView();
        else if (msg.wParam == VK_ESCAPE && controls_.list().searching() && !isEditBox(msg.hwnd))
            controls_.list().stopSearch();
        else return false;
        return true;
    case WM_SYSKEYDOWN:
        // Windows sends F10 as a system key even without Alt, so it is tested without asking for
        // Alt. The digit gives the slot: '3' - '0' is 3.
        if (msg.wParam == VK_F10) navigation_.openNewWindow();
        else if (alt && msg.wParam >= '0' && msg.wParam <= '9') navigation_.goToHistorySlot(int(msg.wParam - '0'));
        // The navigation keys of Windows Explorer.
        else if (alt && msg.wParam == VK_LEFT) navigation_.goBack();
        else if (alt && msg.wParam == VK_RIGHT) navigation_.goForward();
        else if (alt && msg.wParam == VK_UP) navigation_.goUp();
        else if (alt && msg.wParam == 'D') pathBar_.beginEdit();
        else return false;
        return true;
    case WM_XBUTTONUP:  // the mouse's back and forward buttons
        if (GET_XBUTTON_WPARAM(msg.wParam) == XBUTTON1) navigation_.goBack();
        else if (GET_XBUTTON_WPARAM(msg.wParam) == XBUTTON2) navigation_.goForward();
        else return false;
        return true;
    }
    return false;
}
