#pragma once
#include <optional>
#include <string>

#include "pane/ColumnHeader.h"
#include "pane/EasyFilter.h"
#include "pane/FileOperations.h"
#include "pane/FolderTarget.h"
#include "pane/FolderTree.h"
#include "pane/HoverPreview.h"
#include "pane/ItemLook.h"
#include "pane/ListViews.h"
#include "pane/Navigation.h"
#include "pane/PaneControls.h"
#include "pane/PaneOptions.h"
#include "pane/PaneState.h"
#include "pane/PathBar.h"
#include "pane/QuickFilter.h"
#include "pane/SearchBox.h"
#include "pane/StatusPanel.h"
#include "pane/Thumbnails.h"
#include "pane/VisitLog.h"
#include "platform/win/Timer.h"

class PaneHost;

// A folder pane, the content of one tab: the folder tree on the left, the file list on the
// right, the path bar and tool bars above. It opens the folder it is handed as soon as it is
// ready, or later on its next tick, keeps a history of ten folders and names its tab after its
// folder. The pane coordinates its parts: each owns one concern and knows no other, and what
// one does that another must hear of goes through here, in the order of one folder change.
// What several parts read lives in the pane's state.
class FolderPane {
public:
    // A pane named `name` filling the sheet.
    FolderPane(HWND sheet, std::wstring name, PaneHost& host);
    ~FolderPane();
    FolderPane(const FolderPane&) = delete;
    FolderPane& operator=(const FolderPane&) = delete;

    HWND handle() const { return controls_.handle(); }
    const std::wstring& name() const { return name_; }

    // What the tab manager asks of it.
    void openWhenReady(FolderTarget target) { navigation_.openWhenReady(std::move(target)); }
    const std::optional<FolderTarget>& startFolder() const { return navigation_.startFolder(); }
    // The folder the tab history keeps: the one still to be opened, or the one shown.
    std::wstring folderToRemember() const;
    void fitToParent();
    // A pane out of sight sleeps: no timer of its own runs; woken, it catches up.
    void setAwake(bool awake);
    bool awake() const { return awake_; }
    void applySkinColours(const SkinColours& colours);
    void applyOptions(const PaneOptions& options) { panels_.apply(options); }
    void updateTabCaption();
    // The pane's keys, those of Windows Explorer and the mouse's back and forward buttons;
    // true when the message was used.
    bool preTranslateMessage(const MSG& msg);

    // The one way to show a place: a folder or a file's folder (the file selected) by its
    // path, or a shell item by its id list. A path that names nothing is told to the user.
    void open(const FolderTarget& target) { navigation_.open(target); }

    // The user's commands.
    void goBack() { navigation_.goBack(); }
    void goForward() { navigation_.goForward(); }
    void openNewTab() { navigation_.openNewTab(); }
    void beginPathEdit() { pathBar_.beginEdit(); }
    void toggleStatusPanel() { panels_.toggleStatusPanel(); }
    void showEasyFilterBar() { panels_.showEasyFilterBar(); }
    void hideEasyFilterBar() { panels_.hideEasyFilterBar(); }
    // F5 and the bar's refresh links: the folder listed again and its groups counted afresh.
    void refreshFolderView();
    void setViewMode(ViewMode mode) { views_.setViewMode(mode); }
    // As the sort menu does: a second time reverses.
    void sortBy(SortColumn column) { views_.sortBy(column); }

    // The visit log of the folder shown: counts for the side list's colours, refreshed when
    // the pane's tab becomes the active one, cleared by the user.
    int visitCountOf(const std::wstring& path) const { return visitLog_.countOf(path); }
    void refreshVisitLog() { visitLog_.refresh(); }
    void clearVisitLog() { visitLog_.clear(controls_.list().path()); }

    // The selected items the file operations act on, looked at again when the selection or
    // the rows changed.
    const std::vector<SelectedItem>& selectedItems();
    const PaneState& state() const { return state_; }

    // The list and the splitter are the user's windows, which tests drive as the user does.
    ShellList& list() { return controls_.list(); }
    const ShellList& list() const { return controls_.list(); }
    Splitter& treeListSplitter() { return controls_.treeListSplitter(); }
    const ShellTree& tree() const { return controls_.tree(); }
    const PaneControls& controls() const { return controls_; }
    // The parts, to read.
    const FolderTree& folderTree() const { return tree_; }
    const Navigation& navigation() const { return navigation_; }
    const PathBar& pathBar() const { return pathBar_; }
    const PanelSwitches& panelSwitches() const { return panels_; }
    const ListViews& views() const { return views_; }
    const Thumbnails& thumbnails() const { return thumbnails_; }
    const EasyFilter& easyFilter() const { return easyFilter_; }
    const QuickFilter& quickFilter() const { return quickFilter_; }
    const FileOperations& fileOperations() const { return fileOperations_; }
    const StatusPanel& statusPanel() const { return statusPanel_; }
    bool statusPanelShown() const { return controls_.statusPanelShown(); }
    bool easyFilterBarShown() const { return controls_.easyFilterBarShown(); }
    const BarItem& versionLabel() const { return controls_.versionLabel(); }

private:
    void onTreeFilled();
    void onListFillStarting();
    void onListFilled();
    // Every message of the list view, after the list handled it.
    void onListMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onViewChanging(ViewMode mode);
    // The easy filter counts the folder's items again.
    void countItems();
    bool acceptsItem(std::size_t item) const;
    // The held items shown again through the filters.
    void refilter();
    void drawLoadingHint(HDC dc) const;
    void followFolderChange();
    void onStateTick();
    void onListMouseUp();
    // A search's finds open in their folder too.
    void addSearchCommands(ShellMenu& menu);

    std::wstring name_;
    PaneHost& host_;
    PaneControls controls_;
    PaneState state_;
    // The parts go before the controls they use.
    FolderTree tree_;
    PanelSwitches panels_;
    Navigation navigation_;
    PathBar pathBar_;
    ColumnHeader header_;
    Thumbnails thumbnails_;
    ListViews views_;
    FileOperations fileOperations_;
    StatusPanel statusPanel_;
    EasyFilter easyFilter_;
    QuickFilter quickFilter_;
    SearchBox searchBox_;
    HoverPreview hoverPreview_;
    VisitLog visitLog_;
    ItemLook itemLook_;
    Timer stateTimer_;
    Timer readyTimer_;
    bool awake_ = true;
};
