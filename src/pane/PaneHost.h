#pragma once
#include <cstddef>
#include <span>
#include <string>

#include "pane/FolderTarget.h"
#include "platform/controls/SkinColours.h"

class FolderPane;
class PreviewWindow;

// A tab the user closed: where it was, and its caption then.
struct ClosedTab {
    std::wstring caption;
    FolderTarget place;
};

// What a folder pane needs from whoever holds it, and all it knows of the world above it.
// The tab manager implements it; tests use a fake.
class PaneHost {
public:
    virtual void openTab(const FolderTarget& target) = 0;
    // The caption of the pane's tab. A pane names its tab while it is being made too.
    virtual void setCaption(const FolderPane& pane, const std::wstring& caption) = 0;
    // The pane shows another folder, its visit counted.
    virtual void folderShown(const FolderPane& pane) = 0;
    virtual const SkinColours& skinColours() const = 0;
    // With a trailing backslash.
    virtual const std::wstring& desktopPath() const = 0;
    // A message the user must read before going on, in the program's own message box.
    virtual void showMessage(const std::wstring& text) = 0;
    // The one hover preview of the program, which the main window makes.
    virtual PreviewWindow& previewWindow() = 0;
    // A shortcut to the file or folder in the quick launch pad's shown group.
    virtual void addQuickLaunchShortcut(const std::wstring& path) = 0;
    // The tabs the user closed in this run, the most recent first.
    virtual std::span<const ClosedTab> closedTabs() const = 0;
    // The closed tab at that place in closedTabs() opens again and leaves the list.
    virtual void reopenClosedTab(std::size_t index) = 0;

protected:
    ~PaneHost() = default;
};
