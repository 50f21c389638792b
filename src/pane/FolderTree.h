#pragma once
#include <optional>

#include "platform/controls/Hints.h"
#include "platform/shell/ShellTree.h"
#include "platform/controls/SkinColours.h"

// The pane's side of the shell tree: where the Desktop and My Computer nodes are, and the
// tree's first fill, after which My Computer is open and the Desktop selected. Drives show
// how full they are, as a bar before their name and in the hint of their node.
class FolderTree {
public:
    explicit FolderTree(ShellTree& tree) : tree_(tree), hint_(tree.treeView()) {}

    // After every fill of the tree; true the first time.
    bool onFilled();
    // The node of blanks stands for nothing and is never selected.
    void onSelecting(HTREEITEM node, bool& allow) const;
    // While the tree tips switch is on, the hint names the node under the pointer.
    void onPointerMoved(POINT client);
    void drawNode(HTREEITEM node, DrawStage stage, HDC dc, const RECT& textRect, bool& defaultDraw);
    void applySkinColours(const SkinColours& colours);

    HTREEITEM desktopNode() const { return desktopNode_; }
    HTREEITEM computerNode() const { return computerNode_; }  // none until found
    const ControlHint& hint() const { return hint_; }

private:
    // The letter of a drive node whose drive is there to read; none for other nodes.
    std::optional<wchar_t> readyDriveOf(HTREEITEM node) const;

    ShellTree& tree_;
    ControlHint hint_;
    HTREEITEM hintNode_ = nullptr;  // the node the hint was last shown for
    SkinColours colours_ = SkinColours::plain();
    HTREEITEM desktopNode_ = nullptr, computerNode_ = nullptr;
    bool filledOnce_ = false;
};
