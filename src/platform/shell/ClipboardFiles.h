#pragma once
#include <string>
#include <vector>

#include "platform/win/Win.h"

// Cut, copy and paste of files through the clipboard's CF_HDROP and "Preferred DropEffect",
// the formats every file manager reads, never through the shell's own menu verbs. Wants OLE
// initialised on the calling thread. Paths are full paths. Plain text goes there too, for a
// window that pastes it.

// The files go on the clipboard (CF_HDROP and "Preferred DropEffect": move for a cut,
// copy otherwise); the owner, a window of ours, becomes the clipboard's owner. An empty
// list leaves the clipboard as it is.
void putFilesOnClipboard(HWND owner, const std::vector<std::wstring>& paths, bool cut);
bool clipboardHasFiles();
// Copies or moves the clipboard's files into the folder, as its "Preferred DropEffect"
// says (copy when it says nothing). A finished move empties the clipboard. False when
// nothing was done: no files, a cancel, a failure (the shell has already told the user).
bool pasteFiles(HWND owner, const std::wstring& targetFolder);
