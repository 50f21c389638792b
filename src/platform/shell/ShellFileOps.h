#pragma once
#include <string>
#include <vector>

#include "platform/win/Win.h"
#include <ole2.h>

// Deleting, copying, moving and linking files through SHFileOperationW and IShellLink, so
// the shell shows its usual progress, confirmations and errors. Wants OLE initialised on
// the calling thread. Paths are full paths.

// Deletes the files. The shell asks first, except when told not to for a permanent deletion;
// false when the user said no or the deletion failed.
enum class Deletion { ToRecycleBin, Permanent, PermanentUnasked };
bool deleteFiles(HWND owner, const std::vector<std::wstring>& paths, Deletion how);

// One shortcut per target in the folder, "<name> - Shortcut.lnk" (" (2)" and up when
// taken). True when every one was made.
bool createLinks(const std::vector<std::wstring>& targets, const std::wstring& folder);

// Copies, moves or links (DROPEFFECT_COPY, _MOVE, _LINK) the files into the folder. A
// copy into the files' own folder makes "<name> - Copy" items; a move there does nothing.
// True when something was done and nothing was cancelled or failed.
bool dropFiles(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& targetFolder, DWORD effect);
