#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/BarItem.h"
#include "platform/controls/SkinColours.h"
#include "platform/win/Handles.h"
#include "platform/win/Timer.h"
#include "platform/win/Win.h"
#include <commctrl.h>

// A drop-down menu of our own, drawn in the skin's colours. Unlike a system menu it can
// hold a container item that shows a window (the skin picker). A click on a button or
// check item closes the whole menu chain, then runs the item's onClick; so does a click on
// a sub-menu item with an onClick of its own, whose sub-menu opens on hover or Right.
// Keyboard: Up, Down, Right/Enter open a sub-menu, Left/Escape close one level.
class PopupMenu {
public:
    PopupMenu();
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    int addButton(const std::wstring& caption, std::function<void()> onClick = {}, int imageIndex = -1);
    int addCheck(const std::wstring& caption, bool checked, std::function<void()> onClick = {});
    int addSeparator();
    int addSubMenu(const std::wstring& caption, PopupMenu& subMenu);
    // A heading over the entries below it: bold, and no click.
    int addLabel(const std::wstring& caption);
    // The window is re-parented into the menu while it is shown.
    int addContainer(HWND content);
    void clear();

    BarItem& item(int index) { return items_[size_t(index)]; }
    const BarItem& item(int index) const { return items_[size_t(index)]; }
    int itemCount() const { return int(items_.size()); }

    void setImageList(HIMAGELIST images);  // not owned
    void setFont(HFONT font);              // not owned
    void setColours(const SkinColours& colours);

    // Shows the menu with its top left corner at the screen point (moved to stay on the
    // monitor) and returns at once; owner receives the focus back when it closes.
    void show(HWND owner, POINT screen);
    void close();  // closes this menu and its open sub-menus
    bool isShown() const;
    HWND handle() const { return hwnd_; }  // null while not shown
    // Geometry of an item in client coordinates of the shown menu (tests aim at it).
    RECT itemRect(int index) const;

    std::function<void()> onClose;
    // Just before the menu shows: the place to fill it when its content is made on demand
    // (clear() and the add functions may be called there).
    std::function<void()> onPopup;

private:
    friend class ToolBar;
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK messageHook(int code, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int add(BarItem item);
    // rightEdgeIfNoRoom: where a sub-menu ends when it has no room on the right of its parent.
    void open(HWND owner, POINT screen, std::optional<LONG> rightEdgeIfNoRoom);
    void closed();
    bool filterChainMessage(MSG& message);
    bool inChain(HWND window) const;
    PopupMenu& root();
    PopupMenu& deepest();
    bool selectable(int index) const;
    void setHot(int index, bool byMouse);
    void moveHot(int step);
    void activate(int index, bool byKeyboard);
    void openSubMenu(int index, bool byKeyboard);
    void key(UINT virtualKey);
    void paint(HDC dc, const RECT& client) const;

    std::vector<BarItem> items_;
    HWND hwnd_ = nullptr;
    HIMAGELIST images_ = nullptr;
    HFONT font_ = nullptr;
    GdiObject<HFONT> boldFont_;  // for labels
    SkinColours colours_ = SkinColours::plain();
    std::vector<RECT> rects_;  // layout of the shown menu
    std::vector<std::pair<HWND, HWND>> hosted_;  // container content and its own parent
    PopupMenu* parent_ = nullptr;   // the menu this one is a sub-menu of, while shown
    PopupMenu* openSub_ = nullptr;
    int hot_ = -1;
    bool pressed_ = false;  // the button went down in this menu
    bool trackingLeave_ = false;
    Timer subMenuTimer_;  // a sub-menu opens when its item stays hot this long
    std::function<void()> closedForBar_;  // the tool bar that dropped this menu down
};
