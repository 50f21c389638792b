/*
 * Shows the shell's folders as a tree and keeps its selection in step with a ShellList. Each
 * node's lParam points to a ShellLocation held in locations_, and a folder's children are listed
 * when its node is first expanded. A selection made in the tree reaches the list through onNotify;
 * a change of the list's folder comes back through followList, which walks down from the Desktop
 * to the matching node. following_ is set during that selection so that it does not set the list's
 * folder in turn.
 */
#include "platform/ShellTree.h"


#include "platform/OwnedWindow.h"

namespace {
constexpr wchar_t containerClass[] = L"TidewrenShellTree";

}  // namespace

ShellTree::ShellTree(HWND parent, ShellList& list) : list_(list) {
    registerWindowClass(containerClass, ownedWindowProc<ShellTree>);
    // The returned handle is not stored: hwnd_, the tree's parent below, has to be set through
    // `this` while the window is being created.
    CreateWindowExW(0, containerClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
    tree_ = CreateWindowExW(0, WC_TREEVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                TVS_SHOWSELALWAYS,
                            0, 0, 0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    TreeView_SetImageList(tree_, systemImageList(SHGFI_SMALLICON), TVSIL_NORMAL);
    const ShellLocation desktop;
    const HTREEITEM top = addNode(TVI_ROOT, desktop, desktop.displayName());
    // The Desktop is filled by hand before it is expanded, so the tree opens with its first level
    // showing.
    fillChildren(top);
    TreeView_Expand(tree_, top, TVE_EXPAND);
    // Registered last, when the Desktop node that followList starts from exists.
    list_.addFolderListener([this] { followList(); });
}

ShellTree::~ShellTree() {
    if (hwnd_) DestroyWindow(hwnd_);
}

HTREEITEM ShellTree::addNode(HTREEITEM parent, const ShellLocation& location, const std::wstring& text) {
    // The node keeps a raw pointer to this object. Holding it by unique_ptr keeps its address the
    // same when the vector grows.
    locations_.push_back(std::make_unique<ShellLocation>(location));
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    // pszText is not const, so the caption goes in through a writable copy.
    std::wstring caption = text;
    insert.item.pszText = caption.data();
    insert.item.lParam = reinterpret_cast<LPARAM>(locations_.back().get());
    insert.item.iImage = systemSmallIconIndex(location.idList().get());
    insert.item.iSelectedImage = systemSmallIconIndex(location.idList().get(), SHGFI_OPENICON);
    insert.item.cChildren = I_CHILDRENCALLBACK;  // told when first expanded
    return TreeView_InsertItem(tree_, &insert);
}

// The node must be an item of this tree, as its lParam is taken to be the pointer addNode stored.
const ShellLocation& ShellTree::location(HTREEITEM node) const {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = node;
    TreeView_GetItem(tree_, &item);
    return *reinterpret_cast<const ShellLocation*>(item.lParam);
}

// Counts the ancestors: the Desktop is level 0, a folder directly below it level 1.
int ShellTree::level(HTREEITEM node) const {
    int depth = 0;
    for (HTREEITEM up = TreeView_GetParent(tree_, node); up; up = TreeView_GetParent(tree_, up)) ++depth;
    return depth;
}

std::wstring ShellTree::text(HTREEITEM node) const {
    wchar_t buffer[MAX_PATH] = L"";
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = node;
    item.pszText = buffer;
    item.cchTextMax = MAX_PATH;
    TreeView_GetItem(tree_, &item);
    return buffer;
}

int ShellTree::imageIndex(HTREEITEM node) const {
    TVITEMW item{};
    item.mask = TVIF_IMAGE;
    item.hItem = node;
    TreeView_GetItem(tree_, &item);
    return item.iImage;
}

void ShellTree::expand(HTREEITEM node) { TreeView_Expand(tree_, node, TVE_EXPAND); }
void ShellTree::select(HTREEITEM node) { TreeView_SelectItem(tree_, node); }

// A node that already has children returns at once, without calling OnFillComplete. One found to
// have no folders has nothing to mark it as listed, so it is enumerated again on the next call.
void ShellTree::fillChildren(HTREEITEM node) {
    if (TreeView_GetChild(tree_, node)) return;  // listed already
    const ShellLocation parent = location(node);
    ComPtr<IShellFolder> folder = parent.bind();
    ComPtr<IEnumIDList> children;
    // EnumObjects answers S_FALSE, a success code, when there is nothing to enumerate, so the test
    // is for S_OK itself.
    if (folder && folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, children.put()) == S_OK) {
        PITEMID_CHILD child = nullptr;
        while (children->Next(1, &child, nullptr) == S_OK) {
            const IdList childList(reinterpret_cast<PIDLIST_ABSOLUTE>(child));
            // Goes in as the attributes asked about and comes back as those the item has.
            SFGAOF attributes = SFGAO_FOLDER | SFGAO_STREAM;
            folder->GetAttributesOf(1, const_cast<PCUITEMID_CHILD*>(&child), &attributes);
            if (!(attributes & SFGAO_FOLDER) || (attributes & SFGAO_STREAM)) continue;  // zip files are no folders here
            STRRET name{};
            if (FAILED(folder->GetDisplayNameOf(child, SHGDN_INFOLDER, &name))) continue;
            const std::wstring text = strRetText(name, child);
            if (text.empty()) continue;
            // The enumerated id is relative to its folder; the parent's list is put in front to
            // make the absolute one a location needs.
            const IdList absolute(ILCombine(parent.idList().get(), child));
            addNode(node, ShellLocation::fromIdList(absolute.get()), text);
        }
    }
    // A node without folders loses its expand button.
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = node;
    // Replaces the callback value set by addNode with the real answer.
    item.cChildren = TreeView_GetChild(tree_, node) ? 1 : 0;
    TreeView_SetItem(tree_, &item);
    if (OnFillComplete) OnFillComplete();
}

void ShellTree::followList() {
    // Walk from the Desktop down the list's folder, expanding on the way.
    const ShellLocation& target = list_.folder();
    HTREEITEM node = root();
    while (node && !ILIsEqual(location(node).idList().get(), target.idList().get())) {
        // The children must exist before they can be searched, even if the user has not opened
        // this node yet.
        fillChildren(node);
        HTREEITEM next = nullptr;
        for (HTREEITEM child = firstChild(node); child; child = nextSibling(child))
            if (ILIsParent(location(child).idList().get(), target.idList().get(), FALSE)) {
                next = child;
                break;
            }
        if (!next) break;  // the folder is not under a node the tree shows: stay at the nearest
        expand(node);
        node = next;
    }
    if (!node) return;
    // Selecting sends TVN_SELCHANGED before select returns. Without the flag, stopping at the
    // nearest ancestor would move the list up to that ancestor.
    following_ = true;
    select(node);
    following_ = false;
}

LRESULT ShellTree::onNotify(NMHDR& header) {
    if (header.hwndFrom != tree_) return 0;
    switch (header.code) {
    case TVN_ITEMEXPANDINGW: {
        auto& view = reinterpret_cast<NMTREEVIEWW&>(header);
        // The children are added before the control expands the node; a collapse needs nothing.
        // Returning FALSE lets the expansion go on.
        if (view.action & TVE_EXPAND) fillChildren(view.itemNew.hItem);
        return FALSE;
    }
    case TVN_SELCHANGINGW: {
        bool allow = true;
        if (OnChanging) OnChanging(reinterpret_cast<NMTREEVIEWW&>(header).itemNew.hItem, allow);
        // A nonzero reply stops the change, so the value is the reverse of `allow`. Selections
        // made by followList pass through here too.
        return !allow;
    }
    case TVN_SELCHANGEDW: {
        const HTREEITEM node = reinterpret_cast<NMTREEVIEWW&>(header).itemNew.hItem;
        if (!following_ && node && !ILIsEqual(location(node).idList().get(), list_.folder().idList().get()))
            list_.setFolder(location(node));
        return 0;
    }
    }
    return 0;
}

LRESULT ShellTree::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        MoveWindow(tree_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_NOTIFY:
        return onNotify(*reinterpret_cast<NMHDR*>(lParam));
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
