#pragma once
#include <string>

#include "platform/controls/SkinColours.h"

class FolderPane;
class FolderTarget;
class PreviewWindow;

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

protected:
    ~PaneHost() = default;
};
