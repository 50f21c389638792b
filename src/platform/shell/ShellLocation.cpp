/*
 * Describes folders of the shell namespace and answers for their path, name, icon index,
 * attributes and IShellFolder. A location starts out as the Desktop and then takes a parsed or
 * cloned id list, or a bare path with the id list emptied. Since a bare path has no id list to ask
 * about, path(), displayName() and parent() test for it first.
 */
#include "platform/shell/ShellLocation.h"

#include "core/Paths.h"

#include <shellapi.h>
#include <shlwapi.h>

// StrRetToStrW turns whichever form the STRRET has into a newly allocated string and frees a
// string the STRRET owned, so `value` must not be read again afterwards.
std::wstring strRetText(STRRET& value, PCUITEMID_CHILD child) {
    wchar_t* text = nullptr;
    if (FAILED(StrRetToStrW(&value, child, &text))) return {};
    std::wstring result = text;
    CoTaskMemFree(text);
    return result;
}

HIMAGELIST systemImageList(UINT size) {
    SHFILEINFOW info{};
    return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L"", 0, &info, sizeof info, SHGFI_SYSICONINDEX | size));
}

HIMAGELIST shellImageList(int kind) {
    // IID_IImageList; the handle of a system image list is its IImageList. The lists live as
    // long as the process, so the reference is kept.
    static const IID imageList = {0x46eb5926, 0x582e, 0x4017, {0x9f, 0xdf, 0xe8, 0x99, 0x8d, 0xaa, 0x09, 0x50}};
    void* list = nullptr;
    return SUCCEEDED(SHGetImageList(kind, imageList, &list)) ? static_cast<HIMAGELIST>(list) : nullptr;
}

int systemSmallIconIndex(PCIDLIST_ABSOLUTE item, UINT open) {
    SHFILEINFOW info{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | open);
    return info.iIcon;
}

int folderSmallIconIndex(PCIDLIST_ABSOLUTE folder, UINT open) {
    // Only a folder that lies in a file-system folder: the Desktop and the shell's own
    // folders below it (Documents ...) have their own icons, whatever their directory is.
    IdList parent(ILClone(folder));
    // ILRemoveLastID shortens the clone in place, leaving `folder` whole. A folder directly below
    // the Desktop leaves an empty list and so takes the per-item query at the end.
    const bool inFileSystemFolder = parent && ILRemoveLastID(parent.get()) && !ILIsEmpty(parent.get());
    const std::wstring path = inFileSystemFolder ? pathOfIdList(folder) : std::wstring();
    // More than 3 characters rules out drive roots such as "C:\". The comparison then demands that
    // the namespace parent is also the parent on disk: for C:\Work\Docs the parent list must give
    // C:\Work. A folder shown somewhere other than where its directory lies fails here.
    if (path.size() > 3 && withTrailingBackslash(pathOfIdList(parent.get())) == getParentFolder(path)) {
        const DWORD attributes = GetFileAttributesW(extendedLengthPath(path).c_str());
        const DWORD customised = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM;  // marks of a desktop.ini
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & customised)) {
            static int plain[2] = {-1, -1};  // closed, open
            int& cached = plain[open ? 1 : 0];
            if (cached < 0) {
                SHFILEINFOW info{};
                // SHGFI_USEFILEATTRIBUTES makes the shell go by the name and attribute given, so
                // no folder called "folder" has to exist.
                SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                               SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | open);
                cached = info.iIcon;
            }
            return cached;
        }
    }
    return systemSmallIconIndex(folder, open);
}

// `attributes` goes in as the mask of wanted bits and comes out as the shell's answer, which may
// hold other bits too, so mask it again. `child` points into `item` and is not freed.
bool queryShellAttributes(PCIDLIST_ABSOLUTE item, SFGAOF& attributes) {
    ComPtr<IShellFolder> parent;
    PCUITEMID_CHILD child = nullptr;
    return item && SUCCEEDED(SHBindToParent(item, IID_IShellFolder, parent.putVoid(), &child)) &&
           SUCCEEDED(parent->GetAttributesOf(1, &child, &attributes));
}

ShellLocation::ShellLocation() : idList_(specialFolderIdList(CSIDL_DESKTOP)) {}

ShellLocation ShellLocation::fromPath(const std::wstring& path) {
    PIDLIST_ABSOLUTE parsed = nullptr;
    ShellLocation location;
    if (path.empty()) return location;
    if (SUCCEEDED(SHParseDisplayName(path.c_str(), nullptr, &parsed, 0, nullptr))) {
        location.idList_ = IdList(parsed);
    } else if (const DWORD attributes = GetFileAttributesW(extendedLengthPath(path).c_str());
               isWellFormedAbsolutePath(path) && attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Without this the location would keep the Desktop's id list beside the path.
        location.idList_ = IdList();
        // A drive root keeps its backslash, because "C:" alone means the current directory of that
        // drive.
        location.pathOnly_ = path.size() > 3 ? withoutTrailingBackslash(path) : path;
    }
    return location;
}

ShellLocation ShellLocation::fromIdList(PCIDLIST_ABSOLUTE idList) {
    ShellLocation location;
    if (idList) location.idList_ = IdList(ILCloneFull(idList));
    return location;
}

std::wstring pathOfIdList(PCIDLIST_ABSOLUTE item) {
    // Deep folders have paths longer than MAX_PATH.
    std::wstring path(32768, L'\0');
    if (!SHGetPathFromIDListEx(item, path.data(), DWORD(path.size()), GPFIDL_DEFAULT)) return {};
    // Cut at the terminator; otherwise the padding nulls would count as part of the string and
    // comparisons would fail.
    path.resize(wcslen(path.c_str()));
    return path;
}

bool ShellLocation::isDesktop() const { return pathOnly_.empty() && (!idList_ || ILIsEmpty(idList_.get())); }

std::wstring ShellLocation::path() const {
    if (!pathOnly_.empty()) return pathOnly_;
    wchar_t path[MAX_PATH] = L"";
    if (isDesktop()) {
        SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path);
        return path;
    }
    return pathOfIdList(idList_.get());
}

bool ShellLocation::isFileSystemFolder() const {
    if (!pathOnly_.empty()) return true;
    // The Desktop has a directory, but its namespace also shows items that are not in it.
    if (isDesktop()) return false;
    SFGAOF attributes = SFGAO_FILESYSTEM | SFGAO_FOLDER;
    if (!queryShellAttributes(idList_.get(), attributes)) return false;
    return (attributes & (SFGAO_FILESYSTEM | SFGAO_FOLDER)) == (SFGAO_FILESYSTEM | SFGAO_FOLDER) && !path().empty();
}

std::wstring ShellLocation::displayName() const {
    if (!pathOnly_.empty()) return lastFolderName(pathOnly_);
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(idList_.get()), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME))
        return {};
    return info.szDisplayName;
}

ShellLocation ShellLocation::parent() const {
    // Parsing anew lets a parent that is short enough for the shell get an id list again.
    if (!pathOnly_.empty()) return fromPath(getParentFolder(pathOnly_));
    if (isDesktop()) return *this;
    ShellLocation up = *this;
    ILRemoveLastID(up.idList_.get());
    return up;
}

ComPtr<IShellFolder> ShellLocation::bind() const {
    ComPtr<IShellFolder> desktop, folder;
    if (FAILED(SHGetDesktopFolder(desktop.put()))) return {};
    // The desktop folder cannot be bound to through its own empty id list, so it is returned as it
    // is.
    if (isDesktop()) return desktop;
    if (!idList_ || FAILED(desktop->BindToObject(idList_.get(), nullptr, IID_IShellFolder, folder.putVoid()))) return {};
    return folder;
}
