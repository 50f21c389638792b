#pragma once
#include <array>
#include <optional>

#include "core/ItemTable.h"

// The file list's five views, by the codes the pane has always used.
enum class ViewMode { Detail = 0, Icon = 1, List = 3, SmallIcons = 4, WideThumbnails = 6 };

// Which view buttons are checked; normally exactly one.
struct ViewChecks {
    bool detail = false, icon = false, list = false, smallIcons = false, wideThumbnails = false;
};

// The checked view; with none checked the List view. Should several be checked, the last of
// Detail, Small icons, Icon, List, Wide thumbnails wins.
ViewMode viewModeOf(const ViewChecks& checks);
ViewChecks checksOf(ViewMode mode);
// Ctrl+Shift+1..5: List, Small icons, Icon, Detail, Wide thumbnails; none for other digits.
std::optional<ViewMode> viewModeOfDigit(int digit);

// How a view lays its items out.
struct ViewLayout {
    int spacingX = 140, spacingY = 90;  // icon spacing, in pixels
    int nameColumnWidth = 0;            // the width column 0 is given; 0 leaves it alone
    bool header = false;                // the pane's column header is shown
};
ViewLayout viewLayoutOf(ViewMode mode);

// The marks of the sort menu's buttons (Name, Type, Size, Modified in menu order): an image of
// the shared small list showing the order, or none on the buttons not sorting.
class SortMarks {
public:
    static constexpr int ascending = 20, descending = 21, none = -1;
    static constexpr std::array<SortColumn, 4> menuOrder{SortColumn::Name, SortColumn::Type, SortColumn::Size,
                                                         SortColumn::Modified};

    int markOf(SortColumn column) const { return marks_[index(column)]; }
    // A click on a sort button: the others lose their marks, its own turns over (or shows
    // ascending when it showed none).
    void click(SortColumn column);

private:
    static std::size_t index(SortColumn column);
    std::array<int, 4> marks_{ascending, none, none, none};
};
