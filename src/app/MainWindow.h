#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/MainMenus.h"
#include "app/QuickLaunchPad.h"
#include "app/SideFileList.h"
#include "app/SkinPicker.h"
#include "app/TabHistoryStore.h"
#include "app/TabManager.h"
#include "app/UpdateCheck.h"
#include "app/VisitLogSheet.h"
#include "imaging/PreviewWindow.h"
#include "platform/controls/PageControl.h"
#include "platform/controls/Panel.h"
#include "platform/controls/SkinEngine.h"
#include "platform/controls/Splitter.h"
#include "platform/controls/ToolBar.h"

// The main window: the tab strip on the left, the side area (side list above, quick launch pad
// below) on the right, tool bars on top; the skin, the skin picker and the settings menus. It
// owns the tab manager.
class MainWindow {
public:
    struct SidePageIndex {
        int sideList = -1, webSearch = -1, visitLog = -1, webCounter = -1;
    };
    struct SideBottomPageIndex {
        int quickLaunch = -1, skinPicker = -1, iconPicker = -1;
    };

    // Creates the window hidden and runs its creation steps. arguments: the program's, without
    // its own name.
    explicit MainWindow(std::vector<std::wstring> arguments = {});
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND handle() const { return hwnd_; }
    // The first showing opens the tabs of the start.
    void show(int showCommand);
    // Keys and mouse buttons the active pane handles before the focused control; true when
    // the message was used.
    bool preTranslateMessage(const MSG& msg);
    void applySkin(const std::wstring& skinName);
    // What every close of the window (and the end of the user's session) does with the tab
    // history; the window then counts no more among those open on it.
    void saveTabHistory() const { tabHistory_.saveAtClose(hwnd_, *tabs_); }

    TabManager& tabs() { return *tabs_; }
    PageControl& tabStrip() { return *tabStrip_; }
    // The creation steps are done.
    bool created() const { return created_; }
    const std::wstring& desktopPath() const { return desktopPath_; }  // with a trailing backslash
    const SkinEngine& skin() const { return skin_; }
    Splitter& mainSplitter() { return *mainSplitter_; }
    Splitter& sideSplitter() { return *sideSplitter_; }
    const PageControl& sidePages() const { return *sidePages_; }
    const SidePageIndex& sidePageIndex() const { return sidePage_; }
    const PageControl& sideBottomPages() const { return *sideBottomPages_; }
    const SideBottomPageIndex& sideBottomPageIndex() const { return sideBottomPage_; }
    const MainMenus& menus() const { return *menus_; }
    const SkinPicker& skinPicker() const { return *skinPicker_; }
    SideFileList& sideList() { return *sideList_; }
    VisitLogSheet& visitLogSheet() { return *visitLogSheet_; }
    QuickLaunchPad& quickLaunchPad() { return *quickLaunch_; }
    const UpdateCheck& updateCheck() const { return updateCheck_; }
    PreviewWindow& preview() { return preview_; }

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void runCreationSteps();
    void applyCaptions();
    void applyLayoutDefaults();
    void restoreSplitters();
    void onFirstShow();
    // Ctrl+T, Ctrl+Shift+T, Ctrl+W, Ctrl+Tab and Ctrl+Shift+Tab; true when the key was one of them.
    bool handleTabKey(WPARAM key);
    void layout();
    void applyColoursToControls();
    void openInActivePane(const FolderTarget& target);
    void clearVisitLog();
    void repaintVisitColours();
    // While its sheet is the one shown.
    void refreshVisitLogSheet();
    void storeMainSplitter();
    void storeSideSplitter();

    HWND hwnd_ = nullptr;
    bool shown_ = false;
    bool created_ = false;
    std::vector<std::wstring> arguments_;
    std::wstring desktopPath_;
    TabHistoryStore tabHistory_;
    SkinEngine skin_;
    UpdateCheck updateCheck_;
    // Hidden until the pointer rests on an item's name; the panes reach it through their host.
    PreviewWindow preview_;

    std::unique_ptr<ToolBar> mainBar_;
    std::unique_ptr<Splitter> mainSplitter_, sideSplitter_;
    std::unique_ptr<PageControl> tabStrip_, sidePages_, sideBottomPages_;
    std::unique_ptr<Panel> sideBottomPanel_;
    SidePageIndex sidePage_;
    SideBottomPageIndex sideBottomPage_;
    std::unique_ptr<SkinPicker> skinPicker_;
    std::unique_ptr<QuickLaunchPad> quickLaunch_;
    std::unique_ptr<MainMenus> menus_;
    std::unique_ptr<SideFileList> sideList_;
    std::unique_ptr<VisitLogSheet> visitLogSheet_;
    // Made right after the strip it manages; goes first, with every pane.
    std::unique_ptr<TabManager> tabs_;
};
