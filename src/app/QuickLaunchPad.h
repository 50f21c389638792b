#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "pane/FolderTarget.h"
#include "platform/controls/BarItem.h"
#include "platform/controls/Panel.h"
#include "platform/controls/PicturePanel.h"
#include "platform/controls/PopupMenu.h"
#include "platform/shell/ShellList.h"
#include "platform/controls/SkinColours.h"
#include "platform/win/Timer.h"
#include "platform/controls/ToolBar.h"
#include "platform/win/WindowSubclass.h"

// The quick launch pad: the user's shortcuts in four groups, each a folder of shortcut files
// shown as large icons. A press on a shortcut opens it (a folder in the active pane, a file
// through the shell); objects dropped on the pad get shortcuts; a shortcut can be renamed,
// deleted and given a picture of icons\ as its icon, chosen per group.
class QuickLaunchPad {
public:
    struct Items {
        BarItemRef title, renameShortcutItem, deleteShortcutItem, deleteAllShortcutsItem, shortcutIconItem;
        PicturePanel::Item* resetIconLink = nullptr;
        PicturePanel::Item* moreIconsLink = nullptr;
    };
    // Opens a folder, by path or id list, in the active tab's pane, if there is one.
    using OpenInActivePane = std::function<void(const FolderTarget&)>;

    // The pad on its page `parent`; the icon picker waits on `pickerParking` while its menu is closed.
    QuickLaunchPad(HWND parent, HWND pickerParking, OpenInActivePane openInActivePane);
    ~QuickLaunchPad();
    QuickLaunchPad(const QuickLaunchPad&) = delete;
    QuickLaunchPad& operator=(const QuickLaunchPad&) = delete;

    HWND handle() const { return panel_.handle(); }
    // Creates the missing group folders, shows group 1 and fills the icon picker.
    void start();

    // Groups are numbered 1 to 4. A press on a group's bar shows the group; pointing at it
    // (hovering, Ctrl+1..4, a double click in the list for the next one) does so only while
    // the hover switch is on.
    int currentGroup() const { return group_; }
    void selectGroup(int group);
    void pointAtGroup(int group);
    // Centres the group bars in their row when they fit.
    void layoutGroupBars();

    // A shortcut to the path in the shown group, named after it; the list shows it at once.
    void addShortcut(const std::wstring& path);
    // What a press on the list's row does: a folder opens in the active pane, a file starts.
    void openShortcut(int row);
    void renameSelected();
    void deleteSelected();
    // After askConfirm: the shown group's shortcuts.
    void deleteAll();
    // For the one selected shortcut's target in the shown group; "" resets.
    void setShortcutIcon(const std::wstring& picture);
    void fillIconPicker();

    // Ctrl+1 to Ctrl+4 from anywhere in the main window; true when the key was one of them.
    bool preTranslateMessage(const MSG& msg);
    void applyCaptions();
    void setFont(HFONT font);
    void applySkinColours(const SkinColours& colours);

    ShellList& list() { return list_; }
    const Items& items() const { return items_; }
    HWND groupBar(int group) const { return groupBars_[size_t(group - 1)]; }
    const PicturePanel& iconPicker() const { return *iconPicker_; }
    PopupMenu& shortcutMenu() { return shortcutMenu_; }
    IDropTarget* dropTarget() const { return list_.dropTarget(); }

private:
    LRESULT onListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onGroupBarMessage(int group, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void updateItemStates();
    // The shortcut's target when exactly one item is selected and it is a shortcut; "" otherwise.
    std::wstring selectedTarget() const;
    void drawItem(int row, HDC dc);
    void drawEmptyHint(HDC dc);
    // The decoded picture, kept; none when it cannot be read.
    const Picture* customPicture(const std::wstring& path);
    void hideTipWhenAway();

    Panel panel_;
    ToolBar bar_;
    Panel groupRow_;
    ShellList list_;
    std::array<HWND, 4> groupBars_{};
    std::array<std::optional<WindowSubclass>, 4> groupBarHooks_;
    std::array<bool, 4> pointerOnBar_{};
    std::optional<WindowSubclass> listHook_;  // presses, keys, menu and cursor before the list view's own
    PopupMenu shortcutMenu_, shortcutIconMenu_;
    std::unique_ptr<PicturePanel> iconPicker_;
    Items items_;
    OpenInActivePane openInActivePane_;
    SkinColours colours_ = SkinColours::plain();
    std::map<std::wstring, Picture> pictures_;  // by path; an empty one could not be read
    Timer tipTimer_{[this] { hideTipWhenAway(); }};
    int group_ = 1;
    std::wstring groupFolder_;  // the shown group's, as the list names it; "" while it is missing
};
