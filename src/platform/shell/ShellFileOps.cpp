#include "platform/shell/ShellFileOps.h"

#include <algorithm>
#include <utility>

#include <shellapi.h>
#include <shlobj.h>

#include "core/Paths.h"
#include "platform/win/ComPtr.h"
#include "platform/shell/PathLists.h"

using namespace pathlists;

namespace {
// A folder as the shell takes it as a destination: no trailing backslash, except for a root.
std::wstring folderForShell(const std::wstring& folder) {
    if (folder.size() > 1 && folder.back() == L'\\' && folder[folder.size() - 2] != L':') return withoutTrailingBackslash(folder);
    return folder;
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// "<stem><extension>", or "<stem> (2)<extension>" and up, whichever is neither on disk
// nor already promised to another item of the same operation.
std::wstring freePath(const std::wstring& folder, const std::wstring& stem, const std::wstring& extension,
                      std::vector<std::wstring>& promised) {
    const std::wstring base = withTrailingBackslash(folder) + stem;
    std::wstring candidate = base + extension;
    for (int n = 2; n < 10000; ++n) {
        const bool taken = exists(candidate) || std::any_of(promised.begin(), promised.end(), [&](const std::wstring& p) {
                               return sameText(p, candidate);
                           });
        if (!taken) break;
        candidate = base + L" (" + std::to_wstring(n) + L")" + extension;
    }
    promised.push_back(candidate);
    return candidate;
}

// A file's name split before its extension; folders and names like ".profile" have none.
std::pair<std::wstring, std::wstring> splitExtension(const std::wstring& name, bool folder) {
    const auto dot = name.find_last_of(L'.');
    if (folder || dot == std::wstring::npos || dot == 0) return {name, L""};
    return {name.substr(0, dot), name.substr(dot)};
}

bool runShellOperation(HWND owner, UINT function, const std::vector<std::wstring>& from,
                       const std::vector<std::wstring>& to, FILEOP_FLAGS flags) {
    const std::wstring fromList = nulList(from);
    const std::wstring toList = nulList(to);
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = owner;
    operation.wFunc = function;
    operation.pFrom = fromList.c_str();
    operation.pTo = to.empty() ? nullptr : toList.c_str();
    operation.fFlags = flags;
    return SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
}

bool copyInto(HWND owner, const std::vector<std::wstring>& files, const std::wstring& folder) {
    const bool besideOriginals = std::any_of(files.begin(), files.end(), [&](const auto& f) { return livesIn(f, folder); });
    if (!besideOriginals) return runShellOperation(owner, FO_COPY, files, {folderForShell(folder)}, FOF_ALLOWUNDO);
    // FOF_RENAMEONCOLLISION alone makes the "- Copy" names on Windows, but Wine's shell
    // skips such a copy; naming each copy ourselves works on both.
    std::vector<std::wstring> destinations, promised;
    for (const auto& file : files) {
        const std::wstring name = lastFolderName(file);
        if (!livesIn(file, folder)) {
            destinations.push_back(withTrailingBackslash(folder) + name);
            continue;
        }
        const auto [stem, extension] = splitExtension(name, isFolder(file));
        destinations.push_back(freePath(folder, stem + L" - Copy", extension, promised));
    }
    return runShellOperation(owner, FO_COPY, files, destinations,
                             FOF_ALLOWUNDO | FOF_MULTIDESTFILES | FOF_RENAMEONCOLLISION);
}

// What a shortcut to the target is called before " - Shortcut".
std::wstring linkStem(const std::wstring& target, bool folder) {
    const std::wstring name = lastFolderName(target);
    if (name.empty()) {  // a drive root names itself by its letter
        const auto colon = target.find(L':');
        return colon != std::wstring::npos && colon > 0 ? target.substr(colon - 1, 1) : target;
    }
    return splitExtension(name, folder).first;
}

bool saveLink(const std::wstring& target, bool folder, const std::wstring& linkPath) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid())) ||
        FAILED(link->SetPath(target.c_str())))
        return false;
    // A program started through its shortcut expects to start in its own folder.
    if (!folder) link->SetWorkingDirectory(folderForShell(getParentFolder(target)).c_str());
    return SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.putVoid())) &&
           SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}
}  // namespace

bool deleteFiles(HWND owner, const std::vector<std::wstring>& paths, Deletion how) {
    const std::vector<std::wstring> files = withoutEmpty(paths);
    if (files.empty()) return false;
    FILEOP_FLAGS flags = 0;
    // Without FOF_WANTNUKEWARNING, what cannot go to the bin would be deleted without a word.
    if (how == Deletion::ToRecycleBin) flags = FOF_ALLOWUNDO | FOF_WANTNUKEWARNING;
    if (how == Deletion::PermanentUnasked) flags = FOF_NOCONFIRMATION;
    return runShellOperation(owner, FO_DELETE, files, {}, flags);
}

bool createLinks(const std::vector<std::wstring>& targets, const std::wstring& folder) {
    bool all = !targets.empty();
    for (const auto& target : withoutEmpty(targets)) {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            all = false;
            continue;
        }
        const bool folderTarget = attributes & FILE_ATTRIBUTE_DIRECTORY;
        std::vector<std::wstring> promised;
        const std::wstring linkPath = freePath(folder, linkStem(target, folderTarget) + L" - Shortcut", L".lnk", promised);
        if (!saveLink(target, folderTarget, linkPath)) all = false;
    }
    return all;
}

bool dropFiles(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& targetFolder, DWORD effect) {
    std::vector<std::wstring> files = withoutEmpty(paths);
    // A folder dropped onto itself stays where it is.
    std::erase_if(files, [&](const std::wstring& f) { return isSameFolder(f, targetFolder); });
    if (files.empty() || targetFolder.empty()) return false;
    switch (effect) {
    case DROPEFFECT_COPY:
        return copyInto(owner, files, targetFolder);
    case DROPEFFECT_MOVE:
        std::erase_if(files, [&](const std::wstring& f) { return livesIn(f, targetFolder); });
        return !files.empty() &&
               runShellOperation(owner, FO_MOVE, files, {folderForShell(targetFolder)}, FOF_ALLOWUNDO);
    case DROPEFFECT_LINK:
        return createLinks(files, targetFolder);
    default:
        return false;
    }
}
