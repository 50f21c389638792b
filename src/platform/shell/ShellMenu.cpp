/*
 * Builds a shell context menu, mixes the program's own entries into it, shows it and runs the
 * choice. The factories obtain an IContextMenu and the constructor fills the popup from it; if
 * either step fails, menu_ is empty and the calls that add, list, show or invoke do nothing. Own
 * entries have to be added before show() or invoke(). Both lead shell commands through run(),
 * which offers the verb to the handler ownVerb_ before the shell gets it.
 */
#include "platform/shell/ShellMenu.h"

#include <functional>

#include <commctrl.h>
#include <shellapi.h>

#include "platform/shell/ClipboardFiles.h"
#include "platform/shell/IdList.h"
#include "platform/shell/ShellFileOps.h"
#include "platform/win/WindowSubclass.h"

namespace {
// Id 0 stays free because TrackPopupMenuEx returns 0 when nothing is chosen. The shell counts its
// commands from 0, so menu id 5 is its command 4.
constexpr UINT firstCommand = 1;
constexpr UINT lastCommand = 0x7FFF;
constexpr UINT ownFirstCommand = lastCommand + 1;

bool isSeparator(HMENU menu, int position) {
    MENUITEMINFOW info{sizeof info, MIIM_FTYPE};
    return GetMenuItemInfoW(menu, UINT(position), TRUE, &info) && (info.fType & MFT_SEPARATOR);
}

// Sub-menus such as "Send to" and "New" are filled and drawn by the menu object, from the
// messages that reach the menu's owner while it is up.
LRESULT forwardMenuMessage(IContextMenu* menu, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITMENUPOPUP:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_MENUCHAR: {
        LRESULT result = 0;
        ComPtr<IContextMenu3> menu3;
        ComPtr<IContextMenu2> menu2;
        // HandleMenuMsg2 supplies the message's own result, which WM_MENUCHAR needs, so
        // IContextMenu3 is tried first. HandleMenuMsg supplies none, hence the fixed 0 or TRUE
        // below. A message the menu object refuses goes on to the window's other handlers.
        if (SUCCEEDED(menu->QueryInterface(IID_IContextMenu3, menu3.putVoid()))) {
            if (SUCCEEDED(menu3->HandleMenuMsg2(message, wParam, lParam, &result))) return result;
        } else if (SUCCEEDED(menu->QueryInterface(IID_IContextMenu2, menu2.putVoid()))) {
            if (SUCCEEDED(menu2->HandleMenuMsg(message, wParam, lParam))) return message == WM_INITMENUPOPUP ? 0 : TRUE;
        }
        break;
    }
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
}  // namespace

ShellMenu::ShellMenu(ComPtr<IContextMenu> menu, HWND owner, VerbHandler ownVerb)
    : menu_(std::move(menu)), owner_(owner), ownVerb_(std::move(ownVerb)) {
    if (!menu_) return;
    popup_.reset(CreatePopupMenu());
    UINT flags = CMF_NORMAL | CMF_CANRENAME;
    if (GetKeyState(VK_SHIFT) < 0) flags |= CMF_EXTENDEDVERBS;
    if (FAILED(menu_->QueryContextMenu(popup_.get(), 0, firstCommand, lastCommand, flags))) menu_ = {};
}

ShellMenu ShellMenu::forItems(IShellFolder* folder, const std::vector<PCUITEMID_CHILD>& children, HWND owner,
                              VerbHandler ownVerb) {
    ComPtr<IContextMenu> menu;
    if (folder && !children.empty())
        folder->GetUIObjectOf(owner, UINT(children.size()), const_cast<PCUITEMID_CHILD_ARRAY>(children.data()),
                              IID_IContextMenu, nullptr, menu.putVoid());
    return ShellMenu(std::move(menu), owner, std::move(ownVerb));
}

ShellMenu ShellMenu::forBackground(IShellFolder* folder, HWND owner, VerbHandler ownVerb) {
    ComPtr<IContextMenu> menu;
    if (folder) folder->CreateViewObject(owner, IID_IContextMenu, menu.putVoid());
    return ShellMenu(std::move(menu), owner, std::move(ownVerb));
}

// The Desktop has no parent folder to ask for its menu, and a null list comes from a location held
// by its path alone; both give a menu that does nothing.
ShellMenu ShellMenu::forFolder(PCIDLIST_ABSOLUTE folder, HWND owner, VerbHandler ownVerb) {
    ComPtr<IShellFolder> parent;
    PCUITEMID_CHILD child = nullptr;
    if (!folder || ILIsEmpty(folder) ||
        FAILED(SHBindToParent(folder, IID_IShellFolder, parent.putVoid(), &child)))
        return ShellMenu({}, owner, std::move(ownVerb));
    return forItems(parent.get(), {child}, owner, std::move(ownVerb));
}

// Paths that do not parse are dropped. The menu is asked of the first item's parent for all of
// them, so the paths must lie in one folder.
ShellMenu ShellMenu::forPaths(const std::vector<std::wstring>& paths, HWND owner, VerbHandler ownVerb) {
    std::vector<IdList> items;
    for (const std::wstring& path : paths) {
        PIDLIST_ABSOLUTE item = nullptr;
        if (SUCCEEDED(SHParseDisplayName(path.c_str(), nullptr, &item, 0, nullptr))) items.emplace_back(item);
    }
    ComPtr<IShellFolder> parent;
    if (items.empty() || FAILED(SHBindToParent(items[0].get(), IID_IShellFolder, parent.putVoid(), nullptr)))
        return ShellMenu({}, owner, std::move(ownVerb));
    std::vector<PCUITEMID_CHILD> children;
    // These pointers lead into `items`, which has to outlive the forItems call.
    for (const IdList& item : items) children.push_back(ILFindLastID(item.get()));
    return forItems(parent.get(), children, owner, std::move(ownVerb));
}

ShellMenu ShellMenu::forFolderItem(const ShellLocation& folder, HWND owner, std::function<void()> open) {
    const std::wstring path = folder.isFileSystemFolder() ? folder.path() : std::wstring();
    // Returning true ends the command here; false passes it on to the shell. The captures are
    // copies, since the handler runs later, when this function's arguments may be gone.
    return forFolder(folder.idList().get(), owner, [path, owner, open](const std::wstring& verb) {
        if (verb == L"open" || verb == L"explore") {
            if (open) open();
        } else if (path.empty()) {
            return false;  // a virtual folder: the shell's own verbs
        } else if (verb == L"paste") {
            pasteFiles(owner, path);
        } else if (verb == L"copy" || verb == L"cut") {
            putFilesOnClipboard(owner, {path}, verb == L"cut");
        } else if (verb == L"delete") {
            deleteFiles(owner, {path}, GetKeyState(VK_SHIFT) < 0 ? Deletion::Permanent : Deletion::ToRecycleBin);
        } else {
            return false;
        }
        return true;
    });
}

// The id encodes the index: the first command gets 0x8000, the third 0x8002. Erasing or reordering
// ownCommands_ would make ids already in the menu run the wrong action.
UINT ShellMenu::keepOwn(OwnCommand command) {
    ownCommands_.push_back(std::move(command));
    return ownFirstCommand + UINT(ownCommands_.size() - 1);
}

// Own entries stay on top in the order added, with ownEntries_ as the next position. If the
// shell's menu holds just Open, adding A first puts a separator at 0 and then A before it; B goes
// in at 1, giving A, B, separator, Open.
void ShellMenu::insertOwn(UINT flags, UINT_PTR id, const wchar_t* caption) {
    HMENU popup = popup_.get();
    if (ownEntries_ == 0 && GetMenuItemCount(popup) > 0) InsertMenuW(popup, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    InsertMenuW(popup, ownEntries_++, MF_BYPOSITION | flags, id, caption);
}

void ShellMenu::addOwnCommand(OwnCommand command) {
    if (!menu_) return;
    const UINT flags = MF_STRING | (command.checked ? MF_CHECKED : 0);
    // Copied first, because keepOwn takes the command by move.
    const std::wstring caption = command.caption;
    insertOwn(flags, keepOwn(std::move(command)), caption.c_str());
}

void ShellMenu::addOwnSubMenu(const std::wstring& caption, std::vector<OwnCommand> commands) {
    if (!menu_ || commands.empty()) return;
    HMENU sub = CreatePopupMenu();  // the menu's own from here on
    for (OwnCommand& command : commands) {
        if (command.caption.empty()) {
            AppendMenuW(sub, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (command.checked ? MF_CHECKED : 0);
        const std::wstring text = command.caption;
        AppendMenuW(sub, flags, keepOwn(std::move(command)), text.c_str());
    }
    insertOwn(MF_POPUP | MF_STRING, UINT_PTR(sub), caption.c_str());
}

void ShellMenu::addOwnSeparator() {
    if (menu_) insertOwn(MF_SEPARATOR, 0, nullptr);
}

void ShellMenu::removeVerb(const std::wstring& verb) {
    if (!menu_) return;
    HMENU popup = popup_.get();
    // Runs backwards so that a deletion does not shift the entries still to be checked.
    for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
        const UINT command = GetMenuItemID(popup, i);
        if (command == UINT(-1) || verbOf(command) != verb) continue;
        // Afterwards position i holds the entry that followed. In Cut, separator, Delete,
        // separator, Properties, removing Delete at 2 leaves separators at 1 and 2, and the one at
        // 1 goes; so does one left at the end of the menu.
        DeleteMenu(popup, UINT(i), MF_BYPOSITION);
        // No separator left beside another one.
        if (i > 0 && isSeparator(popup, i - 1) && (i == GetMenuItemCount(popup) || isSeparator(popup, i)))
            DeleteMenu(popup, UINT(i - 1), MF_BYPOSITION);
    }
}

std::wstring ShellMenu::verbOf(UINT command) const {
    if (command >= ownFirstCommand) {
        const std::size_t own = command - ownFirstCommand;
        return own < ownCommands_.size() ? ownCommands_[own].verb : std::wstring();
    }
    wchar_t verb[256] = L"";
    // Ids below firstCommand, such as the 0 of a separator, would wrap round in the subtraction.
    // GCS_VERBW writes wide text through the LPSTR parameter, with the size counted in characters.
    if (command < firstCommand ||
        FAILED(menu_->GetCommandString(command - firstCommand, GCS_VERBW, nullptr, reinterpret_cast<LPSTR>(verb),
                                       256)))
        return {};
    return verb;
}

std::vector<std::wstring> ShellMenu::verbs() const {
    std::vector<std::wstring> found;
    if (!menu_) return found;
    for (const OwnCommand& own : ownCommands_) found.push_back(own.verb);
    const int count = GetMenuItemCount(popup_.get());
    for (int i = 0; i < count; ++i) {
        const UINT command = GetMenuItemID(popup_.get(), i);
        if (command == UINT(-1) || command >= ownFirstCommand) continue;  // a sub-menu, a separator or ours
        if (std::wstring verb = verbOf(command); !verb.empty()) found.push_back(std::move(verb));
    }
    return found;
}

void ShellMenu::show(POINT screen) {
    if (!menu_) return;
    UINT command = 0;
    {
        // The raw menu pointer stays valid because menu_ outlives the block. The block ends before
        // run(), so forwarding covers just the time the menu is up.
        const WindowSubclass forwarding(owner_, std::bind_front(forwardMenuMessage, menu_.get()));
        command = TrackPopupMenuEx(popup_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, owner_, nullptr);
    }
    if (command) run(command, screen);
}

bool ShellMenu::invoke(const std::wstring& verb) {
    if (!menu_) return false;
    for (const OwnCommand& own : ownCommands_)
        if (own.verb == verb) {
            own.action();
            return true;
        }
    const int count = GetMenuItemCount(popup_.get());
    for (int i = 0; i < count; ++i) {
        const UINT command = GetMenuItemID(popup_.get(), i);
        if (command != UINT(-1) && verbOf(command) == verb) {
            POINT at{};
            GetCursorPos(&at);
            // Going through run() gives ownVerb_ its chance here too, as with a click.
            run(command, at);
            return true;
        }
    }
    return false;
}

void ShellMenu::run(UINT command, POINT at) {
    if (command >= ownFirstCommand) {
        if (command - ownFirstCommand < ownCommands_.size()) ownCommands_[command - ownFirstCommand].action();
        return;
    }
    if (ownVerb_) {
        const std::wstring verb = verbOf(command);
        // A command without a verb cannot be offered to the handler and goes straight to the
        // shell.
        if (!verb.empty() && ownVerb_(verb)) return;
    }
    CMINVOKECOMMANDINFOEX info{};
    info.cbSize = sizeof info;
    info.fMask = CMIC_MASK_UNICODE | CMIC_MASK_PTINVOKE;
    if (GetKeyState(VK_CONTROL) < 0) info.fMask |= CMIC_MASK_CONTROL_DOWN;
    if (GetKeyState(VK_SHIFT) < 0) info.fMask |= CMIC_MASK_SHIFT_DOWN;
    info.hwnd = owner_;
    // A pointer value this small is read as a command offset, not as a verb string.
    // CMIC_MASK_UNICODE points handlers to lpVerbW, so both fields carry the offset.
    info.lpVerb = MAKEINTRESOURCEA(command - firstCommand);
    info.lpVerbW = MAKEINTRESOURCEW(command - firstCommand);
    info.nShow = SW_SHOWNORMAL;
    info.ptInvoke = at;
    menu_->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
}
