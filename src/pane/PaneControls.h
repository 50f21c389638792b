#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/CellHeader.h"
#include "platform/controls/LinkLabel.h"
#include "platform/controls/PageControl.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Panel.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellTree.h"
#include "platform/controls/SkinColours.h"
#include "platform/controls/Splitter.h"
#include "platform/controls/ToolBar.h"

// The windows of one folder pane and where they stand: the path bar, the search bar and two
// tool bar rows on top; below them the tree beside the list area. The list area holds the easy
// filter bar above the list sheets and, below them, the "File Filter" bar over the status
// panel. No behaviour: the pane's parts fill the bars and drive the controls.
class PaneControls {
public:
    // A window named `name` filling the sheet; afterLayout runs after every later resize.
    PaneControls(HWND sheet, const std::wstring& name, std::function<void()> afterLayout);
    ~PaneControls();
    PaneControls(const PaneControls&) = delete;
    PaneControls& operator=(const PaneControls&) = delete;

    HWND handle() const { return hwnd_; }

    ToolBar& pathBar() { return *pathBar_; }
    ToolBar& toolsBar() { return *toolsBar_; }
    const ToolBar& toolsBar() const { return *toolsBar_; }
    ToolBar& viewsBar() { return *viewsBar_; }
    const ToolBar& viewsBar() const { return *viewsBar_; }
    // The search box and its buttons at its right end.
    HWND searchBox() const { return searchEdit_; }
    ToolBar& searchButtons() { return *searchButtons_; }
    const ToolBar& searchButtons() const { return *searchButtons_; }
    // After the search buttons changed.
    void fitSearchBar();
    ToolBar& filterBar() { return *filterBar_; }  // the quick filter's bar, with the panel switches
    HWND quickFilterBox() const { return quickFilterEdit_; }
    // After the filter bar's buttons changed.
    void fitFilterBar();
    // The easy filter bar: its own buttons in a column at the left, the rows of labels beside it.
    ToolBar& easyFilterBar() { return *easyFilterBar_; }
    Panel& easyFilterRows() { return *easyFilterRows_; }
    // The rows tell the height they take at a width; the bar takes it, up to half the list
    // area's height, at every layout of the list area.
    void setEasyFilterRowsHeight(std::function<int(int width)> heightFor);
    // The list area laid out again, after the rows' height changed.
    void fitEasyFilter() { listArea_->layout(); }
    Splitter& treeListSplitter() { return *treeListSplitter_; }
    ShellList& list() { return *list_; }
    const ShellList& list() const { return *list_; }
    // The selected item's icon, at the left of the status panel; hidden until there is one.
    PictureBox& selectedIcon() { return *selectedIcon_; }
    const PictureBox& selectedIcon() const { return *selectedIcon_; }
    CellHeader& columnHeader() { return *columnHeader_; }
    const CellHeader& columnHeader() const { return *columnHeader_; }
    ShellTree& tree() { return *tree_; }
    const ShellTree& tree() const { return *tree_; }
    // "V " and the program's version number, on the status panel.
    const BarItem& versionLabel() const { return selectionInfoBar_->item(versionLabel_); }
    // The status panel's rows: the version, the selection count and the chosen item's facts
    // above, the file-operation links below.
    ToolBar& selectionInfoBar() { return *selectionInfoBar_; }
    const ToolBar& selectionInfoBar() const { return *selectionInfoBar_; }
    ToolBar& operationsBar() { return *operationsBar_; }
    const ToolBar& operationsBar() const { return *operationsBar_; }

    void showStatusPanel(bool shown);
    void showEasyFilterBar(bool shown);
    void showColumnHeader(bool shown);
    // As last shown, whether or not the pane itself is on screen.
    bool statusPanelShown() const;
    bool easyFilterBarShown() const;
    bool columnHeaderShown() const;

    void applySkinColours(const SkinColours& colours);

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void layout();

    HWND hwnd_ = nullptr;
    std::function<void()> afterLayout_;
    bool created_ = false;
    std::unique_ptr<Panel> toolArea_, listArea_, bottomArea_, easyFilterPanel_, statusPanel_, filterBarDock_, listPanel_,
        easyFilterRows_, quickFilterPanel_;
    std::function<int(int)> easyFilterRowsHeight_;
    std::unique_ptr<LinkLabel> quickFilterCaption_;
    HWND quickFilterEdit_ = nullptr;
    std::unique_ptr<ToolBar> pathBar_, searchBar_, searchButtons_, toolsBar_, viewsBar_, filterBar_, selectionInfoBar_,
        operationsBar_, easyFilterBar_;
    int versionLabel_ = -1;
    std::unique_ptr<PictureBox> selectedIcon_;
    HWND searchEdit_ = nullptr;
    std::unique_ptr<Splitter> treeListSplitter_;
    std::unique_ptr<PageControl> listSheets_;
    std::unique_ptr<CellHeader> columnHeader_;
    std::unique_ptr<ShellList> list_;
    std::unique_ptr<ShellTree> tree_;
};
