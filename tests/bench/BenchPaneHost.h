/*
 * Lets a FolderPane run without a main window: tab, caption and shortcut requests do nothing,
 * while colours, desktop path and preview window are handed out as references to the host's own
 * members, so the host must outlive the pane.
 */
#pragma once
#include <cstdio>
#include <string>

#include "imaging/PreviewWindow.h"
#include "pane/PaneHost.h"

// The host of the panes the benchmarks open: no tabs, messages printed.
class BenchPaneHost final : public PaneHost {
public:
    void openTab(const FolderTarget&) override {}
    void setCaption(const FolderPane&, const std::wstring&) override {}
    void folderShown(const FolderPane&) override {}
    const SkinColours& skinColours() const override { return colours_; }
    const std::wstring& desktopPath() const override { return desktop_; }
    void showMessage(const std::wstring& text) override { std::printf("message: %ls\n", text.c_str()); }
    // The hover benchmark polls this same window to time the caption and picture.
    PreviewWindow& previewWindow() override { return preview_; }
    void addQuickLaunchShortcut(const std::wstring&) override {}
    // Always empty, so reopenClosedTab has no valid index to receive.
    std::span<const ClosedTab> closedTabs() const override { return {}; }
    void reopenClosedTab(std::size_t) override {}

private:
    SkinColours colours_ = SkinColours::plain();
    std::wstring desktop_ = L"C:\\users\\Public\\Desktop\\";
    PreviewWindow preview_;
};
