/*
 * Carries out the pane's file commands on the list's selection or folder, and puts the buttons and
 * menus that start them on two tool bars. Buttons, verbs and keys end in the same methods.
 * Deleting, copying, cutting and showing properties take their paths from selectedPaths, which has
 * state_.selection brought up to date before reading it; commands on the folder ask folderPath,
 * where an empty string means there is no directory. The constructor keeps the indices of two
 * buttons, by which followFolder and refreshTools later find them again. Two of the free functions
 * need a list but no pane.
 */
#include "pane/FileOperations.h"

#include "core/Format.h"
#include "core/Paths.h"
#include "files/FileUtil.h"
#include "imaging/Imaging.h"
#include "imaging/SmallIcons.h"
#include "pane/PaneHost.h"
#include "platform/shell/ClipboardFiles.h"
#include "platform/win/Handles.h"
#include "platform/shell/ShellFileOps.h"
#include "platform/shell/ShellList.h"
#include "platform/controls/ToolBar.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/TextTable.h"

FileOperations::FileOperations(ShellList& list, ToolBar& toolsBar, ToolBar& viewsBar, const PaneState& state,
                               std::function<void()> lookAtSelection, PaneHost& host)
    : list_(list),
      toolsBar_(toolsBar),
      viewsBar_(viewsBar),
      state_(state),
      lookAtSelection_(std::move(lookAtSelection)),
      host_(host) {
    const TextTable& t = texts();
    toolsMenu_.addButton(t.txtCommandHere(), [this] { openCommandPrompt(); });
    toolsMenu_.addButton(t.txtProperty(), [this] { showProperties(); });
    toolsMenu_.addSeparator();
    toolsMenu_.addButton(t.txtMapNetworkDrive(), [] { fileutil::showMapNetworkDriveDialog(); });
    toolsMenu_.addButton(t.txtDisconnectNetworkDrive(), [] { fileutil::showDisconnectNetworkDriveDialog(); });
    newMenu_.addButton(t.txtNewTextFile(), [this] { newTextFile(); });
    for (PopupMenu* menu : {&toolsMenu_, &newMenu_}) {
        menu->setFont(t.uiFont());
        menu->setImageList(smallIcons().list());
    }

    toolsBar_.addDropDown(t.txtTools(), toolsMenu_);
    toolsBar_.addButton(t.txtExplorer(), [this] { openExplorer(); });
    toolsBar_.addButton(t.txtNotepad(), [this] { openNotepad(); });
    saveToQuickLaunchButton_ = toolsBar_.addButton(t.txtSaveFolderAsShortcut(), [this] { saveToQuickLaunch(); });
    toolsBar_.item(saveToQuickLaunchButton_).enabled = false;  // until there is a folder
    newFolderButton_ = viewsBar_.addDropDown(t.txtNewFolder(), newMenu_);
    viewsBar_.item(newFolderButton_).onClick = [this] { newFolder(); };
}

void FileOperations::applySkinColours(const SkinColours& colours) {
    toolsMenu_.setColours(colours);
    newMenu_.setColours(colours);
}

std::wstring FileOperations::folderPath() const {
    return list_.folder().isFileSystemFolder() ? list_.path() : std::wstring();
}

std::vector<std::wstring> FileOperations::selectedPaths() const {
    std::vector<std::wstring> paths;
    // The callback may rewrite the vector walked below, so it runs first; without it, items
    // selected since the last tick could be missed.
    lookAtSelection_();
    const std::vector<SelectedItem>& selection = state_.selection;
    // Walks backwards, so the last entry comes first: of a, b and c with b gone from the disk, the
    // result is c, a. Items without a file or folder behind their path drop out here.
    for (auto item = selection.rbegin(); item != selection.rend(); ++item)
        if (fileutil::directoryExists(item->path) || fileutil::fileExists(item->path)) paths.push_back(item->path);
    return paths;
}

bool canPasteInto(const ShellList& list) {
    // A search's finds have no one folder to paste into.
    return !list.isSearch() && list.folder().isFileSystemFolder() && clipboardHasFiles() && fileutil::directoryExists(list.path());
}

bool FileOperations::canPaste() const { return canPasteInto(list_); }

void FileOperations::deleteToRecycleBin() {
    deleteFiles(list_.handle(), selectedPaths(), Deletion::ToRecycleBin);
    list_.forgetDeletedFinds();
}

void FileOperations::deletePermanently() {
    const bool ask = !switches().isOn(OptionSwitches::Switch::DeleteWithoutAsking);
    deleteFiles(list_.handle(), selectedPaths(), ask ? Deletion::Permanent : Deletion::PermanentUnasked);
    list_.forgetDeletedFinds();
}

void FileOperations::copy() { putFilesOnClipboard(list_.handle(), selectedPaths(), false); }
void FileOperations::cut() { putFilesOnClipboard(list_.handle(), selectedPaths(), true); }

void FileOperations::paste() {
    // Asked again here, since the verb can arrive without the menu having offered it, or after the
    // clipboard changed.
    if (canPaste()) pasteFiles(list_.handle(), folderPath());
}

void FileOperations::showProperties() {
    const std::vector<std::wstring> paths = selectedPaths();
    if (paths.empty()) return;
    if (ShellMenu menu = ShellMenu::forPaths(paths, list_.handle(), nullptr)) menu.invoke(L"properties");
}

void FileOperations::newFolder() { list_.createNewFolder(texts().txtNewFolder()); }

void FileOperations::newTextFile() {
    const std::wstring folder = folderPath();
    if (folder.empty()) return;
    // CREATE_NEW: a name taken meanwhile, or the last one tried when all were, is left alone.
    const FileHandle file(CreateFileW(extendedLengthPath(fileutil::unusedTextFileName(folder)).c_str(), GENERIC_WRITE,
                                      0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void FileOperations::openCommandPrompt() { fileutil::openCommandPromptAt(folderPath()); }
void FileOperations::openExplorer() { fileutil::openExplorerAt(folderPath()); }

void FileOperations::openNotepad() {
    const int row = list_.selectedIndex();
    // The count is tested first: with nothing selected row can be negative and must not reach the
    // two calls after it.
    const bool oneFile = list_.selectedCount() == 1 && list_.isFileSystem(row) && !list_.isFolder(row);
    fileutil::openInNotepad(oneFile ? list_.itemPath(row) : std::wstring());
}

void FileOperations::saveToQuickLaunch() {
    const std::wstring folder = folderPath();
    if (folder.empty()) return;
    // One selected item without a path, such as a virtual one, gives an empty string and the
    // folder takes its place, as it does when two are selected.
    const std::wstring item = list_.selectedCount() == 1 ? list_.itemPath(list_.selectedIndex()) : std::wstring();
    host_.addQuickLaunchShortcut(item.empty() ? folder : item);
}

void FileOperations::followFolder() {
    viewsBar_.item(newFolderButton_).visible = !folderPath().empty();
    viewsBar_.refresh();
}

void FileOperations::refreshTools() {
    const bool enabled = !folderPath().empty();
    // Runs on a timer, so the bar is redrawn only when the answer has changed.
    if (toolsBar_.item(saveToQuickLaunchButton_).enabled == enabled) return;
    toolsBar_.item(saveToQuickLaunchButton_).enabled = enabled;
    toolsBar_.refresh();
}

// True says the verb belongs here, not that anything happened: paste with an empty clipboard still
// answers true. GetKeyState is negative while a key is down, so Shift held at this moment turns
// delete into deletion for good.
bool FileOperations::doVerb(const std::wstring& verb) {
    if (verb == L"delete") GetKeyState(VK_SHIFT) < 0 ? deletePermanently() : deleteToRecycleBin();
    else if (verb == L"copy") copy();
    else if (verb == L"cut") cut();
    else if (verb == L"paste") paste();
    else return false;
    return true;
}

// commands.paste must be set by the caller, since it goes into the menu whenever canPasteInto
// holds; the other members are added in any case.
ShellMenu emptySpaceMenuOf(ShellList& list, EmptySpaceCommands commands) {
    ShellMenu menu = list.selectedCount() == 0 ? list.folderMenu() : list.backgroundMenu();
    if (!menu) menu = list.backgroundMenu();  // the Desktop is no item of a parent
    menu.removeVerb(L"delete");
    menu.removeVerb(L"paste");  // ours, offered only when there is something to paste
    const TextTable& t = texts();
    menu.addOwnSubMenu(t.txtView(), std::move(commands.views));
    menu.addOwnSubMenu(t.txtSortBy(), std::move(commands.sorts));
    menu.addOwnCommand({L"refresh", t.txtRefresh(), std::move(commands.refresh)});
    if (canPasteInto(list)) {
        menu.addOwnSeparator();
        menu.addOwnCommand({L"paste", t.txtPaste(), std::move(commands.paste)});
    }
    return menu;
}

std::wstring renameRefusalText(const ShellList::RenameRefusal& refusal) {
    using Reason = ShellList::RenameRefusal::Reason;
    const TextTable& t = texts();
    // There is no default: SystemRefused leaves the switch for the general text below, which names
    // the item and gives the system's own words.
    switch (refusal.reason) {
    case Reason::NoName: return t.txtRenameNoName();
    case Reason::BadCharacters: return t.txtRenameBadCharacters();
    case Reason::NameTaken: return fillFormat(t.txtRenameNameTakenFmt(), {refusal.typed});
    case Reason::SystemRefused: break;
    }
    return fillFormat(t.txtRenameFailedFmt(), {refusal.name, refusal.systemText});
}

ShellMenu FileOperations::emptySpaceMenu(EmptySpaceCommands commands) {
    // Set before the struct is moved away; FolderPane leaves this member empty.
    commands.paste = [this] { paste(); };
    ShellMenu menu = emptySpaceMenuOf(list_, std::move(commands));
    if (!folderPath().empty()) {
        menu.addOwnSeparator();
        menu.addOwnSubMenu(texts().txtNew(), {{L"NewFolder", texts().txtNewFolder(), [this] { newFolder(); }},
                                              {L"NewTextFile", texts().txtNewTextFile(), [this] { newTextFile(); }}});
    }
    return menu;
}

// Answers true even when the command found nothing to do, so the key goes no further. The function
// keys are taken whatever Ctrl and Shift are, as their state is tested for N alone.
bool FileOperations::handleKey(const MSG& msg, bool inList) {
    const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (msg.message == WM_SYSKEYDOWN) {
        // Bit 29 of a key message is set while Alt is down; a system key can arrive without it, as
        // F10 does.
        const bool alt = (msg.lParam & (1 << 29)) != 0;
        if (!(inList && alt && msg.wParam == VK_RETURN)) return false;
        showProperties();
        return true;
    }
    if (msg.message != WM_KEYDOWN) return false;
    switch (msg.wParam) {
    case VK_F4: showProperties(); return true;
    case VK_F6: openExplorer(); return true;
    case VK_F7: openNotepad(); return true;
    case VK_F8: saveToQuickLaunch(); return true;
    case VK_F11: newTextFile(); return true;
    case VK_F12: newFolder(); return true;
    case 'N':  // as in Windows Explorer
        // Ctrl+N without Shift is passed on: in FolderPane it goes forward.
        if (!control || !shift) return false;
        newFolder();
        return true;
    }
    return false;
}
