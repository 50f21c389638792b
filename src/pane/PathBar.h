#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/BarItem.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/SkinColours.h"
#include "platform/win/Timer.h"
#include "platform/win/WindowSubclass.h"

#include <commctrl.h>

class ShellList;
class ShellTree;
class ToolBar;

// The breadcrumb on the path bar, after Back and Forward: the root button (My Computer for a
// file-system folder, else the tree's own node), one button per folder of the path with a
// drop-down of its sub-folders, and "…", which turns the bar into a box to type a path in.
// The first folders that find no room go behind "«" after the root button, whose drop-down
// lists them.
class PathBar {
public:
    static constexpr int maxPathSegments = 20;

    // The buttons on the bar for the list's folder; the folders it opens, typed or picked, go
    // to openPlace, which is false when the place is not there.
    PathBar(ToolBar& bar, ShellList& list, ShellTree& tree, std::function<bool(const std::wstring& path)> openPlace);

    // Where the tree's Desktop and My Computer nodes are (none until the tree has them).
    void setTreeNodes(HTREEITEM desktopNode, HTREEITEM computerNode);
    // The buttons for the list's folder.
    void rebuild();
    // After the bar was resized: as a breadcrumb does, the first folders make room for the last.
    void fit();
    void selectRoot();

    // Typing a path: Enter opens it as Windows Explorer does, and keeps what was typed when
    // it names nothing; leaving the box ends the typing.
    void beginEdit();
    void commitTypedPath();
    bool editing() const;

    void applySkinColours(const SkinColours& colours);

    const BarItem& rootButton() const { return rootButton_.item(); }
    HTREEITEM rootNode() const { return rootNode_; }
    // The folders of the path, root first.
    const std::vector<std::wstring>& pathFolders() const { return pathFolders_; }
    const BarItem& segment(int i) const { return segmentButtons_[size_t(i)].item(); }
    // The folder segment i opens, with a trailing backslash; "" when it is not used.
    const std::wstring& segmentTarget(int i) const { return segmentTargets_[size_t(i)]; }
    RECT segmentRect(int i) const;  // client coordinates of the bar
    const PopupMenu& segmentMenu(int i) const { return segmentMenus_[size_t(i)]; }
    // "«", shown while folders are hidden, and its drop-down of them.
    const BarItem& hiddenFoldersButton() const { return hiddenButton_.item(); }
    RECT hiddenFoldersRect() const;  // client coordinates of the bar
    const PopupMenu& hiddenFoldersMenu() const { return hiddenMenu_; }
    HWND barHandle() const;
    HWND pathEdit() const { return pathEdit_; }

private:
    void fillSegmentMenu(int segment);
    void fillHiddenMenu();
    void endEdit();
    LRESULT onPathEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    ToolBar& bar_;
    ShellList& list_;
    std::function<bool(const std::wstring&)> openPlace_;
    ShellTree& tree_;
    HTREEITEM desktopNode_ = nullptr, computerNode_ = nullptr, rootNode_ = nullptr;
    BarItemRef rootButton_, hiddenButton_, editButton_;
    PopupMenu hiddenMenu_;
    std::array<PopupMenu, maxPathSegments> segmentMenus_;
    std::array<BarItemRef, maxPathSegments> segmentButtons_;
    std::array<std::wstring, maxPathSegments> segmentTargets_;
    std::vector<std::wstring> pathFolders_;
    bool subFolderIconCopied_ = false;
    HWND pathEdit_ = nullptr;
    bool reportingTypedPath_ = false;  // the box keeps the typing while the message is up
    std::unique_ptr<WindowSubclass> pathEditSubclass_;
    Timer editExitTimer_;
};
