#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileInfo.h"
#include "platform/IdList.h"

// File, folder, disk and launching services shared by the windows.
class TdmFileUtil {
public:
    void DataModuleCreate();

    std::wstring formatFileSize(std::int64_t size) const;
    std::wstring getDiskSpaceText(wchar_t drive);
    double getDiskUsedPercent(wchar_t drive);
    // Adds the folder's sub-folders (full paths with a trailing backslash) in listing
    // order, without the recycle bins, System Volume Information, "." and "..".
    void getSubFolders(const std::wstring& folder, std::vector<std::wstring>& list) const;
    // Every entry, "." and ".." included, in the system's listing order; not recursive.
    void getFolderEntries(const std::wstring& folder, std::vector<std::wstring>& list, bool fullPaths) const;
    bool isExcludedFolder(const std::wstring& path) const;
    bool directoryExists(const std::wstring& path) const;
    std::wstring getParentFolder(const std::wstring& path) const;
    std::wstring getLastPathPart(const std::wstring& path) const;
    // kind: a CSIDL value.
    std::wstring getSpecialFolderPath(int kind) const;
    std::wstring getSpecialFolderDisplayName(int kind) const;
    std::wstring getFileTypeAndSizeTip(const std::wstring& file);
    bool isImageFile(const std::wstring& fileName) const;
    // A name no file or folder has yet; the caller creates it with "create new" semantics,
    // so a name taken in between fails instead of being overwritten.
    std::wstring getNewTextFileName(const std::wstring& folder) const;
    std::wstring pathToCacheName(const std::wstring& path) const;
    std::wstring md5OfFile(const std::wstring& file) const;
    IdList getShortcutIdList(const std::wstring& shortcutFile) const;
    void deleteFilesInFolder(const std::wstring& folder) const;

    // The tool launchers report nothing when they fail.
    void openCommandPromptAt(const std::wstring& folder) const;
    void openExplorerAt(const std::wstring& folder) const;
    void openInNotepad(const std::wstring& file) const;
    void runInOwnFolder(const std::wstring& program, const std::wstring& parameters) const;
    // These raise "ShellExecute: ..." when the shell refuses.
    void shellOpenWithParams(const std::wstring& file, const std::wstring& parameters) const;
    void openDocument(const std::wstring& fileOrAddress) const;
    // The caller has put the text on the clipboard; it is pasted into the search window.
    // Returns the shell's result code.
    int openShellSearch(const std::wstring& text, const std::wstring& folder) const;
    void showMapNetworkDriveDialog() const;
    void showDisconnectNetworkDriveDialog() const;

    FileInfo dcFileInfo;
    DiskInfo dcDiskInfo1;
};

extern TdmFileUtil* dmFileUtil;
