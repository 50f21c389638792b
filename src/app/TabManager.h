#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/MessageDialog.h"
#include "pane/FolderPane.h"
#include "pane/PaneHost.h"
#include "platform/controls/PageControl.h"
#include "platform/controls/SkinEngine.h"
#include "platform/win/Timer.h"

// A sheet's state, kept in its tag.
enum class SheetState : int { InUse = 88, Spare = 99 };

// The tab manager: one sheet of the main window's tab strip per folder, each with one folder
// pane. About a second after every opening a hidden spare sheet with its pane is made, so the
// next opening only has to reveal it. Tabs opened together (the start's) get their sheets and
// captions at once but only the active one its pane; the others are made when first shown or,
// one at a time, while the user gives no input.
class TabManager final : public PaneHost {
public:
    // Every tab's caption until its pane shows a folder.
    static constexpr const wchar_t* loadingCaption = L"Loading...";

    struct Tab {
        HWND sheet;
        std::unique_ptr<FolderPane> pane;  // none until made
        std::optional<FolderTarget> target;  // where a tab without its pane opens
    };

    // The strip, the skin and the preview belong to the main window and outlive the tab manager.
    TabManager(PageControl& strip, const SkinEngine& skin, std::wstring desktopPath, PreviewWindow& preview);
    ~TabManager();
    TabManager(const TabManager&) = delete;
    TabManager& operator=(const TabManager&) = delete;

    // Opens a tab at the target and makes it the active one.
    void openTab(const FolderTarget& target) override;
    // A new tab as the user asks for one (F9, Ctrl+T, a double click on free strip space):
    // blank, or at the active pane's folder when the user's switch says so.
    void openNewTab();
    // Opens a tab at each target, in order; the last one is the active one.
    void openTabs(std::vector<FolderTarget> targets);
    // The next visible tab after the active one (step 1) or before it (-1), round the strip.
    void cycleActiveTab(int step);
    void closeTabOnSheet(int sheet);
    void setCaption(const FolderPane& pane, const std::wstring& caption) override;
    void folderShown(const FolderPane& pane) override {
        if (&pane == activePane() && activeFolderChanged) activeFolderChanged();
    }
    const SkinColours& skinColours() const override { return skin_.colours(); }
    const std::wstring& desktopPath() const override { return desktopPath_; }
    void showMessage(const std::wstring& text) override { showInformation(text); }
    PreviewWindow& previewWindow() override { return preview_; }
    void addQuickLaunchShortcut(const std::wstring& path) override {
        if (quickLaunchShortcutAdder) quickLaunchShortcutAdder(path);
    }
    // The last closedTabsKept closed tabs, the oldest dropping off; not the spare, which the
    // user never closes. One that is not there reopens nothing.
    static constexpr std::size_t closedTabsKept = 20;
    std::span<const ClosedTab> closedTabs() const override { return closedTabs_; }
    void reopenClosedTab(std::size_t index) override;
    // The quick launch pad's, given once the pad is made.
    std::function<void(const std::wstring& path)> quickLaunchShortcutAdder;
    // Told when a tab becomes the active one, and when the active tab's pane shows another folder.
    std::function<void()> activeTabChanged;
    std::function<void()> activeFolderChanged;

    // The strip's close button; the last folder tab stays. True when it closed.
    bool closeActiveTab();
    // The pane on the strip's active sheet, or none.
    FolderPane* activePane() const;
    // The pane on the strip's sheet with that index, or none (also while it is not made yet).
    FolderPane* paneOnSheet(int sheet) const;
    // In creation order, spares included; a pane not made yet is none.
    std::span<const Tab> panes() const { return tabs_; }
    // The folder each folder tab remembers, in strip order.
    std::vector<std::wstring> tabFolders() const;
    // Some tab of the window was opened at or closed at a folder the tab history keeps: tabs
    // that name none now are the user's doing, not a blank start.
    bool hadFolderTabs() const { return hadFolderTabs_; }
    void fitPanes();
    void applySkinColours(const SkinColours& colours);

private:
    // A visible in-use sheet whose pane is made later.
    void createDeferredSheet(FolderTarget target);
    FolderPane& createSheet(SheetState state, const FolderTarget& target);
    // Index into tabs_ of the strip's sheet with that index, or -1.
    int tabOnSheet(int sheet) const;
    FolderPane& buildPane(Tab& tab, const FolderTarget& target);
    void buildDeferredPane(Tab& tab);
    void buildPaneWhenIdle();
    bool revealSpare(const FolderTarget& target);
    // One second after an opening; a start while it runs keeps its count, so a burst of
    // openings yields one spare.
    void scheduleSpare();
    void createSpare();
    // The sheet and its pane go, and the tab to the closed ones.
    void closeTab(int sheet);
    void noteFolder(const std::wstring& path);
    void onTabStripDoubleClick();
    void onSheetChanging(int sheet);
    int sheetsInUse() const;
    std::wstring newSheetId();

    PageControl& strip_;
    const SkinEngine& skin_;
    std::wstring desktopPath_;
    PreviewWindow& preview_;
    std::vector<Tab> tabs_;
    std::vector<ClosedTab> closedTabs_;  // the most recent first
    bool hadFolderTabs_ = false;
    std::mt19937 random_{std::random_device{}()};
    Timer spareTimer_;
    Timer idleBuildTimer_;
};
