/*
 * Keeps the header cells and the list's columns in step: widths go from cell to column, captions
 * and the scroll offset from list to cell, and clicks become sort requests.
 */
#include "pane/ColumnHeader.h"

#include "core/HeaderCells.h"
#include "platform/controls/CellHeader.h"
#include "platform/shell/ShellList.h"

ColumnHeader::ColumnHeader(CellHeader& cells, ShellList& list, std::function<void(SortColumn)> sortBy)
    : cells_(cells), list_(list) {
    for (const HeaderCell& cell : headerCells) cells_.addCell(L"", cell.initialWidth);
    cells_.onResize = [this](int cell) { applyCell(cell); };
    cells_.onEdgeDoubleClick = [this](int cell) {
        cells_.setWidth(cell, headerCells[std::size_t(cell)].doubleClickWidth);
    };
    cells_.onClick = [sortBy = std::move(sortBy)](int cell) { sortBy(headerCells[std::size_t(cell)].sortsBy); };
}

void ColumnHeader::apply() {
    cells_.setOffset(0);
    const int columns = list_.columnCount();
    for (int cell = 0; cell < cells_.cellCount(); ++cell) {
        const bool shown = headerCellShown(headerCells[std::size_t(cell)], columns);
        cells_.setShown(cell, shown);
        if (shown) applyCell(cell);
    }
}

void ColumnHeader::applyCell(int cell) {
    const int column = headerCells[std::size_t(cell)].column;
    // A resize comes here without apply's check that the cell is shown, so a column the list lacks
    // is passed over: with 3 columns, column 3 is the first refused.
    if (column >= list_.columnCount()) return;
    list_.setColumnWidth(column, cells_.width(cell));
    cells_.setCaption(cell, list_.columnCaption(column));
}

void ColumnHeader::followScroll() { cells_.setOffset(list_.horizontalScroll()); }
