#pragma once
#include "platform/ShellTree.h"

// The pane's side of the shell tree: where the Desktop and My Computer nodes are, and the
// tree's first fill, after which My Computer is open and the Desktop selected.
class FolderTree {
public:
    explicit FolderTree(ShellTree& tree) : tree_(tree) {}

    // After every fill of the tree; true the first time.
    bool onFilled();
    // The node of blanks stands for nothing and is never selected.
    void onSelecting(HTREEITEM node, bool& allow) const;

    HTREEITEM desktopNode() const { return desktopNode_; }
    HTREEITEM computerNode() const { return computerNode_; }  // none until found

private:
    ShellTree& tree_;
    HTREEITEM desktopNode_ = nullptr, computerNode_ = nullptr;
    bool filledOnce_ = false;
};
