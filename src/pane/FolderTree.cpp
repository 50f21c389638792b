#include "pane/FolderTree.h"

#include <shlobj.h>

#include "files/FileUtil.h"

namespace {
constexpr int itemHeight = 20;
}  // namespace

bool FolderTree::onFilled() {
    TreeView_SetItemHeight(tree_.treeView(), itemHeight);
    desktopNode_ = tree_.root();
    if (!computerNode_ && desktopNode_) {
        const std::wstring computerName = fileutil::specialFolderDisplayName(CSIDL_DRIVES);
        for (HTREEITEM node = tree_.firstChild(desktopNode_); node; node = tree_.nextSibling(node))
            if (tree_.text(node) == computerName) {
                computerNode_ = node;
                break;
            }
    }
    if (filledOnce_) return false;
    filledOnce_ = true;
    if (computerNode_) tree_.expand(computerNode_);
    tree_.select(desktopNode_);
    return true;
}

void FolderTree::onSelecting(HTREEITEM node, bool& allow) const {
    if (node && tree_.text(node) == L"    ") allow = false;
}
