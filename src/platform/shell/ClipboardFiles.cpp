/*
 * Puts file lists on the clipboard and pastes them from it, together with the flag that tells a
 * cut from a copy. Putting builds both memory blocks first, then opens and empties the clipboard
 * and hands them over. Pasting copies the list and flag out, closes the clipboard, lets dropFiles
 * do the work and reopens the clipboard only after a move. Ownership of memory and the open
 * clipboard are held by scope objects, so early returns clean up.
 */
#include "platform/shell/ClipboardFiles.h"

#include <cstring>
#include <utility>

#include <shlobj.h>

#include "platform/shell/PathLists.h"
#include "platform/shell/ShellFileOps.h"

using namespace pathlists;

namespace {
// The system gives every program the same number for the same format name, so registering once per
// process is enough.
UINT preferredDropEffectFormat() {
    static const UINT format = RegisterClipboardFormatW(L"Preferred DropEffect");
    return format;
}

// A global memory block of ours until the clipboard takes it.
class GlobalMemory {
public:
    GlobalMemory() = default;
    explicit GlobalMemory(SIZE_T bytes) : block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)) {}
    GlobalMemory(GlobalMemory&& o) noexcept : block_(std::exchange(o.block_, nullptr)) {}
    GlobalMemory& operator=(GlobalMemory&&) = delete;
    ~GlobalMemory() { if (block_) GlobalFree(block_); }

    HGLOBAL get() const { return block_; }
    explicit operator bool() const { return block_ != nullptr; }
    // Gives up the block without freeing it, for when the clipboard has become its owner; the
    // destructor then finds null.
    HGLOBAL release() { return std::exchange(block_, nullptr); }

private:
    HGLOBAL block_ = nullptr;
};

// The clipboard, open for the scope. Another program may hold it for a moment.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) {
        // Tries ten times with 20 ms after each failure, so a clipboard that stays busy blocks the
        // calling thread for about 200 ms. Users must test the scope before touching the
        // clipboard.
        for (int attempt = 0; attempt < 10 && !(open_ = OpenClipboard(owner)); ++attempt) Sleep(20);
    }
    ~OpenClipboardScope() { if (open_) CloseClipboard(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

// Builds a CF_HDROP block: a DROPFILES header followed directly by the list of paths. An empty
// result means that memory ran out or could not be locked.
GlobalMemory dropFilesBlock(const std::vector<std::wstring>& paths) {
    const std::wstring list = nulList(paths);
    GlobalMemory block(sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    if (!block) return block;
    const LockedBytes bytes(block.get());
    if (!bytes.get()) return GlobalMemory();
    DROPFILES header{};
    // The offset from the start of the block to the first path; readers find the list by it.
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(bytes.get(), &header, sizeof header);
    std::memcpy(bytes.get() + sizeof header, list.data(), list.size() * sizeof(wchar_t));
    return block;
}

GlobalMemory dwordBlock(DWORD value) {
    GlobalMemory block(sizeof value);
    if (!block) return block;
    const LockedBytes bytes(block.get());
    if (!bytes.get()) return GlobalMemory();
    std::memcpy(bytes.get(), &value, sizeof value);
    return block;
}

struct FilesOnClipboard {
    std::vector<std::wstring> paths;
    DWORD effect = DROPEFFECT_COPY;  // what a source that says nothing means
    DWORD sequence = 0;
};

FilesOnClipboard readClipboardFiles(HWND owner) {
    FilesOnClipboard files;
    const OpenClipboardScope clipboard(owner);
    if (!clipboard) return files;
    // Read while the clipboard is open, so no other program can change the contents between this
    // number and the data below.
    files.sequence = GetClipboardSequenceNumber();
    // Handles from GetClipboardData stay the clipboard's: they are not freed here, and their
    // contents are copied before it closes.
    if (HANDLE drop = GetClipboardData(CF_HDROP)) files.paths = pathsOfDropBlock(drop);
    if (HANDLE effect = GetClipboardData(preferredDropEffectFormat())) {
        const LockedBytes bytes(effect);
        // A block too short for a DWORD is ignored and leaves the default, copy.
        if (bytes.get() && bytes.size() >= sizeof(DWORD)) std::memcpy(&files.effect, bytes.get(), sizeof(DWORD));
    }
    return files;
}
}  // namespace

void putFilesOnClipboard(HWND owner, const std::vector<std::wstring>& paths, bool cut) {
    const std::vector<std::wstring> files = withoutEmpty(paths);
    if (files.empty()) return;
    // Both blocks are made before the clipboard is opened, so a lack of memory leaves the old
    // contents in place.
    GlobalMemory drop = dropFilesBlock(files);
    GlobalMemory effect = dwordBlock(cut ? DROPEFFECT_MOVE : DROPEFFECT_COPY);
    if (!drop || !effect) return;
    const OpenClipboardScope clipboard(owner);
    if (!clipboard || !EmptyClipboard()) return;
    // The clipboard owns what it accepted.
    if (SetClipboardData(CF_HDROP, drop.get())) drop.release();
    // A block the clipboard refuses is still ours, and its destructor frees it.
    if (SetClipboardData(preferredDropEffectFormat(), effect.get())) effect.release();
}

bool clipboardHasFiles() { return IsClipboardFormatAvailable(CF_HDROP); }

// Moves only when the flag names move without copy: 2 (move) moves, while 3 (copy and move) and 5
// (copy and link) copy.
bool pasteFiles(HWND owner, const std::wstring& targetFolder) {
    const FilesOnClipboard files = readClipboardFiles(owner);
    if (files.paths.empty()) return false;
    // A source that allows both leaves the choice to us, and a copy loses nothing.
    const bool move = (files.effect & DROPEFFECT_MOVE) && !(files.effect & DROPEFFECT_COPY);
    // The clipboard is already closed here, so other programs can use it during a long operation.
    if (!dropFiles(owner, files.paths, targetFolder, move ? DROPEFFECT_MOVE : DROPEFFECT_COPY)) return false;
    if (move) {
        // The moved files are gone from where the clipboard says they are. Whatever was
        // put there while the shell worked is newer and stays.
        const OpenClipboardScope clipboard(owner);
        // The sequence number changes with the contents: if 41 was read and it is now 42, someone
        // has put in something new, and it is kept.
        if (clipboard && GetClipboardSequenceNumber() == files.sequence) EmptyClipboard();
    }
    return true;
}
