#pragma once
#include <string>

#include "platform/win/ComPtr.h"
#include "platform/shell/IdList.h"

#include <shellapi.h>  // SHGFI_ flags of the icon queries

// Asks the shell for the attributes in `attributes` of one item; false when it cannot
// (the item is gone, or was never valid).
bool queryShellAttributes(PCIDLIST_ABSOLUTE item, SFGAOF& attributes);

// The file-system path of an item ("" for a virtual one), however long.
std::wstring pathOfIdList(PCIDLIST_ABSOLUTE item);
// The text of a shell string result ("" when it has none).
std::wstring strRetText(STRRET& value, PCUITEMID_CHILD child);
// The system image list of one size (SHGFI_SMALLICON or SHGFI_LARGEICON); shared, not owned.
HIMAGELIST systemImageList(UINT size);
// The system image list of a kind (SHIL_EXTRALARGE, SHIL_JUMBO ...); shared, not owned; null
// when the system has none of that kind.
HIMAGELIST shellImageList(int kind);
// The item's index in the system's small image list (its open-folder icon with SHGFI_OPENICON).
int systemSmallIconIndex(PCIDLIST_ABSOLUTE item, UINT open = 0);
// The same for a folder: plain file-system folders share one icon, asked of the shell once
// (asking per folder is slow); drives, customised and virtual folders are asked each.
int folderSmallIconIndex(PCIDLIST_ABSOLUTE folder, UINT open = 0);

// A folder of the shell's namespace: a file-system folder or a virtual one (the Desktop,
// My Computer, Control Panel), held by its absolute id list. A folder the shell will not parse
// (Wine's shell takes no path of 260 characters or more) is held by its path alone.
class ShellLocation {
public:
    // The Desktop, the root of the namespace.
    ShellLocation();
    // Parsed by the shell; an existing folder it cannot parse is held by its path, anything
    // else gives the Desktop.
    static ShellLocation fromPath(const std::wstring& path);
    // The id list is copied.
    static ShellLocation fromIdList(PCIDLIST_ABSOLUTE idList);

    // None for a folder held by its path alone.
    const IdList& idList() const { return idList_; }
    bool isDesktop() const;
    // The file-system path ("" for a virtual folder); the Desktop gives its directory.
    std::wstring path() const;
    // True for a folder that lies on a file system and is listed from it directly.
    bool isFileSystemFolder() const;
    std::wstring displayName() const;
    // The folder above; the Desktop stays where it is.
    ShellLocation parent() const;
    // The folder's own IShellFolder; none for a folder held by its path alone.
    ComPtr<IShellFolder> bind() const;

private:
    IdList idList_;
    std::wstring pathOnly_;  // without a trailing backslash; "" when the shell knows the folder
};
