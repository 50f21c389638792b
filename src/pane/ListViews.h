#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/ViewMode.h"
#include "pane/ColumnHeader.h"
#include "pane/Thumbnails.h"
#include "platform/controls/PopupMenu.h"
#include "platform/shell/ShellMenu.h"
#include "platform/win/Win.h"

class CellHeader;
class PaneControls;
class ShellList;
struct SkinColours;

// An item the user selected that the file operations may act on.
struct SelectedItem {
    int row;  // where it stood when last looked at
    std::wstring path;
};
// The selected items as ListViews::selectedItems gives them.
using SelectionSource = std::function<const std::vector<SelectedItem>&(bool fresh)>;

// The sort menu's choices as entries of a shell menu, the column `sorting` says sorts checked.
std::vector<ShellMenu::OwnCommand> sortChoices(const std::function<bool(SortColumn)>& sorting,
                                               const std::function<void(SortColumn)>& sortBy);

// How the pane's list presents its folder: the five views and their menu, the sort menu with
// its marks, the column header of the Detail view, the fill cycle and the tracking of the
// selection that the file operations act on.
class ListViews {
public:
    explicit ListViews(PaneControls& controls);
    ListViews(const ListViews&) = delete;
    ListViews& operator=(const ListViews&) = delete;

    // The checked view.
    ViewMode viewMode() const;
    void setViewMode(ViewMode mode);
    // Icon spacing and column widths of the current view; in the Detail view the header cells.
    void applyViewLayout();
    // As the sort menu's buttons and the header's cells sort: a second time reverses.
    void sortBy(SortColumn column);
    const SortMarks& sortMarks() const { return marks_; }
    PopupMenu& viewMenu() { return viewMenu_; }
    // The view and sort menus' choices as entries of a shell menu, checked as the menus show.
    std::vector<ShellMenu::OwnCommand> viewChoices();
    std::vector<ShellMenu::OwnCommand> sortChoices();
    PopupMenu& sortMenu() { return sortMenu_; }
    const CellHeader& columnHeaderCells() const;
    void applySkinColours(const SkinColours& colours);
    // Ctrl+Shift with 1..5 or the sort letters; true when the key was one of them.
    bool handleKey(WPARAM key);

    // The fill cycle; each is true when the fill is of another folder than the last one
    // completed (a fill of the same folder again changes nothing here).
    bool fillStarting();
    bool fillCompleted();
    bool listFilled() const { return listFilled_; }
    // While the filters list the same folder again: no selection is tracked meanwhile.
    void setListFilled(bool filled) { listFilled_ = filled; }

    void onSelectionChange(int first, int last, bool selected);
    // The operable items the list shows selected, in the order they became selected (those
    // selected otherwise, all at once or by the program, after them in row order). Looked at
    // again when the selection or the rows changed; fresh takes what the list shows right now.
    const std::vector<SelectedItem>& selectedItems(bool fresh = false);
    void clearSelectedItems() { selectedItems_.clear(); }
    // The rows may have changed under the list view without a word of its selection.
    void rowsChanged() { selectionStale_ = true; }
    // A folder, file or shortcut of the file system that can be renamed and still exists.
    bool isOperableItem(int row) const;

    // The row's icon in the status panel's picture box, which shows from then on.
    void showSelectedItemIcon(int row);

    // Before the list draws the row: the wide view's picture of it is made ready.
    void prepareItemImage(int row);
    // Every message of the list view, after the list handled it.
    void onListMessage(UINT message, WPARAM wParam);
    Thumbnails& thumbnails() { return thumbnails_; }
    const Thumbnails& thumbnails() const { return thumbnails_; }

private:
    bool operable(int row, bool askDisk) const;
    void buildMenus();
    void refreshSortMarks();

    PaneControls& controls_;
    ShellList& list_;
    ColumnHeader header_;
    Thumbnails thumbnails_;
    PopupMenu viewMenu_, sortMenu_;
    SortMarks marks_;
    bool listFilled_ = false;
    std::wstring lastFilledFolder_;
    std::vector<SelectedItem> selectedItems_;
    bool selectionStale_ = false;
};
