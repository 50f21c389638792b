#pragma once
#include <string>

#include "platform/ComPtr.h"
#include "platform/IdList.h"

// Asks the shell for the attributes in `attributes` of one item; false when it cannot
// (the item is gone, or was never valid).
bool queryShellAttributes(PCIDLIST_ABSOLUTE item, SFGAOF& attributes);

// A folder of the shell's namespace: a file-system folder or a virtual one (the Desktop,
// My Computer, Control Panel), held by its absolute id list.
class ShellLocation {
public:
    // The Desktop, the root of the namespace.
    ShellLocation();
    // Parsed by the shell; a path it cannot parse gives the Desktop.
    static ShellLocation fromPath(const std::wstring& path);
    // The id list is copied.
    static ShellLocation fromIdList(PCIDLIST_ABSOLUTE idList);

    const IdList& idList() const { return idList_; }
    bool isDesktop() const;
    // The file-system path ("" for a virtual folder); the Desktop gives its directory.
    std::wstring path() const;
    // True for a folder that lies on a file system and is listed from it directly.
    bool isFileSystemFolder() const;
    std::wstring displayName() const;
    // The folder above; the Desktop stays where it is.
    ShellLocation parent() const;
    // The folder's own IShellFolder.
    ComPtr<IShellFolder> bind() const;

private:
    IdList idList_;
};
