#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EasyFilterGroups.h"
#include "platform/win/Handles.h"
#include "platform/controls/LinkLabel.h"
#include "platform/controls/Panel.h"
#include "platform/win/WindowSubclass.h"

class ItemTable;
class ShellList;

// The easy filter bar above the list: rows of link labels that sum up the folder's items by
// name initial, by type (with counts), by six size classes and by four age classes, each row
// with its "All". A click on a label makes it its row's condition and the list shows only the
// items that meet every row's condition, from the items it holds. The bar describes every item
// of the folder, whatever is shown.
class EasyFilter {
public:
    enum class Row { Names, Types, Size, Age };
    static constexpr int all = -1;  // the label index of a row's "All"

    // The rows fill the area; refilter shows the held items again through the filters; refresh
    // is what the bar's refresh links do; fitBar lays the bar out again once the rows' height
    // (rowsHeight) changed.
    EasyFilter(Panel& area, ShellList& list, std::function<void()> refilter, std::function<void()> refresh,
               std::function<void()> fitBar);
    ~EasyFilter();
    EasyFilter(const EasyFilter&) = delete;
    EasyFilter& operator=(const EasyFilter&) = delete;

    // Another folder: the bar empty, no condition.
    void reset();
    // The bar built from all the list's items, keeping the conditions whose labels are still
    // there; false when a condition went with its label (the items must be shown again).
    bool collect();
    // Whether the item meets every row's condition.
    bool accepts(const FilterItem& item) const;
    // A label other than All is chosen.
    bool filtering() const { return choice_.any(); }
    // Every row back on its All, without showing the items again.
    void clearChoice();

    // As a click on the row's label: it becomes the row's condition and the items are shown again.
    void select(Row row, int index);
    // Places the labels in the bar's rows, wrapping the name and type rows; rows taller than
    // the bar scroll inside it.
    void layout();
    // The height the rows take at that width.
    int rowsHeight(int width) const;

    const LinkLabel& label(Row row, int index) const;
    int labelCount(Row row) const { return int(labels_[std::size_t(row)].size()); }
    int selectedIndex(Row row) const { return selected_[std::size_t(row)]; }
    const LinkLabel& refreshLink(Row row) const { return *refreshLinks_[row == Row::Names ? 0 : 1]; }
    const FilterChoice& choice() const { return choice_; }
    HWND rowWindow(int row) const { return rows_[std::size_t(row)]->handle(); }  // 0 names, 1 types, 2 classes
    HWND scrollBar() const { return scrollBar_; }  // shown while the rows are taller than the bar

private:
    // The row's label at that index shows the caption and hint, made when the row has none there.
    void setLabel(Row row, std::size_t index, const std::wstring& caption, const std::wstring& hint);
    void makeFixedLabels();
    LinkLabel& label(Row row, int index);
    void build();
    void mark(Row row, int index);
    void hover(Row row, int index, bool over);
    // Wraps the name and type rows at that width, moving their labels when asked; the heights
    // of the name and type rows.
    std::pair<int, int> arrange(int width, bool move) const;
    void scrollTo(int position);

    Panel& area_;
    ShellList& list_;
    std::function<void()> refilter_, refresh_, fitBar_;
    GdiObject<HFONT> captionFont_;
    std::array<std::unique_ptr<Panel>, 3> rows_, rowLines_;
    std::vector<std::unique_ptr<LinkLabel>> captions_;
    std::array<std::unique_ptr<LinkLabel>, 4> allLabels_;
    std::array<std::unique_ptr<LinkLabel>, 2> refreshLinks_;
    std::array<std::vector<std::unique_ptr<LinkLabel>>, 4> labels_;
    std::array<int, 4> selected_{all, all, all, all};
    std::vector<std::wstring> initials_, typeKeys_;  // of the name and type labels, in their order
    FilterGroups groups_;
    FilterChoice choice_;
    std::uint64_t now_ = 0;  // the age classes count from here: the time of the last choice
    HWND scrollBar_ = nullptr;
    int scrollPosition_ = 0;
    std::optional<WindowSubclass> areaHook_;
};
