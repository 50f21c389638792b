#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/win/ComPtr.h"
#include "platform/win/Handles.h"
#include "platform/shell/ShellLocation.h"
#include "platform/win/Win.h"

#include <shlobj.h>

// The shell's context menu of some items of one folder, of a folder's background, or of a
// folder itself as its parent shows it. Verbs the owner does better itself (Wine's shell,
// for one, cannot paste) go to `ownVerb` first; it returns true when it did the work.
class ShellMenu {
public:
    using VerbHandler = std::function<bool(const std::wstring& verb)>;

    // `children` are relative to `folder`.
    static ShellMenu forItems(IShellFolder* folder, const std::vector<PCUITEMID_CHILD>& children, HWND owner,
                              VerbHandler ownVerb);
    static ShellMenu forBackground(IShellFolder* folder, HWND owner, VerbHandler ownVerb);
    // A folder as an item of its parent; the Desktop has none.
    static ShellMenu forFolder(PCIDLIST_ABSOLUTE folder, HWND owner, VerbHandler ownVerb);
    // The same with the folder's own file verbs (copy, cut, paste, delete) done by our file
    // routines when it lies on a file system; open and explore run `open`.
    static ShellMenu forFolderItem(const ShellLocation& folder, HWND owner, std::function<void()> open);

    // The paths' menu; they lie in one folder. Paths the shell cannot parse are left out.
    static ShellMenu forPaths(const std::vector<std::wstring>& paths, HWND owner, VerbHandler ownVerb);

    explicit operator bool() const { return bool(menu_); }
    // Entries of our own, known by the verbs we give them. They stand above the shell's, in
    // the order they are added, a separator between them and the shell's.
    struct OwnCommand {
        std::wstring verb, caption;
        std::function<void()> action;
        bool checked = false;
    };
    void addOwnCommand(OwnCommand command);
    // A command without a caption is a separator.
    void addOwnSubMenu(const std::wstring& caption, std::vector<OwnCommand> commands);
    void addOwnSeparator();
    // The entries of the verb go from the menu.
    void removeVerb(const std::wstring& verb);
    // The language-independent verbs the menu offers ("open", "copy", "delete" ...).
    std::vector<std::wstring> verbs() const;
    // Shows the menu at a screen point and carries out what is picked.
    void show(POINT screen);
    // Carries out a verb as if it were picked; false when the menu has no such verb.
    bool invoke(const std::wstring& verb);

private:
    ShellMenu(ComPtr<IContextMenu> menu, HWND owner, VerbHandler ownVerb);
    std::wstring verbOf(UINT command) const;
    void run(UINT command, POINT at);
    // Keeps the command; its id in the menu.
    UINT keepOwn(OwnCommand command);
    // At the next place of our own entries.
    void insertOwn(UINT flags, UINT_PTR id, const wchar_t* caption);

    ComPtr<IContextMenu> menu_;
    HWND owner_ = nullptr;
    VerbHandler ownVerb_;
    std::vector<OwnCommand> ownCommands_;  // by command id from ownFirstCommand
    UINT ownEntries_ = 0;  // at the top of popup_
    MenuHandle popup_;  // filled by the shell
};
