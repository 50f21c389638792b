#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TfrmMain.h"
#include "core/PaneHistory.h"
#include "platform/IdList.h"
#include "platform/ShellList.h"
#include "platform/ShellTree.h"

// A folder pane, the content of one tab: the folder tree on the left, the file list on the
// right, the path bar and tool bars above, the easy filter bar above the list and the
// status panel below it. It opens the folder it is handed on its next timer tick, keeps a
// back/forward history of ten folders and names its tab after its folder.
// The pane options as stored: the easy filter bar and the status panel shown.
struct PaneOptions {
    bool easyFilter = true;
    bool statusPanel = true;
    static PaneOptions stored();
};

class TFrameFileList {
public:
    static constexpr int segmentCount = 20;
    static constexpr int historyMaxIndex = PaneHistory::slotCount - 1;

    TFrameFileList(HWND sheet, std::wstring name);
    ~TFrameFileList();
    TFrameFileList(const TFrameFileList&) = delete;
    TFrameFileList& operator=(const TFrameFileList&) = delete;

    HWND handle() const { return hwnd_; }
    const std::wstring& name() const { return name_; }

    void openPath(const std::wstring& path);
    void openIdList(PCIDLIST_ABSOLUTE idList);  // none is ignored
    void fitToTabSheet();
    void applyPaneSkinColors();
    void applyPaneOptions() { applyPaneOptions(PaneOptions::stored()); }
    void applyPaneOptions(const PaneOptions& options);  // read once for many panes
    void clearSelectedItems() { selectedItems.clear(); }
    // The tab's caption for the folder shown.
    void nameTab();
    void refreshPathBar();
    void recordHistory(const std::wstring& path);
    void historyItemClick(int slot);
    void pathSegmentClick(const std::wstring& path);
    // Keys of the pane's bars (Ctrl+B, Ctrl+N, Alt+0..9, F9, F10), those of Windows Explorer
    // (Alt+Left/Right/Up, Alt+D, Ctrl+L) and the mouse's back and forward buttons; true when
    // one was used.
    bool handleInput(const MSG& msg);

    void shellTreeFillComplete();
    void shellTreeChanging(HTREEITEM node, bool& allow);
    void ShellListViewFolderChanged();
    void btnPrvClick();
    void btnNextClick();
    void btnPathRootClick();
    void btnEditPathClick();
    void edtFullPathChange();
    void edtFullPathExit();
    void tmEditPathExitTimer();
    void btnNewTabClick();
    void btnNewTabFromHereClick();
    void btnNewWindowClick();
    void btnOpPanelShowHideClick();
    void imgEasyFilter_showClick();
    void imgEasyFilter_hideClick();
    void spMainChange();
    // The timer tick that hands the pane its start folder.
    void tmCheckClipboardTimer();

    // Shared with the other parts of the pane.
    std::wstring pendingPath;
    IdList pendingIdList;
    std::vector<int> selectedItems;
    bool listFilled = false;
    bool filterActive = false;
    std::wstring quickFilterText;
    HTREEITEM desktopNode = nullptr, myComputerNode = nullptr, pathRootNode = nullptr;
    bool treeReady = false;
    std::vector<std::wstring> pathParts;
    std::array<std::wstring, segmentCount> pathSegmentLinks;  // cumulative path of each shown segment
    bool subFolderIconSet = false;
    PaneHistory history;

    // Controls.
    std::unique_ptr<Panel> pnlTop, pnlListArea, pnlBottomArea, pnlEasyFilter, pnlBottom_A, pnlBottomeA0;
    std::unique_ptr<ToolBar> barDropLink, bmFileListBar1, bmFileListBar2, bmFileListBar3, dxBarManager1Bar1,
        bmFileListBar4;
    std::unique_ptr<Splitter> spMain;
    std::unique_ptr<PageControl> tabListPages;
    int tabList = -1, tabMyComputer = -1, tabSearch = -1, tabHome = -1;
    std::unique_ptr<ShellList> ShellListView;
    std::unique_ptr<ShellTree> shellTree;
    HWND edtFullPath = nullptr, edtSearchInput = nullptr;
    PopupMenu mnuHistory, mnuNewTabHere;
    std::array<PopupMenu, segmentCount> segmentMenus;
    BarButton btnPrv, btnNext, btnPathRoot, btnEditPath, btnNewTab, btnNewTabFromHere, btnNewWindow,
        btnOpPanelShowHide, imgEasyFilter_show, imgEasyFilter_hide;
    std::unique_ptr<ToolBar> barEasyFilter;  // fills pnlEasyFilter
    std::array<BarButton, segmentCount> segmentButtons;
    std::array<BarButton, PaneHistory::slotCount> historyButtons;

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK pathEditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void createControls();
    void createPathSegments();
    void fillSegmentMenu(int segment);
    void fitPathSegments();
    void setStatusPanelVisible(bool visible);
    void setEasyFilterVisible(bool visible);
    void setTabCaption(const std::wstring& caption);
    void layout();
    bool editingPath() const { return IsWindowVisible(edtFullPath) != FALSE; }

    HWND hwnd_ = nullptr;
    std::wstring name_;
    // As last applied; every tab opening applies the options to many panes again.
    std::optional<bool> easyFilterShown_, statusPanelShown_;
};
