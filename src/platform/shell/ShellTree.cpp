#include "platform/shell/ShellTree.h"

#include "platform/controls/BarDrawing.h"
#include "platform/win/OwnedWindow.h"

#include <windowsx.h>

namespace {
constexpr wchar_t containerClass[] = L"TidewrenShellTree";

}  // namespace

ShellTree::ShellTree(HWND parent, ShellList& list) : list_(list) {
    registerWindowClass(containerClass, ownedWindowProc<ShellTree>);
    CreateWindowExW(0, containerClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
    tree_ = CreateWindowExW(0, WC_TREEVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                TVS_SHOWSELALWAYS,
                            0, 0, 0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    TreeView_SetImageList(tree_, systemImageList(SHGFI_SMALLICON), TVSIL_NORMAL);
    treeHook_.emplace(tree_, [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (message == WM_MOUSEMOVE && onMouseMove) onMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return result;
    });
    const ShellLocation desktop;
    const HTREEITEM top = addNode(TVI_ROOT, TVI_LAST, desktop, desktop.displayName());
    listChildren(top);
    TreeView_Expand(tree_, top, TVE_EXPAND);
    list_.addFolderListener([this] { followList(); });
    list_.addSubfolderListener([this] {
        // The list's folder is the selected node (or not shown in the tree at all).
        const HTREEITEM shown = TreeView_GetSelection(tree_);
        if (shown && ILIsEqual(location(shown).idList().get(), list_.folder().idList().get())) listChildren(shown);
    });
}

ShellTree::~ShellTree() {
    if (hwnd_) DestroyWindow(hwnd_);
}

HTREEITEM ShellTree::addNode(HTREEITEM parent, HTREEITEM after, const ShellLocation& location,
                             const std::wstring& text) {
    auto owned = std::make_unique<Node>(Node{location});
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    std::wstring caption = text;
    insert.item.pszText = caption.data();
    insert.item.lParam = reinterpret_cast<LPARAM>(owned.get());
    insert.item.iImage = I_IMAGECALLBACK;
    insert.item.iSelectedImage = I_IMAGECALLBACK;
    insert.item.cChildren = I_CHILDRENCALLBACK;  // told when first expanded
    const HTREEITEM item = TreeView_InsertItem(tree_, &insert);
    if (item) nodes_.emplace(owned.get(), std::move(owned));
    return item;
}

ShellTree::Node& ShellTree::node(HTREEITEM item) const {
    TVITEMW tvi{};
    tvi.mask = TVIF_PARAM;
    tvi.hItem = item;
    TreeView_GetItem(tree_, &tvi);
    return *reinterpret_cast<Node*>(tvi.lParam);
}

const ShellLocation& ShellTree::location(HTREEITEM item) const { return node(item).location; }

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

int ShellTree::imageIndex(HTREEITEM item) const {
    Node& n = node(item);
    if (n.image < 0) n.image = folderSmallIconIndex(n.location.idList().get());
    return n.image;
}

void ShellTree::expand(HTREEITEM node) { TreeView_Expand(tree_, node, TVE_EXPAND); }
void ShellTree::select(HTREEITEM node) { TreeView_SelectItem(tree_, node); }

HTREEITEM ShellTree::nodeAt(POINT client) const {
    TVHITTESTINFO hit{};
    hit.pt = client;
    return TreeView_HitTest(tree_, &hit);
}

RECT ShellTree::textRect(HTREEITEM node) const {
    RECT r{};
    TreeView_GetItemRect(tree_, node, &r, TRUE);
    return r;
}

void ShellTree::listChildren(HTREEITEM item) {
    // Nodes still there keep what is expanded below them; gone ones go, new ones come in
    // the shell's order.
    std::unordered_map<std::wstring, HTREEITEM> old;
    for (HTREEITEM child = firstChild(item); child; child = nextSibling(child)) old.emplace(text(child), child);
    const ShellLocation parent = location(item);
    ComPtr<IShellFolder> folder = parent.bind();
    ComPtr<IEnumIDList> children;
    HTREEITEM after = TVI_FIRST;
    if (folder && folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN, children.put()) == S_OK) {
        PITEMID_CHILD child = nullptr;
        while (children->Next(1, &child, nullptr) == S_OK) {
            const IdList childList(reinterpret_cast<PIDLIST_ABSOLUTE>(child));
            SFGAOF attributes = SFGAO_FOLDER | SFGAO_STREAM;
            folder->GetAttributesOf(1, const_cast<PCUITEMID_CHILD*>(&child), &attributes);
            if (!(attributes & SFGAO_FOLDER) || (attributes & SFGAO_STREAM)) continue;  // zip files are no folders here
            STRRET name{};
            if (FAILED(folder->GetDisplayNameOf(child, SHGDN_INFOLDER, &name))) continue;
            const std::wstring text = strRetText(name, child);
            if (text.empty()) continue;
            if (auto kept = old.find(text); kept != old.end()) {
                after = kept->second;
                old.erase(kept);
                continue;
            }
            const IdList absolute(ILCombine(parent.idList().get(), child));
            after = addNode(item, after, ShellLocation::fromIdList(absolute.get()), text);
        }
    }
    following_ = true;  // a removed selected node moves the tree's selection, not the list
    for (const auto& [text, gone] : old) TreeView_DeleteItem(tree_, gone);
    following_ = false;
    node(item).listed = true;
    // A node without folders loses its expand button.
    TVITEMW tvi{};
    tvi.mask = TVIF_CHILDREN;
    tvi.hItem = item;
    tvi.cChildren = TreeView_GetChild(tree_, item) ? 1 : 0;
    TreeView_SetItem(tree_, &tvi);
    if (onFillComplete) onFillComplete();
}

void ShellTree::followList() {
    // Walk from the Desktop down the list's folder, expanding on the way. A folder held by its
    // path alone has no node: the nearest folder above it that the shell knows stands for it.
    ShellLocation target = list_.folder();
    while (!target.idList()) target = target.parent();
    HTREEITEM item = root();
    while (item && !ILIsEqual(location(item).idList().get(), target.idList().get())) {
        if (!node(item).listed) listChildren(item);
        HTREEITEM next = nullptr;
        for (HTREEITEM child = firstChild(item); child; child = nextSibling(child))
            if (ILIsParent(location(child).idList().get(), target.idList().get(), FALSE)) {
                next = child;
                break;
            }
        if (!next) break;  // the folder is not under a node the tree shows: stay at the nearest
        expand(item);
        item = next;
    }
    if (!item) return;
    following_ = true;
    select(item);
    following_ = false;
    TreeView_EnsureVisible(tree_, item);
}

void ShellTree::showNodeMenu(HTREEITEM item, POINT screen) {
    rightClicked_ = item;
    TreeView_SelectDropTarget(tree_, item);
    ShellMenu::forFolderItem(location(item), hwnd_, [this, item] { select(item); }).show(screen);
    TreeView_SelectDropTarget(tree_, nullptr);
    rightClicked_ = nullptr;
}

LRESULT ShellTree::onCustomDrawNotify(NMTVCUSTOMDRAW& draw) {
    const auto item = reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec);
    bool defaultDraw = true;
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        // The list's folder stays plain to see while the user works in the list; the tree
        // view's own mark for a selection without the focus can be all but invisible.
        if (item == TreeView_GetSelection(tree_) && GetFocus() != tree_) {
            draw.clrTextBk = bardrawing::mix(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOW), 35);
            draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
        }
        if (!onCustomDrawNode) return CDRF_DODEFAULT;
        onCustomDrawNode(item, DrawStage::PrePaint, draw.nmcd.hdc, textRect(item), defaultDraw);
        return defaultDraw ? CDRF_NOTIFYPOSTPAINT : CDRF_SKIPDEFAULT;
    case CDDS_ITEMPOSTPAINT:
        if (onCustomDrawNode) onCustomDrawNode(item, DrawStage::PostPaint, draw.nmcd.hdc, textRect(item), defaultDraw);
        return CDRF_DODEFAULT;
    }
    return CDRF_DODEFAULT;
}

LRESULT ShellTree::onNotify(NMHDR& header) {
    if (header.hwndFrom != tree_) return 0;
    switch (header.code) {
    case TVN_ITEMEXPANDINGW: {
        auto& view = reinterpret_cast<NMTREEVIEWW&>(header);
        if (view.action & TVE_EXPAND) listChildren(view.itemNew.hItem);
        return FALSE;
    }
    case TVN_SELCHANGINGW: {
        bool allow = true;
        if (onChanging) onChanging(reinterpret_cast<NMTREEVIEWW&>(header).itemNew.hItem, allow);
        return !allow;
    }
    case TVN_SELCHANGEDW: {
        const HTREEITEM item = reinterpret_cast<NMTREEVIEWW&>(header).itemNew.hItem;
        if (!following_ && item && !ILIsEqual(location(item).idList().get(), list_.folder().idList().get()))
            list_.setFolder(location(item));
        return 0;
    }
    case TVN_GETDISPINFOW: {
        auto& info = reinterpret_cast<NMTVDISPINFOW&>(header).item;
        if (info.mask & TVIF_CHILDREN) info.cChildren = 1;  // a button until the folders are listed
        if (info.mask & TVIF_IMAGE) info.iImage = imageIndex(info.hItem);
        if (info.mask & TVIF_SELECTEDIMAGE) {
            Node& n = node(info.hItem);
            if (n.openImage < 0) n.openImage = folderSmallIconIndex(n.location.idList().get(), SHGFI_OPENICON);
            info.iSelectedImage = n.openImage;
        }
        return 0;
    }
    case TVN_DELETEITEMW:
        nodes_.erase(reinterpret_cast<const Node*>(reinterpret_cast<NMTREEVIEWW&>(header).itemOld.lParam));
        return 0;
    case NM_CUSTOMDRAW:
        return onCustomDrawNotify(reinterpret_cast<NMTVCUSTOMDRAW&>(header));
    case NM_RCLICK: {
        TVHITTESTINFO hit{};
        GetCursorPos(&hit.pt);
        const POINT screen = hit.pt;
        ScreenToClient(tree_, &hit.pt);
        if (const HTREEITEM item = TreeView_HitTest(tree_, &hit)) showNodeMenu(item, screen);
        return TRUE;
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
