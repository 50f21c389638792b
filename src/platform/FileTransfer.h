#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/ComPtr.h"
#include "platform/Win.h"
#include <ole2.h>

// Delete, cut, copy, paste and drag and drop of files for our shell list. Everything runs
// through SHFileOperationW and the clipboard's CF_HDROP, never through the shell's own
// context-menu verbs, so the shell shows its usual progress, confirmations and errors.
// All functions want OLE initialised on the calling thread. Paths are full paths.

// The files go on the clipboard (CF_HDROP and "Preferred DropEffect": move for a cut,
// copy otherwise); the owner, a window of ours, becomes the clipboard's owner. An empty
// list leaves the clipboard as it is.
void putFilesOnClipboard(HWND owner, const std::vector<std::wstring>& paths, bool cut);
bool clipboardHasFiles();
// Copies or moves the clipboard's files into the folder, as its "Preferred DropEffect"
// says (copy when it says nothing). A finished move empties the clipboard. False when
// nothing was done: no files, a cancel, a failure (the shell has already told the user).
bool pasteFiles(HWND owner, const std::wstring& targetFolder);

// Deletes the files, to the Recycle Bin unless permanently. The shell asks first; false
// when the user said no or the deletion failed.
bool recycleFiles(HWND owner, const std::vector<std::wstring>& paths, bool permanently);

// The effect of a drop by the modifier keys (MK_ flags): Alt or Ctrl+Shift link, Ctrl
// copies, Shift moves, none moves on the same volume and copies elsewhere. When the source
// does not allow that, the first allowed of copy, move, link; DROPEFFECT_NONE if none is.
DWORD chooseDropEffect(DWORD keyState, DWORD allowed, bool sameVolume);

// One shortcut per target in the folder, "<name> - Shortcut.lnk" (" (2)" and up when
// taken). True when every one was made.
bool createLinks(const std::vector<std::wstring>& targets, const std::wstring& folder);

// Copies, moves or links (DROPEFFECT_COPY, _MOVE, _LINK) the files into the folder. A
// copy into the files' own folder makes "<name> - Copy" items; a move there does nothing.
// True when something was done and nothing was cancelled or failed.
bool dropFiles(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& targetFolder, DWORD effect);

// The paths in the data object's CF_HDROP; empty when it has none.
std::vector<std::wstring> filesOf(IDataObject* data);

// The shell's data object for files of one folder (what Explorer itself drags); null when
// the shell cannot parse them.
ComPtr<IDataObject> shellDataObjectOf(const std::vector<std::wstring>& paths);

// Drags the files (all in one folder) with the mouse button that is down; Escape cancels.
// Returns the effect the target reports; the target does the work.
DWORD dragFilesOut(const std::vector<std::wstring>& paths);

// The drop target of a window showing folders (RegisterDragDrop); that window owns the
// shell's boxes. folderAt names the folder under a screen point ("" where nothing may be
// dropped); dropped runs after each drop that started an operation, so the window can show
// the result.
class FileDropTarget final : public IDropTarget {
public:
    using FolderAt = std::function<std::wstring(POINT screen)>;
    static ComPtr<IDropTarget> create(HWND owner, FolderAt folderAt, std::function<void()> dropped);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

private:
    FileDropTarget(HWND owner, FolderAt folderAt, std::function<void()> dropped);
    ~FileDropTarget() = default;
    // The effect over the point for the files being dragged, and the folder it drops into.
    DWORD effectAt(DWORD keyState, POINTL point, DWORD allowed, std::wstring& folder) const;

    std::atomic<ULONG> references_{1};
    HWND owner_;
    FolderAt folderAt_;
    std::function<void()> dropped_;
    std::vector<std::wstring> files_;  // of the drag in progress
};
