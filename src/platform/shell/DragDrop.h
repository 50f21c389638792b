#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/win/ComObject.h"
#include "platform/win/ComPtr.h"
#include "platform/win/Win.h"
#include <ole2.h>

// Dragging files out of our windows and dropping files onto them. A drop does its work
// through dropFiles (ShellFileOps.h). Wants OLE initialised on the calling thread. Paths
// are full paths.

// The effect of a drop by the modifier keys (MK_ flags): Alt or Ctrl+Shift link, Ctrl
// copies, Shift moves, none moves on the same volume and copies elsewhere. When the source
// does not allow that, the first allowed of copy, move, link; DROPEFFECT_NONE if none is.
DWORD chooseDropEffect(DWORD keyState, DWORD allowed, bool sameVolume);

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
class FileDropTarget final : public ComObject<FileDropTarget, IDropTarget> {
public:
    using FolderAt = std::function<std::wstring(POINT screen)>;
    static ComPtr<IDropTarget> create(HWND owner, FolderAt folderAt, std::function<void()> dropped);

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

private:
    friend ComObject;
    FileDropTarget(HWND owner, FolderAt folderAt, std::function<void()> dropped);
    ~FileDropTarget() = default;
    // The effect over the point for the files being dragged, and the folder it drops into.
    DWORD effectAt(DWORD keyState, POINTL point, DWORD allowed, std::wstring& folder) const;

    HWND owner_;
    FolderAt folderAt_;
    std::function<void()> dropped_;
    std::vector<std::wstring> files_;  // of the drag in progress
};
