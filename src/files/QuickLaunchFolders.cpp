/*
 * Turns a path into a .lnk file in a numbered group folder and reads such files back through the
 * shell's link object. addShortcut() builds the file name from groupFolder() and shortcutName()
 * and leaves the writing to writeShortcut(), which needs the folder to exist, so
 * createGroupFolders() has to run first. Chosen pictures live apart in the settings, keyed by
 * target and not by shortcut file.
 */
#include "files/QuickLaunchFolders.h"

#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "core/FailureText.h"
#include "core/Paths.h"
#include "files/FileUtil.h"
#include "platform/win/ComPtr.h"
#include "platform/win/SystemError.h"
#include "services/Services.h"
#include "services/Settings.h"

#include <shlobj.h>

namespace quicklaunch {
namespace {
std::wstring iconSection(int group) { return L"QL" + std::to_wstring(group); }

// The key of a target in its group's section: a target differs from another by more than
// letter case only when its path does.
std::wstring iconKey(const std::wstring& target) { return lowerAscii(target); }

ComPtr<IShellLinkW> newShellLink() {
    ComPtr<IShellLinkW> link;
    const HRESULT result =
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid());
    // Callers use the link without a null test, because a failure leaves here as an exception.
    if (FAILED(result)) throw AppError(outOfResourcesText(L"ShellLink " + systemMessage(DWORD(result))));
    return link;
}
}  // namespace

std::wstring groupFolder(int group) {
    // No separator is added, so programFolder() has to end with a backslash.
    return settings().programFolder() + L"QuickLaunch" + std::to_wstring(group) + L"\\";
}

void createGroupFolders() {
    for (int group = 1; group <= groupCount; ++group)
        if (!fileutil::directoryExists(groupFolder(group))) CreateDirectoryW(groupFolder(group).c_str(), nullptr);
}

std::wstring shortcutName(const std::wstring& path) {
    if (fileutil::directoryExists(path)) {
        const std::wstring name = getLastPathPart(path);
        // A drive root such as C:\ goes by its letter.
        return name.size() == 3 && name[1] == L':' ? name.substr(0, 1) : name;
    }
    // A path that is no existing folder is treated as a file name: C:\docs\report.final.pdf gives
    // report.final. Without a backslash npos + 1 wraps to 0 and the whole text is the name.
    const std::wstring fileName = path.substr(path.find_last_of(L'\\') + 1);
    const auto dot = fileName.find_last_of(L'.');
    return dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
}

std::wstring addShortcut(int group, const std::wstring& path) {
    const std::wstring shortcutFile = groupFolder(group) + shortcutName(path) + L".lnk";
    writeShortcut(shortcutFile, path);
    return shortcutFile;
}

void writeShortcut(const std::wstring& shortcutFile, const std::wstring& target) {
    ComPtr<IShellLinkW> link = newShellLink();
    ComPtr<IPersistFile> file;
    HRESULT result = link->SetPath(target.c_str());
    // The first failure skips the later steps, and its code reaches the message below.
    if (SUCCEEDED(result)) result = link->QueryInterface(IID_IPersistFile, file.putVoid());
    if (SUCCEEDED(result)) result = file->Save(shortcutFile.c_str(), TRUE);
    if (FAILED(result)) throw AppError(cannotWriteText(shortcutFile, systemMessage(DWORD(result), shortcutFile)));
}

std::wstring shortcutTargetPath(const std::wstring& shortcutFile) {
    if (!fileutil::fileExists(shortcutFile)) return {};
    // This can still throw when the shell object cannot be created; the failures after it only
    // give "".
    ComPtr<IShellLinkW> link = newShellLink();
    ComPtr<IPersistFile> file;
    wchar_t target[MAX_PATH] = L"";
    // A link to a shell object has an id list and no path; the path comes back empty.
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.putVoid())) ||
        FAILED(file->Load(shortcutFile.c_str(), STGM_READ)) ||
        link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK)
        return {};
    return target;
}

std::wstring customIcon(int group, const std::wstring& target) {
    return settings().value(iconSection(group), iconKey(target));
}

void setCustomIcon(int group, const std::wstring& target, const std::wstring& picture) {
    settings().setValue(iconSection(group), iconKey(target), fileutil::fileExists(picture) ? picture : L"");
}

}  // namespace quicklaunch
