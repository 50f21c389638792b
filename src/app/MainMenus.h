#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/UpdateCheck.h"
#include "platform/controls/BarItem.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/SkinColours.h"
#include "platform/controls/ToolBar.h"

// The main window's settings and help drop-downs on their tool bar: the skin picker, the option
// switches (shown as check items; the values live in OptionSwitches), the visit log, tooltips,
// what opens at start, and the help and web links.
class MainMenus {
public:
    // The menu items by what they do; the menus themselves are the items' sub-menus.
    struct Items {
        BarItemRef settingsButton, checkUpdatesButton, helpButton;
        BarItemRef skinMenuItem, visitColouringSwitch, clearVisitLogItem, tooltipMenuItem, treeTipsSwitch,
            listTipsSwitch, quickLaunchTipsSwitch, sideListTipsSwitch, startupMenuItem, reopenTabsSwitch,
            newTabAtCurrentFolderSwitch, deleteWithoutAskingSwitch, hoverSwitchesGroupSwitch;
        BarItemRef topTipsItem, helpItem, homePageItem, aboutItem;
    };

    // The bar stands on `parent`; the skin menu shows the skin picker's panel; the update
    // button and the help menu's pages are the update check's; visitColouringChanged redraws
    // what the colouring marks.
    MainMenus(HWND parent, HWND skinPicker, std::function<void()> clearVisitLog,
              std::function<void()> visitColouringChanged, UpdateCheck& updateCheck);

    ToolBar& bar() { return *bar_; }
    const Items& items() const { return items_; }

    void applyCaptions();
    // The check items as the option switches stand.
    void showSwitches();
    // The skin menu's caption names the skin in use.
    void showSkinName(const std::wstring& displayName);
    void applySkinColours(const SkinColours& colours);

private:
    std::unique_ptr<ToolBar> bar_;
    PopupMenu settingsMenu_, skinMenu_, tooltipMenu_, startupMenu_, helpMenu_;
    Items items_;
};
