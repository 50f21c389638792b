#pragma once
#include <functional>

#include "platform/controls/SkinColours.h"

// A plain panel in one colour. It can keep one child docked at its left at a fixed width, and
// beside it one docked at its top and one at its bottom, each at a fixed height (docking again
// changes it), and another filling the rest. The top child's height may instead follow the
// room it is given.
class Panel {
public:
    explicit Panel(HWND parent);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    HWND handle() const { return hwnd_; }
    void setColour(COLORREF colour);
    void dockLeft(HWND child, int width);
    void dockTop(HWND child, int height);
    // The height comes from heightFor(width, the panel's height) at every layout.
    void dockTop(HWND child, std::function<int(int width, int height)> heightFor);
    void dockBottom(HWND child, int height);
    void setClient(HWND child);
    // Places the children again, as after a resize: for a top child whose height changed.
    void layout();

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    HWND left_ = nullptr, top_ = nullptr, bottom_ = nullptr, client_ = nullptr;
    int leftWidth_ = 0, topHeight_ = 0, bottomHeight_ = 0;
    std::function<int(int, int)> topHeightFor_;
    COLORREF colour_ = GetSysColor(COLOR_BTNFACE);
};
