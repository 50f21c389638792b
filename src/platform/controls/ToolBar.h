#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/BarItem.h"
#include "platform/win/Handles.h"
#include "platform/controls/SkinColours.h"
#include "platform/win/Win.h"
#include <commctrl.h>

class PopupMenu;

// A tool bar (a bar manager's bar) drawn in the skin's colours: buttons, check buttons,
// separators and drop-down buttons that open a PopupMenu below them. The items that do not
// fit in the bar's width give way to a "»" chevron at its end, whose drop-down holds them.
// While a drop-down is open, no tooltip of the bar covers it.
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
    int addLabel(const std::wstring& caption, bool bold = false);

    BarItem& item(int index) { return items_[size_t(index)]; }
    const BarItem& item(int index) const { return items_[size_t(index)]; }
    int itemCount() const { return int(items_.size()); }
    // Redraws after items were changed through item().
    void refresh();

    // The height the bar wants for its font and images.
    int preferredHeight() const;
    // The width all its items take, the chevron's hidden ones included.
    int preferredWidth() const { return preferredWidth_; }
    // The width the item takes on the bar when shown, with the gap before the next.
    int itemWidth(int index) const;

    void setImageList(HIMAGELIST images);  // not owned
    void setFont(HFONT font);              // not owned
    void setColours(const SkinColours& colours);

    RECT itemRect(int index) const;  // client coordinates; empty while the item is hidden
    // The item is shown in the chevron's drop-down for want of room on the bar.
    bool overflowed(int index) const;
    RECT chevronRect() const { return chevronRect_; }  // empty while everything fits
    PopupMenu& overflowMenu() { return *overflowMenu_; }
    HWND toolTip() const { return tooltip_; }

    // The bar behind one of our windows, or none for any other window.
    static ToolBar* fromHandle(HWND window);

private:
    static constexpr int chevron = -2;  // hot_ and dropped_ on the chevron


    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int add(BarItem item);
    void layout();
    // One tool per item, so the tip follows the item under the mouse.
    void registerTips();
    int hitTest(POINT client) const;  // an item, the chevron or -1
    PopupMenu& menuOf(int dropped);
    void dropDown(int index);
    void fillOverflowMenu();
    void paint(HDC dc, const RECT& client) const;

    std::vector<BarItem> items_;
    std::vector<RECT> rects_;
    int preferredWidth_ = 0;
    RECT chevronRect_{};
    std::unique_ptr<PopupMenu> overflowMenu_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    int toolCount_ = 0;
    int hot_ = -1;
    int pressed_ = -1;
    int dropped_ = -1;  // the drop-down (or chevron) whose menu is open
    bool trackingLeave_ = false;
    HIMAGELIST images_ = nullptr;
    HFONT font_ = nullptr;
    GdiObject<HFONT> boldFont_;  // for bold labels
    SkinColours colours_ = SkinColours::plain();
};
