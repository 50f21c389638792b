#pragma once
#include <functional>

#include "platform/controls/BarItem.h"
#include "platform/controls/Panel.h"
#include "platform/controls/PopupMenu.h"
#include "platform/shell/ShellCombo.h"
#include "platform/shell/ShellList.h"
#include "platform/controls/SkinColours.h"
#include "platform/controls/ToolBar.h"

class FolderPane;

// The side file list: a small second browser in the side area. It looks into another folder
// without leaving the active tab, hands its folder or selected item to the active tab's pane,
// takes that pane's folder over and makes folders. Its items are coloured by the active pane's
// visit counts. Its folder and view are not kept between runs.
class SideFileList {
public:
    struct Items {
        BarItemRef upButton, viewButton, openInMainListButton, openInSideListButton, newFolderButton;
        BarItemRef smallIconsItem, listItem, iconsItem;  // of the view button's menu
    };
    // The active tab's pane; none while no tab is active.
    using ActivePane = std::function<FolderPane*()>;

    SideFileList(HWND parent, ActivePane activePane);
    SideFileList(const SideFileList&) = delete;
    SideFileList& operator=(const SideFileList&) = delete;

    HWND handle() const { return panel_.handle(); }
    // Shows the computer's drives.
    void start();

    void goUp();
    // Small icons, list or icons.
    void setView(ShellList::ViewStyle style);
    // The first selected item, or else the side list's own folder, opened in the active pane.
    void openInMainList();
    void takeActivePaneFolder();
    // A new folder in the side list's folder, its name open for editing.
    void newFolder();

    void applyCaptions();
    void setFont(HFONT font);
    void applySkinColours(const SkinColours& colours);

    ShellList& list() { return list_; }
    const ShellCombo& combo() const { return combo_; }
    const Items& items() const { return items_; }

private:
    void markItem(int row, ShellList::ItemLook& look) const;
    // Its views and the list's sorts, checked as they stand, above the folder's own entries.
    ShellMenu emptySpaceMenu();

    Panel panel_, toolPanel_, listPanel_;
    ToolBar bar_;
    PopupMenu viewMenu_;
    ShellList list_;
    ShellCombo combo_;
    Items items_;
    ActivePane activePane_;
};
