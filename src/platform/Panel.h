#pragma once
#include "platform/SkinColours.h"

// A plain panel in one colour. It can keep one child docked at its left at a fixed width, and
// beside it one docked at its top and one at its bottom, each at a fixed height (docking again
// changes it), and another filling the rest.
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
    void dockBottom(HWND child, int height);
    void setClient(HWND child);

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void layout();

    HWND hwnd_ = nullptr;
    HWND left_ = nullptr, top_ = nullptr, bottom_ = nullptr, client_ = nullptr;
    int leftWidth_ = 0, topHeight_ = 0, bottomHeight_ = 0;
    COLORREF colour_ = GetSysColor(COLOR_BTNFACE);
};
