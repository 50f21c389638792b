/*
 * Implements one shared object through which windows query files, folders and drives and start
 * programs. Size and type questions go through the members dcDiskInfo1 and dcFileInfo: a call
 * points the member at its drive or file and then reads it, so those calls are not const and must
 * not overlap on two threads. Texts come from dmLang and log lines go to dmLog, so both must be
 * set before the methods that use them run. Folder listing and deletion share forEachEntry.
 */
#include "files/dmFileUtil.h"

#include "core/FileAttributes.h"
#include "core/FileSize.h"
#include "core/Format.h"
#include "core/CommandLine.h"
#include "core/Paths.h"
#include "platform/ComPtr.h"
#include "platform/ErrorReport.h"
#include "platform/Handles.h"
#include "platform/Md5.h"
#include "platform/ShellRun.h"
#include "services/comInc.h"
#include "services/dmLang.h"
#include "services/dmLog.h"

#include <shellapi.h>
#include <shlobj.h>
#include <winnetwk.h>

TdmFileUtil* dmFileUtil = nullptr;

namespace {
wchar_t decimalSeparator() {
    // Room for three characters and the terminating null, the longest decimal separator Windows
    // allows.
    wchar_t text[4];
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, 4) > 1 ? text[0] : L'.';
}

// Calls visit with every entry of the folder, "." and ".." included, in listing order.
template <class Visit>
void forEachEntry(const std::wstring& folder, Visit visit) {
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileExW((withTrailingBackslash(folder) + L"*").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return;
    do visit(data);
    while (FindNextFileW(find.get(), &data));
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The tool launchers start outside programs owned by the desktop and never report.
void launchTool(const std::wstring& program, const std::wstring& parameters, const std::wstring& directory) {
    shellRun({GetDesktopWindow(), L"open", program, parameters, directory, SW_SHOWNORMAL});
}
}  // namespace

void TdmFileUtil::DataModuleCreate() {
    dmLog->writeLog(L"初始化系统文件工具...");
    dmLog->writeLog(L"初始化系统文件工具完成！");
}

// The member takes only the size and adds the user's separator; :: reaches the global function,
// which this name hides.
std::wstring TdmFileUtil::formatFileSize(std::int64_t size) const { return ::formatFileSize(size, decimalSeparator()); }

std::wstring TdmFileUtil::getDiskSpaceText(wchar_t drive) {
    // setDrive has to come first, because the member may still hold the drive of an earlier call.
    dcDiskInfo1.setDrive(drive);
    const auto total = dcDiskInfo1.totalBytes(), free = dcDiskInfo1.freeBytes();
    return fillFormat(dmLang->txtDiskSpaceFmt(), {formatFileSize(total), formatFileSize(total - free),
                                                  formatFileSize(free), dcDiskInfo1.fileSystem()});
}

double TdmFileUtil::getDiskUsedPercent(wchar_t drive) {
    dcDiskInfo1.setDrive(drive);
    return diskUsedPercent(dcDiskInfo1.totalBytes(), dcDiskInfo1.freeBytes());
}

// Appends to list without clearing it, so one list can collect several folders.
void TdmFileUtil::getSubFolders(const std::wstring& folder, std::vector<std::wstring>& list) const {
    const std::wstring base = withTrailingBackslash(folder);
    forEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        const std::wstring path = base + entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !::isExcludedFolder(path))
            list.push_back(path + L'\\');
    });
}

void TdmFileUtil::getFolderEntries(const std::wstring& folder, std::vector<std::wstring>& list, bool fullPaths) const {
    // With an empty base the entries are bare names: a.txt instead of C:\docs\a.txt.
    const std::wstring base = fullPaths ? withTrailingBackslash(folder) : std::wstring();
    forEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) { list.push_back(base + entry.cFileName); });
}

// Without :: the member would find itself and recurse without end; the other plain forwarders need
// it for the same reason.
bool TdmFileUtil::isExcludedFolder(const std::wstring& path) const { return ::isExcludedFolder(path); }
bool TdmFileUtil::directoryExists(const std::wstring& path) const {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(extendedLengthPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring TdmFileUtil::getParentFolder(const std::wstring& path) const { return ::getParentFolder(path); }
std::wstring TdmFileUtil::getLastPathPart(const std::wstring& path) const { return ::getLastPathPart(path); }

std::wstring TdmFileUtil::getSpecialFolderPath(int kind) const {
    wchar_t path[MAX_PATH] = L"";
    // SHGFP_TYPE_CURRENT asks for where the folder is now, which follows a user who moved it, and
    // not for its default place.
    if (FAILED(SHGetFolderPathW(nullptr, kind, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

std::wstring TdmFileUtil::getSpecialFolderDisplayName(int kind) const {
    PIDLIST_ABSOLUTE raw = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, kind, &raw))) return {};
    const IdList folder(raw);
    SHFILEINFOW info{};
    // SHGFI_PIDL makes the shell read the first argument as an id list, hence the cast. This also
    // names folders that have no path on disk.
    if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(folder.get()), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME))
        return {};
    return info.szDisplayName;
}

std::wstring TdmFileUtil::getFileTypeAndSizeTip(const std::wstring& file) {
    dcFileInfo.setFileName(file);
    return dcFileInfo.typeName() + L"\t\r" + formatFileSize(dcFileInfo.size());
}

bool TdmFileUtil::isImageFile(const std::wstring& fileName) const { return ::isImageFile(fileName); }

std::wstring TdmFileUtil::getNewTextFileName(const std::wstring& folder) const {
    const std::wstring stem = withTrailingBackslash(folder) + dmLang->txtNewTextFile();
    std::wstring name = stem + L".txt";
    // The existence test runs before each new name, so the lowest free number wins: with the plain
    // name and (1) to (3) taken the result is (4).
    for (int n = 1; n <= 1000 && exists(name); ++n) name = stem + L" (" + std::to_wstring(n) + L").txt";
    return name;
}

std::wstring TdmFileUtil::pathToCacheName(const std::wstring& path) const { return ::pathToCacheName(path); }

std::wstring TdmFileUtil::md5OfFile(const std::wstring& file) const {
    // Zeros keep the usual 32 digits when there is no digest, so a caller must not take two equal
    // results as proof of equal files.
    return md5HexOfFile(file).value_or(std::wstring(32, L'0'));
}

IdList TdmFileUtil::getShortcutIdList(const std::wstring& shortcutFile) const {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    PIDLIST_ABSOLUTE target = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.putVoid())) ||
        FAILED(file->Load(shortcutFile.c_str(), STGM_READ)) || link->GetIDList(&target) != S_OK)
        return IdList();
    return IdList(target);
}

void TdmFileUtil::deleteFilesInFolder(const std::wstring& folder) const {
    const std::wstring base = withTrailingBackslash(folder);
    forEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") return;
        const std::wstring path = base + name;
        // A junction or link leads out of the folder: its target's files are not ours to delete.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            deleteFilesInFolder(path);
        else if (isDeletableByAttributes(entry.dwFileAttributes))
            DeleteFileW(path.c_str());
    });
}

void TdmFileUtil::openCommandPromptAt(const std::wstring& folder) const {
    // /k keeps the window open after the command, and /d lets cd change the drive as well as the
    // folder.
    launchTool(L"cmd.exe", L"/k cd /d " + quoteForCmd(folder), folder);
}

void TdmFileUtil::openExplorerAt(const std::wstring& folder) const {
    launchTool(L"explorer.exe", quoteArgument(folder), folder);
}

void TdmFileUtil::openInNotepad(const std::wstring& file) const { launchTool(L"Notepad.exe", quoteArgument(file), L""); }

void TdmFileUtil::runInOwnFolder(const std::wstring& program, const std::wstring& parameters) const {
    launchTool(program, parameters, program.substr(0, program.find_last_of(L'\\') + 1));
}

void TdmFileUtil::shellOpenWithParams(const std::wstring& file, const std::wstring& parameters) const {
    shellExec(L"open", file, parameters);
}

void TdmFileUtil::openDocument(const std::wstring& fileOrAddress) const { shellExec(L"Open", fileOrAddress, L""); }

int TdmFileUtil::openShellSearch(const std::wstring& text, const std::wstring& folder) const {
    const int code = int(shellRun({applicationWindow(), L"find", L"", text, folder, SW_SHOWNORMAL}));
    // These codes end the call before anything is pasted: 31 returns at once, 42 goes on to the
    // wait.
    if (code == 2 || code == 3 || code == 5 || code == 8 || (code >= 26 && code <= 32)) return code;
    // The key press goes to the window that has the focus, so the search window gets a moment to
    // appear first.
    Sleep(111);
    if (!text.empty()) sendCtrlV();
    return code;
}

// The result is dropped, so a cancelled dialog and a failed one look alike to the caller.
void TdmFileUtil::showMapNetworkDriveDialog() const { WNetConnectionDialog(applicationWindow(), RESOURCETYPE_DISK); }

void TdmFileUtil::showDisconnectNetworkDriveDialog() const {
    WNetDisconnectDialog(applicationWindow(), RESOURCETYPE_DISK);
}
