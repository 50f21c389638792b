#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/BarItem.h"
#include "platform/SkinColours.h"
#include "platform/Win.h"
#include <commctrl.h>

class PopupMenu;

// A tool bar (a bar manager's bar) drawn in the skin's colours: buttons, check buttons,
// separators and drop-down buttons that open a PopupMenu below them.
class ToolBar {
public:
    explicit ToolBar(HWND parent);
    ~ToolBar();
    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;

    HWND handle() const { return hwnd_; }

    int addButton(const std::wstring& caption, std::function<void()> onClick = {}, int imageIndex = -1);
    int addCheck(const std::wstring& caption, bool checked, std::function<void()> onClick = {});
    int addSeparator();
    int addDropDown(const std::wstring& caption, PopupMenu& menu, int imageIndex = -1);

    BarItem& item(int index) { return items_[size_t(index)]; }
    int itemCount() const { return int(items_.size()); }
    // Redraws after items were changed through item().
    void refresh();

    // The height the bar wants for its font and images.
    int preferredHeight() const;
    // The width all its items take.
    int preferredWidth() const;

    void setImageList(HIMAGELIST images);  // not owned
    void setFont(HFONT font);              // not owned
    void setColours(const SkinColours& colours);

    RECT itemRect(int index) const;  // client coordinates

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int add(BarItem item);
    void layout();
    void dropDown(int index);
    void paint(HDC dc, const RECT& client) const;

    std::vector<BarItem> items_;
    std::vector<RECT> rects_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    int toolCount_ = 0;
    int hot_ = -1;
    int pressed_ = -1;
    int dropped_ = -1;  // the drop-down whose menu is open
    bool trackingLeave_ = false;
    HIMAGELIST images_ = nullptr;
    HFONT font_ = nullptr;
    SkinColours colours_ = SkinColours::plain();
};
