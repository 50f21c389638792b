#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Win.h"
#include <commctrl.h>

#include "platform/SkinColours.h"

class PopupMenu;

// What tool bars and pop-up menus hold. Items are addressed by the index addXxx returned.
struct BarItem {
    enum class Kind { Button, Check, Separator, SubMenu, Container };
    Kind kind = Kind::Button;
    std::wstring caption;
    std::wstring hint;
    int imageIndex = -1;
    bool checked = false;   // Check: the button is down
    bool enabled = true;
    bool visible = true;
    PopupMenu* subMenu = nullptr;  // SubMenu: shown beside (menu) or below (tool bar) the item
    HWND content = nullptr;        // Container: a window shown inside the menu at its own size
    // Button and Check: after a click (a Check has already changed its state).
    std::function<void()> onClick;
};

// A drop-down menu of our own, drawn in the skin's colours. Unlike a system menu it can
// hold a container item that shows a window (the skin picker). A click on a button or
// check item closes the whole menu chain, then runs the item's onClick. Keyboard: Up,
// Down, Right/Enter open a sub-menu, Left/Escape close one level.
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
    // Just before the menu shows: the place to fill it when its content is made on demand.
    std::function<void()> onPopup;

private:
    friend class ToolBar;
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK messageHook(int code, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // rightEdgeIfNoRoom: where a sub-menu ends when it has no room on the right of its parent.
    void open(HWND owner, POINT screen, std::optional<LONG> rightEdgeIfNoRoom);
    void closed();
    bool filterChainMessage(MSG& message);
    bool inChain(HWND window) const;
    PopupMenu& root();
    PopupMenu& deepest();
    bool selectable(int index) const;
    int itemAt(POINT client) const;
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
    SkinColours colours_ = SkinColours::plain();
    std::vector<RECT> rects_;  // layout of the shown menu
    std::vector<std::pair<HWND, HWND>> hosted_;  // container content and its own parent
    PopupMenu* parent_ = nullptr;   // the menu this one is a sub-menu of, while shown
    PopupMenu* openSub_ = nullptr;
    int hot_ = -1;
    bool pressed_ = false;  // the button went down in this menu
    bool trackingLeave_ = false;
    std::function<void()> closedForBar_;  // the tool bar that dropped this menu down
};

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
    int itemAt(POINT client) const;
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
