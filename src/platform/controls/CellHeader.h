#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/SkinColours.h"

// A row of caption cells standing above a list, left to right. A cell's right edge resizes
// it by dragging; a click on a cell's caption and a double click on its edge are reported.
// The row can be moved left to follow a list scrolled to the side.
class CellHeader {
public:
    explicit CellHeader(HWND parent);
    ~CellHeader();
    CellHeader(const CellHeader&) = delete;
    CellHeader& operator=(const CellHeader&) = delete;

    HWND handle() const { return hwnd_; }

    int addCell(const std::wstring& caption, int width);
    int cellCount() const { return int(cells_.size()); }
    int width(int cell) const { return cells_[std::size_t(cell)].width; }
    const std::wstring& caption(int cell) const { return cells_[std::size_t(cell)].caption; }
    bool shown(int cell) const { return cells_[std::size_t(cell)].shown; }
    // Reports onResize when the width changes.
    void setWidth(int cell, int width);
    void setCaption(int cell, const std::wstring& caption);
    void setShown(int cell, bool shown);

    // How far the row is moved to the left.
    void setOffset(int pixels);
    int offset() const { return offset_; }
    // In client coordinates, the sizing edge included; empty while the cell is hidden.
    RECT cellRect(int cell) const;
    static constexpr int sizingEdge = 5;
    static constexpr int minimumWidth = 2 * sizingEdge;

    void setFont(HFONT font);  // not owned
    void setColours(const SkinColours& colours);

    std::function<void(int cell)> onClick;
    std::function<void(int cell)> onEdgeDoubleClick;
    std::function<void(int cell)> onResize;

private:
    struct Cell {
        std::wstring caption;
        int width = 0;
        bool shown = true;
    };
    enum class Part { None, Caption, Edge };
    struct Hit {
        int cell = -1;
        Part part = Part::None;
    };

    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Hit hitTest(POINT client) const;
    void paint(HDC dc, const RECT& client) const;

    HWND hwnd_ = nullptr;
    std::vector<Cell> cells_;
    int offset_ = 0;
    HFONT font_ = nullptr;
    SkinColours colours_ = SkinColours::plain();
    int sizing_ = -1;      // the cell whose edge is being dragged
    int sizingFrom_ = 0;   // the pointer's x minus the cell's width at the press
    int pressed_ = -1;     // the cell whose caption is pressed
};
