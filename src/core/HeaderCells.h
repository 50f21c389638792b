#pragma once
#include <array>

#include "core/ItemTable.h"

// The cells of the file list's own column header, left to right: the list column each stands
// for, its width at first and after a double click on it, and what a click sorts by.
struct HeaderCell {
    int column;
    int initialWidth;
    int doubleClickWidth;
    SortColumn sortsBy;
};

inline constexpr std::array<HeaderCell, 6> headerCells{{
    {0, 268, 260, SortColumn::Name},
    {1, 149, 120, SortColumn::Size},
    {2, 100, 100, SortColumn::Type},
    {3, 110, 130, SortColumn::Modified},
    {4, 138, 130, SortColumn::Modified},
    {5, 152, 130, SortColumn::Modified},
}};

// A cell is shown only while the list has its column.
inline bool headerCellShown(const HeaderCell& cell, int listColumns) { return cell.column < listColumns; }
