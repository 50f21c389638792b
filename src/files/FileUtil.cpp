/*
 * Answers questions about files, folders and drives and starts outside programs through the shell.
 * The folder routines share forEachEntry, which feeds the entries to a callback, so listing,
 * filtering and recursive deletion differ only in that callback. Nothing is kept between calls.
 * Where a query checks for failure it answers with an empty or fixed value, the tool launchers
 * drop their result, and shellOpen and openDocument go through a call that throws.
 */
#include "files/FileUtil.h"

#include "core/CommandLine.h"
#include "core/FileAttributes.h"
#include "core/FileSize.h"
#include "core/Format.h"
#include "core/Paths.h"
#include "platform/win/ComPtr.h"
#include "platform/win/ErrorReport.h"
#include "platform/shell/FileInfo.h"
#include "platform/win/Handles.h"
#include "platform/win/Md5.h"
#include "platform/shell/ShellRun.h"
#include "services/Services.h"
#include "services/TextTable.h"

#include <shellapi.h>
#include <shlobj.h>
#include <winnetwk.h>

namespace fileutil {
namespace {
wchar_t decimalSeparator() {
    wchar_t text[4];
    // The count includes the terminating null and is 0 on failure, so only a result above 1 means
    // that text holds a character. A separator of several characters is cut to its first.
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, 4) > 1 ? text[0] : L'.';
}

// Calls visit with every entry of the folder, "." and ".." included, in listing order.
template <class Visit>
void forEachEntry(const std::wstring& folder, Visit visit) {
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileExW(extendedLengthPath(withTrailingBackslash(folder) + L"*").c_str(), FindExInfoBasic,
                                     &data, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return;
    // The first entry is already in data when the search opens, so visit runs before FindNextFileW
    // overwrites it.
    do visit(data);
    while (FindNextFileW(find.get(), &data));
}

// A folder counts too, since it blocks a new file of its name just as a file does.
bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The tool launchers start outside programs owned by the desktop and never report.
void launchTool(const std::wstring& program, const std::wstring& parameters, const std::wstring& directory) {
    shellRun({GetDesktopWindow(), L"open", program, parameters, directory, SW_SHOWNORMAL});
}
}  // namespace

std::wstring localFileSizeText(std::int64_t size) { return formatFileSize(size, decimalSeparator()); }

std::wstring diskSpaceText(wchar_t drive) {
    DiskInfo disk;
    disk.setDrive(drive);
    const auto total = disk.totalBytes(), free = disk.freeBytes();
    return fillFormat(texts().txtDiskSpaceFmt(), {localFileSizeText(total), localFileSizeText(total - free),
                                                  localFileSizeText(free), disk.fileSystem()});
}

double diskUsedPercent(wchar_t drive) {
    DiskInfo disk;
    disk.setDrive(drive);
    // The leading :: picks the global function of two sizes; without it the name would find this
    // one, which takes a drive letter.
    return ::diskUsedPercent(disk.totalBytes(), disk.freeBytes());
}

std::vector<std::wstring> subFolders(const std::wstring& folder) {
    std::vector<std::wstring> list;
    const std::wstring base = withTrailingBackslash(folder);
    forEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        const std::wstring path = base + entry.cFileName;
        // The test sees the path before the backslash is added, and "." and ".." reach it as well,
        // since both are directories.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isExcludedFolder(path)) list.push_back(path + L'\\');
    });
    return list;
}

std::vector<std::wstring> folderEntries(const std::wstring& folder, EntryNames names) {
    std::vector<std::wstring> list;
    const std::wstring base = names == EntryNames::FullPaths ? withTrailingBackslash(folder) : std::wstring();
    forEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) { list.push_back(base + entry.cFileName); });
    return list;
}

bool directoryExists(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(extendedLengthPath(path).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool fileExists(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(extendedLengthPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring specialFolderPath(int kind) {
    wchar_t path[MAX_PATH] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, kind, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

std::wstring specialFolderDisplayName(int kind) {
    const IdList folder = specialFolderIdList(kind);
    if (!folder) return {};
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(folder.get()), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME))
        return {};
    return info.szDisplayName;
}

std::wstring typeAndSizeTip(const std::wstring& file) {
    FileInfo info;
    info.setFileName(file);
    return info.typeName() + L"\t\r" + localFileSizeText(info.size());
}

std::wstring unusedTextFileName(const std::wstring& folder) {
    const std::wstring stem = withTrailingBackslash(folder) + texts().txtNewTextFile();
    std::wstring name = stem + L".txt";
    // If the plain name and " (1)" exist, n = 2 gives " (2)", which ends the loop when it is free.
    // The bound keeps a folder full of such names from holding the caller up.
    for (int n = 1; n <= 1000 && exists(name); ++n) name = stem + L" (" + std::to_wstring(n) + L").txt";
    return name;
}

std::wstring md5OfFile(const std::wstring& file) {
    return md5HexOfFile(file).value_or(std::wstring(32, L'0'));
}

IdList shortcutTarget(const std::wstring& shortcutFile) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    PIDLIST_ABSOLUTE target = nullptr;
    // Each step needs the one before it, and || stops at the first failure. GetIDList answers
    // S_FALSE, a success code, when the link has no list, so it is compared with S_OK. COM must be
    // initialised on the calling thread.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.putVoid())) ||
        FAILED(file->Load(shortcutFile.c_str(), STGM_READ)) || link->GetIDList(&target) != S_OK)
        return IdList();
    return IdList(target);
}

void deleteFilesInFolder(const std::wstring& folder) {
    const std::wstring base = withTrailingBackslash(folder);
    forEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        const std::wstring name = entry.cFileName;
        // Both are directories: following "." would recurse without end, and ".." would climb into
        // the parent.
        if (name == L"." || name == L"..") return;
        const std::wstring path = base + name;
        // A junction or link leads out of the folder: its target's files are not ours to delete.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return;
        // A junction is a directory too, so the reparse test has to come before this one.
        // DeleteFileW's result is not looked at: a file in use stays and the walk goes on.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            deleteFilesInFolder(path);
        else if (isDeletableByAttributes(entry.dwFileAttributes))
            DeleteFileW(path.c_str());
    });
}

void openCommandPromptAt(const std::wstring& folder) {
    // The folder is only the prompt's working directory: cmd never reads its name, which may
    // hold %VAR% or & that a command line would expand.
    launchTool(L"cmd.exe", L"", folder);
}

void openExplorerAt(const std::wstring& folder) {
    launchTool(L"explorer.exe", quoteArgument(folder), folder);
}

void openInNotepad(const std::wstring& file) {
    // "" would make Notepad ask for a file of no name.
    launchTool(L"Notepad.exe", file.empty() ? L"" : quoteArgument(file), L"");
}

void runInOwnFolder(const std::wstring& program, const std::wstring& parameters) {
    // For C:\Tools\a.exe the last backslash is at 8, so the directory is C:\Tools\. Without a
    // backslash npos + 1 wraps to 0 and the directory is empty.
    launchTool(program, parameters, program.substr(0, program.find_last_of(L'\\') + 1));
}

void shellOpen(const std::wstring& file, const std::wstring& parameters) {
    shellExecuteOrThrow(L"open", file, parameters);
}

void openDocument(const std::wstring& fileOrAddress) { shellExecuteOrThrow(L"Open", fileOrAddress, L""); }

void showMapNetworkDriveDialog() { WNetConnectionDialog(applicationWindow(), RESOURCETYPE_DISK); }

void showDisconnectNetworkDriveDialog() {
    WNetDisconnectDialog(applicationWindow(), RESOURCETYPE_DISK);
}

}  // namespace fileutil
