/*
 * Builds the shell's context menu for chosen items, a folder's background or a folder itself, and
 * runs the command picked from it. The factories obtain an IContextMenu and pass it to the
 * constructor, which lets it fill popup_; show and invoke find a command in that popup and hand it
 * to run. There the caller's handler sees the verb first, and the shell runs the command if the
 * handler declines it. When no menu could be obtained, menu_ stays empty and show, invoke and
 * verbs do nothing.
 */
#include "platform/ShellMenu.h"

#include <functional>

#include <commctrl.h>
#include <shellapi.h>

#include "platform/ClipboardFiles.h"
#include "platform/ShellFileOps.h"
#include "platform/WindowSubclass.h"

namespace {
// Ids start at 1 because TrackPopupMenuEx returns 0 when nothing is chosen. The menu object counts
// its commands from 0, so firstCommand is taken off before an id goes back to it: id 5 is offset
// 4.
constexpr UINT firstCommand = 1;
constexpr UINT lastCommand = 0x7FFF;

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
        // The newer interface comes first because HandleMenuMsg2 can hand back a result, which
        // WM_MENUCHAR needs.
        if (SUCCEEDED(menu->QueryInterface(IID_IContextMenu3, menu3.putVoid()))) {
            if (SUCCEEDED(menu3->HandleMenuMsg2(message, wParam, lParam, &result))) return result;
        } else if (SUCCEEDED(menu->QueryInterface(IID_IContextMenu2, menu2.putVoid()))) {
            // HandleMenuMsg has no result to pass on, so the reply is chosen here: 0 for
            // WM_INITMENUPOPUP, TRUE for the others.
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
    // GetKeyState sets the high bit of its result while the key is down, which makes the value
    // negative.
    if (GetKeyState(VK_SHIFT) < 0) flags |= CMF_EXTENDEDVERBS;
    // A failed query ends in the same empty state as a menu that was not given.
    if (FAILED(menu_->QueryContextMenu(popup_.get(), 0, firstCommand, lastCommand, flags))) menu_ = {};
}

// The ids are relative to `folder`, so the items must all be its direct children. With no folder
// or no items the menu comes out empty.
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

ShellMenu ShellMenu::forFolder(PCIDLIST_ABSOLUTE folder, HWND owner, VerbHandler ownVerb) {
    ComPtr<IShellFolder> parent;
    PCUITEMID_CHILD child = nullptr;
    // An empty id list is the Desktop, which has no parent to ask for a menu.
    if (!folder || ILIsEmpty(folder) ||
        FAILED(SHBindToParent(folder, IID_IShellFolder, parent.putVoid(), &child)))
        return ShellMenu({}, owner, std::move(ownVerb));
    // `child` points into `folder`'s own id list, so it is not freed here.
    return forItems(parent.get(), {child}, owner, std::move(ownVerb));
}

ShellMenu ShellMenu::forFolderItem(const ShellLocation& folder, HWND owner, std::function<void()> open) {
    const std::wstring path = folder.isFileSystemFolder() ? folder.path() : std::wstring();
    // Captured by value, as the handler is kept in the menu after this function has returned. True
    // means the verb was dealt with; false leaves it to the shell.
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
            recycleFiles(owner, {path}, GetKeyState(VK_SHIFT) < 0);
        } else {
            return false;
        }
        return true;
    });
}

std::wstring ShellMenu::verbOf(UINT command) const {
    wchar_t verb[256] = L"";
    // An id of 0 is turned away first, since 0 - 1 would wrap to a huge unsigned offset.
    if (command < firstCommand ||
        FAILED(menu_->GetCommandString(command - firstCommand, GCS_VERBW, nullptr, reinterpret_cast<LPSTR>(verb),
                                       256)))
        return {};
    return verb;
}

std::vector<std::wstring> ShellMenu::verbs() const {
    std::vector<std::wstring> found;
    if (!menu_) return found;
    const int count = GetMenuItemCount(popup_.get());
    for (int i = 0; i < count; ++i) {
        const UINT command = GetMenuItemID(popup_.get(), i);
        if (command == UINT(-1)) continue;  // a sub-menu or a separator
        if (std::wstring verb = verbOf(command); !verb.empty()) found.push_back(std::move(verb));
    }
    return found;
}

void ShellMenu::show(POINT screen) {
    if (!menu_) return;
    UINT command = 0;
    {
        // The inner block limits the forwarding to the time the popup is up, so it is over before
        // the command runs.
        const WindowSubclass forwarding(owner_, std::bind_front(forwardMenuMessage, menu_.get()));
        command = TrackPopupMenuEx(popup_.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, owner_, nullptr);
    }
    if (command) run(command, screen);
}

// Takes the first top-level command whose verb matches exactly, case included. True says that the
// command was found and run, not that it succeeded.
bool ShellMenu::invoke(const std::wstring& verb) {
    if (!menu_) return false;
    const int count = GetMenuItemCount(popup_.get());
    for (int i = 0; i < count; ++i) {
        const UINT command = GetMenuItemID(popup_.get(), i);
        if (command != UINT(-1) && verbOf(command) == verb) {
            POINT at{};
            GetCursorPos(&at);
            run(command, at);
            return true;
        }
    }
    return false;
}

void ShellMenu::run(UINT command, POINT at) {
    if (ownVerb_) {
        // A command without a verb cannot be offered to the handler and goes straight to the
        // shell.
        const std::wstring verb = verbOf(command);
        if (!verb.empty() && ownVerb_(verb)) return;
    }
    CMINVOKECOMMANDINFOEX info{};
    info.cbSize = sizeof info;
    info.fMask = CMIC_MASK_UNICODE | CMIC_MASK_PTINVOKE;
    if (GetKeyState(VK_CONTROL) < 0) info.fMask |= CMIC_MASK_CONTROL_DOWN;
    if (GetKeyState(VK_SHIFT) < 0) info.fMask |= CMIC_MASK_SHIFT_DOWN;
    info.hwnd = owner_;
    // The offset travels in the pointer field in place of a verb string. Both fields carry it
    // because CMIC_MASK_UNICODE directs the shell to the wide one.
    info.lpVerb = MAKEINTRESOURCEA(command - firstCommand);
    info.lpVerbW = MAKEINTRESOURCEW(command - firstCommand);
    info.nShow = SW_SHOWNORMAL;
    info.ptInvoke = at;
    menu_->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
}
