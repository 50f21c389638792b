#pragma once
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/MessageDialog.h"
#include "pane/FolderPane.h"
#include "pane/PaneHost.h"
#include "platform/PageControl.h"
#include "platform/SkinEngine.h"
#include "platform/Timer.h"

// A sheet's state, kept in its tag.
enum class SheetState : int { InUse = 88, Spare = 99 };

// The tab manager: one sheet of the main window's tab strip per folder, each with one folder
// pane. About a second after every opening a hidden spare sheet with its pane is made, so the
// next opening only has to reveal it.
class TabManager final : public PaneHost {
public:
    // Every tab's caption until its pane shows a folder.
    static constexpr const wchar_t* loadingCaption = L"Loading...";

    struct Tab {
        HWND sheet;
        std::unique_ptr<FolderPane> pane;
    };

    // The strip and the skin belong to the main window and outlive the tab manager.
    TabManager(PageControl& strip, const SkinEngine& skin, std::wstring desktopPath);
    ~TabManager();
    TabManager(const TabManager&) = delete;
    TabManager& operator=(const TabManager&) = delete;

    // Opens a tab at the target and makes it the active one.
    void openTab(const FolderTarget& target) override;
    void setCaption(const FolderPane& pane, const std::wstring& caption) override;
    const SkinColours& skinColours() const override { return skin_.colours(); }
    const std::wstring& desktopPath() const override { return desktopPath_; }
    void showMessage(const std::wstring& text) override { showInformation(text); }

    // The strip's close button; the last folder tab stays. True when it closed.
    bool closeActiveTab();
    // The pane on the strip's active sheet, or none.
    FolderPane* activePane() const;
    // The pane on the strip's sheet with that index, or none.
    FolderPane* paneOnSheet(int sheet) const;
    // In creation order, spares included.
    std::span<const Tab> panes() const { return tabs_; }
    // The folder each folder tab remembers, in strip order.
    std::vector<std::wstring> tabFolders() const;
    void fitPanes();
    void applySkinColours(const SkinColours& colours);
    bool spareScheduled() const { return spareTimer_.running(); }

private:
    FolderPane& createSheet(SheetState state, const FolderTarget& target);
    bool revealSpare(const FolderTarget& target);
    // One second after an opening; a start while it runs keeps its count, so a burst of
    // openings yields one spare.
    void scheduleSpare();
    void createSpare();
    // The sheet and its pane go.
    void closeTab(int sheet);
    void onTabStripDoubleClick();
    void markActiveTab(int sheet);
    int sheetsInUse() const;
    std::wstring newSheetId();

    PageControl& strip_;
    const SkinEngine& skin_;
    std::wstring desktopPath_;
    std::vector<Tab> tabs_;
    std::mt19937 random_{std::random_device{}()};
    Timer spareTimer_;
};
