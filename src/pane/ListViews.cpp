/*
 * Switches the list between its views, sorts it, and keeps the pane's selection in step with the
 * rows marked in the list view. The checked item of the view menu is the record of the current
 * view: setViewMode writes it, viewMode reads it back, and applyViewLayout takes its measures from
 * there. The selection is kept in two stages. onSelectionChange applies a notice to the pane's
 * state and marks it stale, and updateSelection later settles it against what the list view really
 * has selected. fillStarting and fillCompleted compare the list's path with the last folder
 * completed, so that a refill of the same folder leaves listFilled alone.
 */
#include "pane/ListViews.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "files/FileUtil.h"
#include "imaging/IconService.h"
#include "imaging/Imaging.h"
#include "imaging/SmallIcons.h"
#include "platform/controls/ToolBar.h"
#include "platform/shell/ShellList.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
// Up to this many items newly selected together are looked up on disk one by one.
constexpr std::size_t fewItems = 16;

// The view menu's items, in menu order.
enum ViewItem { listItem = 0, smallIconsItem = 1, iconItem = 2, detailItem = 3, wideThumbnailsItem = 5 };

// The index of a view in viewMenu_. The separator takes index 4, so Detail maps to 3 and
// WideThumbnails to 5.
int viewItemOf(ViewMode mode) {
    switch (mode) {
    case ViewMode::Detail: return detailItem;
    case ViewMode::Icon: return iconItem;
    case ViewMode::List: return listItem;
    case ViewMode::SmallIcons: return smallIconsItem;
    case ViewMode::WideThumbnails: return wideThumbnailsItem;
    }
    // Reached only for a value that no case names; it is shown as List, as in styleOf.
    return listItem;
}

// In the sort menu's order.
std::array<std::wstring, 4> sortCaptions() {
    const TextTable& t = texts();
    return {t.txtName(), t.txtType(), t.txtSize(), t.txtModified()};
}

// Paired by index with sortCaptions and SortMarks::menuOrder; a change of order in one must be
// made in all three.
constexpr const wchar_t* sortVerbs[] = {L"SortName", L"SortType", L"SortSize", L"SortModified"};  // menu order

// Two views share the Icon style. What sets them apart is the image list chosen in setViewMode and
// the spacing that applyViewLayout gives.
ShellList::ViewStyle styleOf(ViewMode mode) {
    switch (mode) {
    case ViewMode::Detail: return ShellList::ViewStyle::Report;
    case ViewMode::Icon:
    case ViewMode::WideThumbnails: return ShellList::ViewStyle::Icon;
    case ViewMode::List: return ShellList::ViewStyle::List;
    case ViewMode::SmallIcons: return ShellList::ViewStyle::SmallIcon;
    }
    return ShellList::ViewStyle::List;
}
}  // namespace

std::vector<ShellMenu::OwnCommand> sortChoices(const std::function<bool(SortColumn)>& sorting,
                                               const std::function<void(SortColumn)>& sortBy) {
    const auto captions = sortCaptions();
    std::vector<ShellMenu::OwnCommand> choices;
    for (std::size_t i = 0; i < SortMarks::menuOrder.size(); ++i) {
        const SortColumn column = SortMarks::menuOrder[i];
        // The command holds its own copy of sortBy, since it can run after this call has returned.
        // The check is asked for now and does not follow later sorts.
        choices.push_back({sortVerbs[i], captions[i], [sortBy, column] { sortBy(column); }, sorting(column)});
    }
    return choices;
}

ListViews::ListViews(ShellList& list, ToolBar& viewsBar, PaneState& state, Hooks hooks)
    : list_(list), state_(state), hooks_(std::move(hooks)) {
    const TextTable& t = texts();
    // The header shows the list's columns, named in the program's language.
    static constexpr int columnOf[] = {0, 2, 1, 3};  // the list's column of each sort button
    const auto captions = sortCaptions();
    // The captions come in menu order, the columns do not: caption 1, the type, names column 2,
    // and caption 2, the size, names column 1.
    for (std::size_t i = 0; i < captions.size(); ++i) list_.setColumnCaption(columnOf[i], captions[i]);
    list_.showColumnHeader(false);
    buildMenus();
    viewsBar.addDropDown(t.txtView(), viewMenu_);
    viewsBar.addDropDown(t.txtSortBy(), sortMenu_);
    // Comes last because it checks an item of the menu built above. It also runs the viewChanging
    // hook while this object is still being constructed, so the hook must not rely on its owner
    // having a finished ListViews.
    setViewMode(ViewMode::List);
}

void ListViews::buildMenus() {
    const TextTable& t = texts();
    // The order of these calls fixes the indexes that ViewItem names; an entry put in between
    // shifts the ones after it.
    viewMenu_.addCheck(t.txtList(), false, [this] { setViewMode(ViewMode::List); });
    viewMenu_.addCheck(t.txtSmallIcon(), false, [this] { setViewMode(ViewMode::SmallIcons); });
    viewMenu_.addCheck(t.txtIcon(), false, [this] { setViewMode(ViewMode::Icon); });
    viewMenu_.addCheck(t.txtDetail(), false, [this] { setViewMode(ViewMode::Detail); });
    viewMenu_.addSeparator();
    viewMenu_.addCheck(t.txtThumbnails(), false, [this] { setViewMode(ViewMode::WideThumbnails); });
    const auto captions = sortCaptions();
    for (std::size_t i = 0; i < SortMarks::menuOrder.size(); ++i)
        sortMenu_.addButton(captions[i], [this, column = SortMarks::menuOrder[i]] { sortBy(column); });
    for (PopupMenu* menu : {&viewMenu_, &sortMenu_}) {
        menu->setFont(t.uiFont());
        menu->setImageList(smallIcons().list());
    }
    refreshSortMarks();
}

ViewMode ListViews::viewMode() const {
    ViewChecks checks;
    checks.list = viewMenu_.item(listItem).checked;
    checks.smallIcons = viewMenu_.item(smallIconsItem).checked;
    checks.icon = viewMenu_.item(iconItem).checked;
    checks.detail = viewMenu_.item(detailItem).checked;
    checks.wideThumbnails = viewMenu_.item(wideThumbnailsItem).checked;
    return viewModeOf(checks);
}

void ListViews::setViewMode(ViewMode mode) {
    // Clearing all five first leaves exactly one checked at the end, whichever was checked before.
    for (int item : {listItem, smallIconsItem, iconItem, detailItem, wideThumbnailsItem})
        viewMenu_.item(item).checked = false;
    // The large icons of the icon views; the others draw the system's small ones.
    if (mode == ViewMode::Icon) list_.setImageList(ShellList::ImageKind::Large, iconService().extraLargeList());
    // Both icon views use the list's one Large slot, so each puts its own image list there again
    // on every switch.
    if (mode == ViewMode::WideThumbnails) list_.setImageList(ShellList::ImageKind::Large, iconService().wideList());
    // No view is checked at this moment, so the hook must go by the mode it is handed and not ask
    // viewMode.
    hooks_.viewChanging(mode);
    list_.setViewStyle(styleOf(mode));
    viewMenu_.item(viewItemOf(mode)).checked = true;
    // Must follow the check above, because it finds the view through viewMode.
    applyViewLayout();
}

// A nameColumnWidth of 0 means that the view sets no width, and the column stays as it is.
void ListViews::applyViewLayout() {
    const ViewLayout layout = viewLayoutOf(viewMode());
    list_.setIconSpacing(layout.spacingX, layout.spacingY);
    if (layout.header) hooks_.layoutHeader();
    if (layout.nameColumnWidth > 0) list_.setColumnWidth(0, layout.nameColumnWidth);
}

// The marks and the list are told separately, and no direction is passed between them; a sort sent
// to the list alone would leave the marks behind. The hook comes last, when the rows already hold
// their new items.
void ListViews::sortBy(SortColumn column) {
    marks_.click(column);
    refreshSortMarks();
    list_.sortByColumn(column);
    hooks_.sorted();
}

std::vector<ShellMenu::OwnCommand> ListViews::viewChoices() {
    static constexpr std::pair<ViewMode, const wchar_t*> views[] = {
        {ViewMode::List, L"ViewList"},     {ViewMode::SmallIcons, L"ViewSmallIcons"},
        {ViewMode::Icon, L"ViewIcon"},     {ViewMode::Detail, L"ViewDetail"},
        {ViewMode::WideThumbnails, L"ViewWideThumbnails"}};
    std::vector<ShellMenu::OwnCommand> choices;
    for (const auto& [mode, verb] : views) {
        if (mode == ViewMode::WideThumbnails) choices.push_back({});  // the menu's separator
        const BarItem& item = viewMenu_.item(viewItemOf(mode));
        // Caption and check are those of the menu at this moment. The action goes through this
        // object, so the entries must not outlive it.
        choices.push_back({verb, item.caption, [this, mode] { setViewMode(mode); }, item.checked});
    }
    return choices;
}

std::vector<ShellMenu::OwnCommand> ListViews::sortChoices() {
    // The leading :: is needed: without it the name finds this member, which takes no arguments,
    // and not the free function.
    return ::sortChoices([this](SortColumn column) { return marks_.markOf(column) != SortMarks::none; },
                         [this](SortColumn column) { sortBy(column); });
}

void ListViews::refreshSortMarks() {
    // The sort menu has no separator, so a position in menuOrder is also the item's index.
    for (std::size_t i = 0; i < SortMarks::menuOrder.size(); ++i)
        sortMenu_.item(int(i)).imageIndex = marks_.markOf(SortMarks::menuOrder[i]);
}

void ListViews::applySkinColours(const SkinColours& colours) {
    viewMenu_.setColours(colours);
    sortMenu_.setColours(colours);
}

bool ListViews::handleKey(WPARAM key) {
    // '3' gives 3, while 'N' gives 78 - 48 = 30; letters get their turn only when no view has that
    // number. Ctrl and Shift are not tested here, that is up to the caller.
    if (const auto mode = viewModeOfDigit(int(key) - '0')) {
        setViewMode(*mode);
        return true;
    }
    switch (key) {
    case 'N': sortBy(SortColumn::Name); return true;
    case 'S': sortBy(SortColumn::Size); return true;
    case 'M': sortBy(SortColumn::Modified); return true;
    }
    return false;
}

bool ListViews::fillStarting() {
    // Set even for a refill of the same folder, as its rows may come back in another order.
    selectionStale_ = true;
    if (list_.path() == lastFilledFolder_) return false;
    state_.listFilled = false;
    return true;
}

bool ListViews::fillCompleted() {
    selectionStale_ = true;
    const std::wstring path = list_.path();
    if (path == lastFilledFolder_) return false;
    applyViewLayout();
    lastFilledFolder_ = path;
    state_.listFilled = true;
    return true;
}

void ListViews::onSelectionChange(int first, int last, bool selected) {
    selectionStale_ = true;
    // A negative first stands for all rows.
    if (first < 0) {
        first = 0;
        last = list_.count() - 1;
    }
    last = std::min(last, list_.count() - 1);
    if (selected && state_.listFilled && !state_.refiltering) {
        // A folder's listing on disk vouches for its items: a range of them (Ctrl+A over
        // 100,000 items) is not asked of the disk one by one, and the file operations look
        // again before they act.
        const bool askDisk = first == last || !list_.folder().isFileSystemFolder();
        for (int row = first; row <= last; ++row)
            if (operable(row, askDisk)) state_.selection.push_back({row, list_.itemPath(row)});
        return;
    }
    // With every row deselected nothing can remain, so the paths need not be collected.
    if (first == 0 && last == list_.count() - 1) {
        state_.selection.clear();
        return;
    }
    // Matched by path, because the row kept in an entry may be out of date. The set spares
    // comparing each entry with each row.
    std::unordered_set<std::wstring> gone;
    for (int row = first; row <= last; ++row) gone.insert(list_.itemPath(row));
    std::erase_if(state_.selection, [&](const SelectedItem& item) { return gone.contains(item.path); });
}

// Settles the state's selection in three steps: collect the selected rows, drop or renumber the
// known entries, append the new ones. Say the state holds A and B while the list shows B at row 4
// and C at row 7: A goes, B gets row 4, and C is looked up on disk and appended. Entries that stay
// keep their order.
void ListViews::updateSelection(bool fresh) {
    if (!selectionStale_ && !fresh) return;
    selectionStale_ = false;
    // Rows move as items come and go; the paths say which items are still selected. The disk
    // is not asked here: the file operations look again before they act.
    std::vector<std::pair<std::wstring, int>> shown;
    std::unordered_map<std::wstring, std::size_t> shownAt;
    const HWND lv = list_.listView();
    for (int row = ListView_GetNextItem(lv, -1, LVNI_SELECTED); row >= 0 && row < list_.count();
         row = ListView_GetNextItem(lv, row, LVNI_SELECTED))
        if (operable(row, false)) {
            // Before the pair is appended, shown.size() is the index it is about to get.
            shownAt.emplace(list_.itemPath(row), shown.size());
            shown.emplace_back(list_.itemPath(row), row);
        }
    std::vector<bool> kept(shown.size());
    std::erase_if(state_.selection, [&](SelectedItem& item) {
        const auto found = shownAt.find(item.path);
        // The second test drops a repeated entry for a path already kept, so a path that was
        // pushed twice stays once.
        if (found == shownAt.end() || kept[found->second]) return true;
        kept[found->second] = true;
        item.row = shown[found->second].second;
        return false;
    });
    // A few items new to the selection are looked up on disk, as one selected by a click is.
    const auto added = std::size_t(std::count(kept.begin(), kept.end(), false));
    // With 16 new items each is asked of the disk and a vanished one is left out; with 17 all are
    // taken unasked.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (!kept[i] && (added > fewItems || operable(shown[i].second, true)))
            state_.selection.push_back({shown[i].second, std::move(shown[i].first)});
}

bool ListViews::isOperableItem(int row) const { return operable(row, true); }

// The tests on the list come first and the disk last, so that a row refused by the list costs no
// disk access. Without askDisk a deleted item can still pass until the list drops it.
bool ListViews::operable(int row, bool askDisk) const {
    if (row < 0 || row >= list_.count()) return false;
    const std::wstring path = list_.itemPath(row);
    if (path.empty() || !(list_.isFolder(row) || list_.isFileSystem(row) || list_.isLink(row))) return false;
    if (!list_.canRename(row)) return false;
    return !askDisk || fileutil::fileExists(path) || fileutil::directoryExists(path);
}

