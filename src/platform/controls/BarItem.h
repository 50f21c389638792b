#pragma once
#include <functional>
#include <string>

#include "platform/win/Win.h"

class PopupMenu;

// What tool bars and pop-up menus hold. Items are addressed by the index addXxx returned.
struct BarItem {
    // A Label only shows its text (bold when asked) and picture: no click, no hot look.
    enum class Kind { Button, Check, Separator, SubMenu, Container, Label };
    Kind kind = Kind::Button;
    std::wstring caption;
    std::wstring hint;
    int imageIndex = -1;
    bool checked = false;   // Check: the button is down
    bool enabled = true;
    bool visible = true;
    bool bold = false;  // Label
    PopupMenu* subMenu = nullptr;  // SubMenu: shown beside (menu) or below (tool bar) the item
    HWND content = nullptr;        // Container: a window shown inside the menu at its own size
    // Button and Check: after a click (a Check has already changed its state). SubMenu: a
    // click on its caption, while the arrow (tool bar) or hovering (menu) opens the sub-menu.
    std::function<void()> onClick;
};

class ToolBar;

// An item of a tool bar or pop-up menu, by its place; valid while the bar or menu lives.
class BarItemRef {
public:
    BarItemRef() = default;
    BarItemRef(PopupMenu& menu, int index) : menu_(&menu), index_(index) {}
    BarItemRef(ToolBar& bar, int index) : bar_(&bar), index_(index) {}

    BarItem& item() const;
    BarItem* operator->() const { return &item(); }
    PopupMenu* menu() const { return menu_; }  // none for an item of a tool bar
    ToolBar* bar() const { return bar_; }      // none for an item of a menu
    int index() const { return index_; }

private:
    PopupMenu* menu_ = nullptr;
    ToolBar* bar_ = nullptr;
    int index_ = -1;
};
