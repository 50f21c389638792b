#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/PaneHistory.h"
#include "pane/FolderTarget.h"
#include "platform/controls/BarItem.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/SkinColours.h"

class PaneHost;
class ShellList;
class ToolBar;

// Where the pane goes: a place by its path, Back and Forward over the last ten folders (with
// their drop-down and the Alt+0..9 slots), the folder above, the folder the pane is handed to
// open on its next tick, and new tabs and windows.
class Navigation {
public:
    // Back and Forward go first on the path bar, the new-tab button on the views bar. nameTab
    // runs when the folder handed to open is the Desktop the pane shows already.
    Navigation(ShellList& list, ToolBar& pathBar, ToolBar& viewsBar, PaneHost& host, std::function<void()> nameTab);

    // The one way a place is shown: a path as openPlace opens it, an item by its id list.
    void open(const FolderTarget& target);
    // Opens the folder, or a file's folder with the file selected. A place that is not there
    // is named to the user and the list stays where it is; false then.
    bool openPlace(const std::wstring& path);
    // A folder the list now shows.
    void remember(const std::wstring& path);
    void goBack();
    void goForward();
    void goToHistorySlot(int slot);  // an unused slot does nothing
    void goUp();

    // Kept until openFirstFolder or openStartFolder; a blank target is none.
    void openWhenReady(FolderTarget target);
    // The pane's first folder: its start folder, or the Desktop. Never both, so that a pane
    // made for a folder does not list the Desktop first.
    void openFirstFolder();
    void openStartFolder();
    const std::optional<FolderTarget>& startFolder() const { return startFolder_; }

    // A blank tab, or one at this folder when the user's switch says so.
    void openNewTab();
    // A tab at the selected item's folder, or at this folder when nothing is selected.
    void openNewTabHere();
    // A tab finding the names that match text in this folder and below it. A place without a
    // file-system path cannot be searched: the user is told.
    void openSearchTab(const std::wstring& text);
    // A tab at the folder the item lies in, the item selected.
    void openTabShowing(const std::wstring& itemPath);
    void openNewWindow();
    const PopupMenu& newTabMenu() const { return newTabMenu_; }

    void applySkinColours(const SkinColours& colours);

    const PaneHistory& history() const { return history_; }
    const BarItem& historyItem(int slot) const { return historyItems_[size_t(slot)].item(); }

private:
    bool isDesktop(const FolderTarget& target) const;
    // Its two entries, then the tabs closed till now under their heading.
    void fillNewTabMenu();

    ShellList& list_;
    PaneHost& host_;
    std::function<void()> nameTab_;
    PaneHistory history_;
    std::optional<FolderTarget> startFolder_;
    PopupMenu historyMenu_, newTabMenu_;
    std::array<BarItemRef, PaneHistory::slotCount> historyItems_;
};
