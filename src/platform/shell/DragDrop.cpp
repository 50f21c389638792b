/*
 * Both ends of dragging files with OLE. Going out, the paths become a shell data object and
 * DoDragDrop runs until the button is released or Escape is pressed. Coming in, OLE calls
 * DragEnter, then DragOver repeatedly, then either DragLeave or Drop; the paths read on entry are
 * kept in files_ so that each move can be answered without the data object. Drop reads them
 * afresh, empties files_, runs dropFiles and then the window's callback. Steps that call the
 * program's callbacks run guarded, so that no exception reaches OLE.
 */
#include "platform/shell/DragDrop.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include <shlobj.h>

#include "core/Paths.h"
#include "platform/win/ErrorReport.h"
#include "platform/shell/IdList.h"
#include "platform/shell/PathLists.h"
#include "platform/shell/ShellFileOps.h"

using namespace pathlists;

namespace {
constexpr DWORD anyDropEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// A new COM object starts with one reference, which the pointer takes over.
template <class Interface, class Object>
ComPtr<Interface> adopt(Object* object) {
    ComPtr<Interface> pointer;
    *pointer.put() = object;
    return pointer;
}

// A medium from IDataObject::GetData, released with the scope.
struct Medium {
    Medium() = default;
    // Also right when GetData failed: a zeroed medium has type TYMED_NULL, for which there is
    // nothing to release.
    ~Medium() { ReleaseStgMedium(&value); }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;
    STGMEDIUM value{};
};

// The volume a path lies on, as its root ("C:\", "\\server\share\", a mount folder).
std::wstring volumeOf(const std::wstring& path) {
    // Room for the path plus a trailing backslash and the terminator, and at least MAX_PATH + 1: a
    // four-character path gets 261.
    std::wstring root(std::max<std::size_t>(path.size() + 2, MAX_PATH + 1), L'\0');
    if (GetVolumePathNameW(path.c_str(), root.data(), DWORD(root.size()))) {
        root.resize(std::wcslen(root.c_str()));
        return withTrailingBackslash(root);
    }
    // A drive or share the system cannot reach still has a root by its name.
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L'\\';
    if (path.starts_with(L"\\\\")) {
        // For \\srv\pub\a.txt the first search stops at 5 and the second at 9, so the first nine
        // characters, \\srv\pub, are the root. With no further backslash the position is npos and
        // substr keeps the whole path.
        const auto server = path.find(L'\\', 2);
        const auto share = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
        return withTrailingBackslash(path.substr(0, share));
    }
    return {};
}

bool onSameVolume(const std::wstring& a, const std::wstring& b) {
    const std::wstring rootA = volumeOf(a);
    // An unknown root counts as another volume, even when both are unknown, so a drop without
    // modifier keys then prefers copy to move.
    return !rootA.empty() && sameText(rootA, volumeOf(b));
}

class DropSource final : public ComObject<DropSource, IDropSource> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
        // Escape is tested first and so wins over a button released at the same moment. The drop
        // happens once neither the left nor the right button is down.
        if (escapePressed) return DRAGDROP_S_CANCEL;
        if (!(keyState & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// Runs a drop target's step: a failure of the program's callbacks goes to the error box
// and the drag goes on as "no drop here", instead of unwinding into OLE.
template <class Step>
HRESULT guardedStep(DWORD* effect, Step step) {
    // Set only as the step's last act, so it stays false whether runGuarded swallowed the failure
    // or let it through to the catch below.
    bool done = false;
    try {
        runGuarded([&] {
            step();
            done = true;
        });
    } catch (...) {
    }
    if (!done && effect) *effect = DROPEFFECT_NONE;
    return done ? S_OK : E_UNEXPECTED;
}
}  // namespace

// Works in two stages: the keys and volume name one wanted effect, then the source's allowed flags
// decide. The result is a single flag, even when several are allowed.
DWORD chooseDropEffect(DWORD keyState, DWORD allowed, bool sameVolume) {
    const bool control = keyState & MK_CONTROL, shift = keyState & MK_SHIFT;
    DWORD wanted = sameVolume ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    if ((keyState & MK_ALT) || (control && shift))
        wanted = DROPEFFECT_LINK;
    else if (control)
        wanted = DROPEFFECT_COPY;
    else if (shift)
        wanted = DROPEFFECT_MOVE;
    if (allowed & wanted) return wanted;
    // With Ctrl held and a source that allows only move, copy is wanted but refused; the loop
    // passes over copy and returns move.
    for (const DWORD fallback : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
        if (allowed & fallback) return fallback;
    return DROPEFFECT_NONE;
}

std::vector<std::wstring> filesOf(IDataObject* data) {
    if (!data) return {};
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    Medium medium;
    // The medium is a union, so its type is checked before hGlobal is read.
    if (data->GetData(&format, &medium.value) != S_OK || medium.value.tymed != TYMED_HGLOBAL) return {};
    return pathsOfDropBlock(medium.value.hGlobal);
}

ComPtr<IDataObject> shellDataObjectOf(const std::vector<std::wstring>& paths) {
    const std::vector<std::wstring> files = withoutEmpty(paths);
    if (files.empty()) return {};
    std::vector<IdList> items;
    for (const auto& file : files) {
        // GetUIObjectOf takes children of a single folder, so every file is checked against the
        // first one's parent. One file that fails this or cannot be parsed makes the whole result
        // null.
        if (!livesIn(file, getParentFolder(files.front()))) return {};
        PIDLIST_ABSOLUTE parsed = nullptr;
        if (FAILED(SHParseDisplayName(file.c_str(), nullptr, &parsed, 0, nullptr))) return {};
        items.emplace_back(parsed);
    }
    ComPtr<IShellFolder> parent;
    if (FAILED(SHBindToParent(items.front().get(), IID_IShellFolder, parent.putVoid(), nullptr))) return {};
    // These pointers lead into the lists held by items, which must therefore stay alive and
    // unchanged until GetUIObjectOf returns.
    std::vector<PCUITEMID_CHILD> children;
    for (const auto& item : items) children.push_back(ILFindLastID(item.get()));
    ComPtr<IDataObject> data;
    if (FAILED(parent->GetUIObjectOf(nullptr, UINT(children.size()), children.data(), IID_IDataObject, nullptr,
                                     data.putVoid())))
        return {};
    return data;
}

DWORD dragFilesOut(const std::vector<std::wstring>& paths) {
    const ComPtr<IDataObject> data = shellDataObjectOf(paths);
    if (!data) return DROPEFFECT_NONE;
    const auto source = adopt<IDropSource>(new DropSource);
    DWORD effect = DROPEFFECT_NONE;
    // DoDragDrop returns only when the drag is over. The effect counts only if a drop took place;
    // a cancel or an error reports none.
    return DoDragDrop(data.get(), source.get(), anyDropEffect, &effect) == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

ComPtr<IDropTarget> FileDropTarget::create(HWND owner, FolderAt folderAt, std::function<void()> dropped) {
    return adopt<IDropTarget>(new FileDropTarget(owner, std::move(folderAt), std::move(dropped)));
}

FileDropTarget::FileDropTarget(HWND owner, FolderAt folderAt, std::function<void()> dropped)
    : owner_(owner), folderAt_(std::move(folderAt)), dropped_(std::move(dropped)) {}

DWORD FileDropTarget::effectAt(DWORD keyState, POINTL point, DWORD allowed, std::wstring& folder) const {
    // Cleared first, so the caller never keeps an old folder when the answer is "no drop here".
    folder.clear();
    if (files_.empty() || !folderAt_) return DROPEFFECT_NONE;
    folder = folderAt_(POINT{point.x, point.y});
    if (folder.empty()) return DROPEFFECT_NONE;
    // The first file stands for all of them when the volumes are compared.
    return chooseDropEffect(keyState, allowed, onSameVolume(files_.front(), folder));
}

HRESULT FileDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    return guardedStep(effect, [&] {
        // Kept for DragOver, which OLE calls without the data object.
        files_ = filesOf(data);
        std::wstring folder;
        *effect = effectAt(keyState, point, *effect, folder);
    });
}

HRESULT FileDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    // The effect goes both ways: it arrives as the flags the source allows and leaves as the one
    // chosen, or none. It is worked out anew each time because the keys and the folder under the
    // pointer can change during the drag.
    return guardedStep(effect, [&] {
        std::wstring folder;
        *effect = effectAt(keyState, point, *effect, folder);
    });
}

HRESULT FileDropTarget::DragLeave() {
    files_.clear();
    return S_OK;
}

HRESULT FileDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    // The callback may revoke the window's registration, which releases us.
    const ComPtr<IDropTarget> keepAlive = [this] {
        // Since adopt takes over a reference without adding one, it is added here; the pointer
        // gives it back when Drop ends.
        AddRef();
        return adopt<IDropTarget>(this);
    }();
    return guardedStep(effect, [&] {
        files_ = filesOf(data);
        std::wstring folder;
        const DWORD chosen = effectAt(keyState, point, *effect, folder);
        // Empties the member before the shell starts work, so the finished drag leaves no paths
        // behind even if a later step fails.
        const std::vector<std::wstring> files = std::exchange(files_, {});
        *effect = DROPEFFECT_NONE;
        if (chosen == DROPEFFECT_NONE) return;
        // The effect was reset to none above, so the source hears of a copy, move or link only
        // when dropFiles succeeded. The callback below runs in either case, but not when no effect
        // could be chosen.
        if (dropFiles(owner_, files, folder, chosen)) *effect = chosen;
        if (dropped_) dropped_();
    });
}
