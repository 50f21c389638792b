#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/shell/ShellList.h"
#include "platform/win/WindowSubclass.h"

#include <commctrl.h>

// A folder tree of the shell's namespace: the Desktop at level 0, its folders (My
// Computer among them) at level 1, the drives at level 2; a node's folders are listed
// when it is expanded, and again when the list sees folders come and go. Linked to a list both ways: a selected node opens its folder
// in the list, and the list's folder changes select the node, expanding the way to it.
class ShellTree {
public:
    ShellTree(HWND parent, ShellList& list);
    ~ShellTree();
    ShellTree(const ShellTree&) = delete;
    ShellTree& operator=(const ShellTree&) = delete;

    HWND handle() const { return hwnd_; }    // the container, to place and size
    HWND treeView() const { return tree_; }  // the tree view inside it

    // Nodes are tree-view items.
    HTREEITEM root() const { return TreeView_GetRoot(tree_); }
    // The selected node; while the menu of a right-clicked node is up, that node.
    HTREEITEM selected() const { return rightClicked_ ? rightClicked_ : TreeView_GetSelection(tree_); }
    HTREEITEM firstChild(HTREEITEM node) const { return TreeView_GetChild(tree_, node); }
    HTREEITEM nextSibling(HTREEITEM node) const { return TreeView_GetNextSibling(tree_, node); }
    HTREEITEM parent(HTREEITEM node) const { return TreeView_GetParent(tree_, node); }
    HTREEITEM nodeAt(POINT client) const;  // the node of that row, if any (client coordinates of the tree view)
    int level(HTREEITEM node) const;
    std::wstring text(HTREEITEM node) const;
    int imageIndex(HTREEITEM node) const;
    const ShellLocation& location(HTREEITEM node) const;
    void expand(HTREEITEM node);
    void select(HTREEITEM node);
    RECT textRect(HTREEITEM node) const;  // client coordinates of the tree view

    // Before a node is selected: clear allow to keep the selection where it is.
    std::function<void(HTREEITEM node, bool& allow)> onChanging;
    // After a node's folders were listed.
    std::function<void()> onFillComplete;
    // Drawing of a node around the tree's own (clear defaultDraw before it to draw the node
    // entirely yourself); textRect is where the node's text goes.
    std::function<void(HTREEITEM node, DrawStage stage, HDC dc, const RECT& textRect, bool& defaultDraw)>
        onCustomDrawNode;
    // The pointer moved over the tree view, to there (its client coordinates).
    std::function<void(POINT client)> onMouseMove;

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    HTREEITEM addNode(HTREEITEM parent, HTREEITEM after, const ShellLocation& location, const std::wstring& text);
    void listChildren(HTREEITEM node);
    void showNodeMenu(HTREEITEM node, POINT screen);
    LRESULT onCustomDrawNotify(NMTVCUSTOMDRAW& draw);
    void followList();
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onNotify(NMHDR& header);

    HWND hwnd_ = nullptr;
    HWND tree_ = nullptr;
    std::optional<WindowSubclass> treeHook_;  // hands the pointer's moves to onMouseMove
    ShellList& list_;
    struct Node {
        ShellLocation location;
        bool listed = false;  // its folders were listed once
        int image = -1, openImage = -1;  // asked of the shell when first drawn: it is slow
    };
    Node& node(HTREEITEM item) const;
    std::unordered_map<const Node*, std::unique_ptr<Node>> nodes_;  // a tree item's lParam points here
    bool following_ = false;  // selecting a node because the list moved
    HTREEITEM rightClicked_ = nullptr;
};
