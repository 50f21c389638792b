#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/ViewMode.h"
#include "pane/PaneState.h"
#include "platform/controls/PopupMenu.h"
#include "platform/shell/ShellMenu.h"
#include "platform/win/Win.h"

class ShellList;
class ToolBar;
struct SkinColours;

// The sort menu's choices as entries of a shell menu, the column `sorting` says sorts checked.
std::vector<ShellMenu::OwnCommand> sortChoices(const std::function<bool(SortColumn)>& sorting,
                                               const std::function<void(SortColumn)>& sortBy);

// How the pane's list presents its folder: the five views and their menu, the sort menu with
// its marks, the fill cycle and the tracking of the selection that the file operations act on,
// kept in the pane's state.
class ListViews {
public:
    // What the pane's other parts must hear of.
    struct Hooks {
        std::function<void(ViewMode)> viewChanging;  // before the list takes the view
        std::function<void()> layoutHeader;          // the Detail view's header lined up
        std::function<void()> sorted;                // rows now hold other items
    };

    // The view and sort menus drop down from the views bar.
    ListViews(ShellList& list, ToolBar& viewsBar, PaneState& state, Hooks hooks);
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
    const PopupMenu& viewMenu() const { return viewMenu_; }
    const PopupMenu& sortMenu() const { return sortMenu_; }
    // The view and sort menus' choices as entries of a shell menu, checked as the menus show.
    std::vector<ShellMenu::OwnCommand> viewChoices();
    std::vector<ShellMenu::OwnCommand> sortChoices();
    void applySkinColours(const SkinColours& colours);
    // Ctrl+Shift with 1..5 or the sort letters; true when the key was one of them.
    bool handleKey(WPARAM key);

    // The fill cycle; each is true when the fill is of another folder than the last one
    // completed (a fill of the same folder again changes nothing here).
    bool fillStarting();
    bool fillCompleted();

    void onSelectionChange(int first, int last, bool selected);
    // The state's selection looked at again when the selection or the rows changed; fresh
    // takes what the list shows right now.
    void updateSelection(bool fresh);
    void clearSelection() { state_.selection.clear(); }
    // The rows may have changed under the list view without a word of its selection.
    void rowsChanged() { selectionStale_ = true; }
    // A folder, file or shortcut of the file system that can be renamed and still exists.
    bool isOperableItem(int row) const;

private:
    bool operable(int row, bool askDisk) const;
    void buildMenus();
    void refreshSortMarks();

    ShellList& list_;
    PaneState& state_;
    Hooks hooks_;
    PopupMenu viewMenu_, sortMenu_;
    SortMarks marks_;
    std::wstring lastFilledFolder_;
    bool selectionStale_ = false;
};
