#pragma once
#include <functional>
#include <string>
#include <vector>

#include "pane/PaneState.h"
#include "platform/controls/PopupMenu.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellMenu.h"
#include "platform/win/Win.h"

class PaneHost;
class ToolBar;
struct SkinColours;

// What a right click on a list's empty space offers above the folder's entries, as Windows'
// background menu does: the views and sorts, the current one checked, and refresh; paste, too,
// while the clipboard holds files and the folder is a directory.
struct EmptySpaceCommands {
    std::vector<ShellMenu::OwnCommand> views, sorts;
    std::function<void()> refresh, paste;
};
// The menu of a right click on a list's empty space: our commands above the folder's own entries
// while nothing is selected, the folder background's otherwise; without "delete", since only
// what was selected is ever deleted, and the folder itself never was.
ShellMenu emptySpaceMenuOf(ShellList& list, EmptySpaceCommands commands);
// The clipboard offers files and the list's folder is a directory.
bool canPasteInto(const ShellList& list);

// Why a list did not take a new name, as the user is told.
std::wstring renameRefusalText(const ShellList::RenameRefusal& refusal);

// What the pane does with the items the user selected and with its folder: delete, copy, cut,
// paste, properties, a new folder or text file, the tools started at the folder, the network
// drive dialogs and the quick launch pad. The shell does the work and shows its own progress,
// questions and errors; nothing here reports an outcome. The list's keys and menus, the tool
// bars and the status panel's links all come here, so they never disagree.
class FileOperations {
public:
    // Its buttons go on the tools and views bars; the selection it acts on is the state's,
    // looked at afresh by lookAtSelection before it acts.
    FileOperations(ShellList& list, ToolBar& toolsBar, ToolBar& viewsBar, const PaneState& state,
                   std::function<void()> lookAtSelection, PaneHost& host);
    FileOperations(const FileOperations&) = delete;
    FileOperations& operator=(const FileOperations&) = delete;

    // The paths of the items the list shows selected now that still name a file or folder, the
    // last selected first.
    std::vector<std::wstring> selectedPaths() const;
    // The clipboard offers files and the folder is a directory.
    bool canPaste() const;

    void deleteToRecycleBin();
    // For good: the shell asks first unless the user's switch says not to.
    void deletePermanently();
    void copy();
    void cut();
    void paste();
    void showProperties();
    void newFolder();
    // An empty text file under a name not taken yet; nothing when every name is taken.
    void newTextFile();
    void openCommandPrompt();
    void openExplorer();
    // The one selected file, or Notepad empty.
    void openNotepad();
    // The one selected item, or else the folder.
    void saveToQuickLaunch();

    // After every fill: the new-folder button stands where a folder can be made.
    void followFolder();
    // On the pane's state tick.
    void refreshTools();
    // The list's verbs on its selection, from its keys and menus; true when done here.
    bool doVerb(const std::wstring& verb);
    // The menu of a right click on the list's empty space, with the pane's views, sorts and
    // refresh; paste and new are ours.
    ShellMenu emptySpaceMenu(EmptySpaceCommands commands);
    // F4, F6, F7, F8, F11, F12 and Ctrl+Shift+N anywhere in the pane, Alt+Enter in the list;
    // true when the key was one of them.
    bool handleKey(const MSG& msg, bool inList);

    void applySkinColours(const SkinColours& colours);
    const PopupMenu& toolsMenu() const { return toolsMenu_; }

private:
    std::wstring folderPath() const;  // "" for a folder without a file-system path

    ShellList& list_;
    ToolBar& toolsBar_;
    ToolBar& viewsBar_;
    const PaneState& state_;
    std::function<void()> lookAtSelection_;
    PaneHost& host_;
    PopupMenu toolsMenu_, newMenu_;
    int saveToQuickLaunchButton_ = -1;
    int newFolderButton_ = -1;
};
