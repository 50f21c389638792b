#pragma once
#include <functional>

#include "core/ItemTable.h"

class CellHeader;
class ShellList;

// The pane's own column header over the Detail view: its cells drive the list's columns'
// widths, take their captions from the columns, sort the list when clicked and scroll
// sideways with it.
class ColumnHeader {
public:
    ColumnHeader(CellHeader& cells, ShellList& list, std::function<void(SortColumn)> sortBy);

    // Lines the cells up with the list's columns, scrolled to the left.
    void apply();
    // The list was scrolled, or may have been.
    void followScroll();

private:
    void applyCell(int cell);

    CellHeader& cells_;
    ShellList& list_;
};
