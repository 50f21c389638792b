#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shell/IdList.h"

// File, folder, disk and launching routines shared by the windows.
namespace fileutil {

// A size as the user's locale writes it ("1,5 KB" with a decimal comma).
std::wstring localFileSizeText(std::int64_t size);
// The drive's capacity, used and free space and file system, as the text table formats them.
std::wstring diskSpaceText(wchar_t drive);
double diskUsedPercent(wchar_t drive);

// The folder's sub-folders (full paths with a trailing backslash) in listing order, without
// the recycle bins, System Volume Information, "." and "..".
std::vector<std::wstring> subFolders(const std::wstring& folder);
// Every entry, "." and ".." included, in the system's listing order; not recursive.
enum class EntryNames { FullPaths, Bare };
std::vector<std::wstring> folderEntries(const std::wstring& folder, EntryNames names);
bool directoryExists(const std::wstring& path);
bool fileExists(const std::wstring& path);  // a file, not a folder

// kind: a CSIDL value.
std::wstring specialFolderPath(int kind);
std::wstring specialFolderDisplayName(int kind);
// "<type name>\t\r<size>" of the file.
std::wstring typeAndSizeTip(const std::wstring& file);
// A name no file or folder has yet; the caller creates it with "create new" semantics, so a
// name taken in between fails instead of being overwritten.
std::wstring unusedTextFileName(const std::wstring& folder);
// 32 zeros when the file cannot be read.
std::wstring md5OfFile(const std::wstring& file);
// The item a shortcut file points at; none when it is no readable shortcut.
IdList shortcutTarget(const std::wstring& shortcutFile);
// Deletes the files below the folder (sub-folders' too) and leaves the folders.
void deleteFilesInFolder(const std::wstring& folder);

// The tool launchers report nothing when they fail.
void openCommandPromptAt(const std::wstring& folder);
void openExplorerAt(const std::wstring& folder);
void openInNotepad(const std::wstring& file);  // "" starts it without a file
void runInOwnFolder(const std::wstring& program, const std::wstring& parameters);
// These throw "ShellExecute: ..." when the shell refuses.
void shellOpen(const std::wstring& file, const std::wstring& parameters);
void openDocument(const std::wstring& fileOrAddress);
void showMapNetworkDriveDialog();
void showDisconnectNetworkDriveDialog();

}  // namespace fileutil
