/*
 * Carries files between the program, the clipboard, drag and drop and the shell. Paths come in as
 * a CF_HDROP block, from the clipboard or from a data object, and are unpacked to a list;
 * pasteFiles and FileDropTarget::Drop hand that list to dropFiles, which turns the drop effect
 * into a shell copy, a shell move or new shortcuts. Going out, putFilesOnClipboard builds such a
 * block itself, while dragFilesOut lets the shell make the data object. A drop target holds the
 * paths read in DragEnter until DragLeave or Drop. The calling thread needs OLE initialised for
 * dragging and COM for shortcuts.
 */
#include "platform/FileTransfer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <shellapi.h>
#include <shlobj.h>

#include "core/Paths.h"
#include "platform/ErrorReport.h"
#include "platform/IdList.h"

namespace {
constexpr DWORD anyDropEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// The format has no fixed number: Windows gives every program that registers this name the same
// one, so asking once is enough.
UINT preferredDropEffectFormat() {
    static const UINT format = RegisterClipboardFormatW(L"Preferred DropEffect");
    return format;
}

// A new COM object starts with one reference, which the pointer takes over.
template <class Interface, class Object>
ComPtr<Interface> adopt(Object* object) {
    ComPtr<Interface> pointer;
    *pointer.put() = object;
    return pointer;
}

// A global memory block of ours until the clipboard takes it.
class GlobalMemory {
public:
    GlobalMemory() = default;
    // SetClipboardData wants movable memory, so the bytes are reached only through a lock. A
    // failed allocation leaves the handle null, which operator bool tells.
    explicit GlobalMemory(SIZE_T bytes) : block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)) {}
    GlobalMemory(GlobalMemory&& o) noexcept : block_(std::exchange(o.block_, nullptr)) {}
    GlobalMemory& operator=(GlobalMemory&&) = delete;
    ~GlobalMemory() { if (block_) GlobalFree(block_); }

    HGLOBAL get() const { return block_; }
    explicit operator bool() const { return block_ != nullptr; }
    // Gives the handle up without freeing it, for when the clipboard has accepted it.
    HGLOBAL release() { return std::exchange(block_, nullptr); }

private:
    HGLOBAL block_ = nullptr;
};

// A global block's bytes, locked for the scope.
class LockedBytes {
public:
    // Members are initialised in the order they are declared, so bytes_ is known when size_ is
    // worked out. GlobalSize may be more than was asked for at allocation: size() bounds the
    // reading but is not the length of the data. After a failed lock get() is null and size() is
    // 0.
    explicit LockedBytes(HGLOBAL block)
        : block_(block), bytes_(static_cast<BYTE*>(GlobalLock(block))), size_(bytes_ ? GlobalSize(block) : 0) {}
    ~LockedBytes() { if (bytes_) GlobalUnlock(block_); }
    LockedBytes(const LockedBytes&) = delete;
    LockedBytes& operator=(const LockedBytes&) = delete;

    BYTE* get() const { return bytes_; }
    SIZE_T size() const { return size_; }

private:
    HGLOBAL block_;
    BYTE* bytes_;
    SIZE_T size_;
};

// The clipboard, open for the scope. Another program may hold it for a moment.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) {
        // Ten tries with 20 ms after each failed one: the calling thread waits about 200 ms at
        // worst, and the scope then tests false.
        for (int attempt = 0; attempt < 10 && !(open_ = OpenClipboard(owner)); ++attempt) Sleep(20);
    }
    ~OpenClipboardScope() { if (open_) CloseClipboard(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

// A medium from IDataObject::GetData, released with the scope.
struct Medium {
    Medium() = default;
    // ReleaseStgMedium does nothing for a zeroed medium (TYMED_NULL), so no flag is needed for a
    // GetData that failed.
    ~Medium() { ReleaseStgMedium(&value); }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;
    STGMEDIUM value{};
};

bool sameText(const std::wstring& a, const std::wstring& b) {
    // Ordinal and without regard to case, close to how Windows compares file names; no language
    // rule can make two different names equal.
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> withoutEmpty(const std::vector<std::wstring>& paths) {
    std::vector<std::wstring> out;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(out), [](const std::wstring& p) { return !p.empty(); });
    return out;
}

// The shell's list form: each path ended by a NUL, the list by another. An empty path
// would end the list early, so callers pass none.
std::wstring nulList(const std::vector<std::wstring>& paths) {
    // C:\a and C:\b become C:\a, NUL, C:\b, NUL, NUL: 11 characters.
    std::wstring list;
    for (const auto& path : paths) {
        list += path;
        list += L'\0';
    }
    list += L'\0';
    return list;
}

// A folder as the shell takes it as a destination: no trailing backslash, except for a root.
std::wstring folderForShell(const std::wstring& folder) {
    // "D:\Work\" becomes "D:\Work", but "D:\" stays, because "D:" alone means the current folder
    // of that drive.
    if (folder.size() > 1 && folder.back() == L'\\' && folder[folder.size() - 2] != L':') return withoutTrailingBackslash(folder);
    return folder;
}

bool isSameFolder(const std::wstring& a, const std::wstring& b) {
    // With the backslash added to both, "C:\a" equals "C:\a\". Only the text is compared, so a
    // short name of the same folder does not match.
    return sameText(withTrailingBackslash(a), withTrailingBackslash(b));
}

bool livesIn(const std::wstring& path, const std::wstring& folder) {
    return isSameFolder(getParentFolder(path), folder);
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// "<stem><extension>", or "<stem> (2)<extension>" and up, whichever is neither on disk
// nor already promised to another item of the same operation.
std::wstring freePath(const std::wstring& folder, const std::wstring& stem, const std::wstring& extension,
                      std::vector<std::wstring>& promised) {
    const std::wstring base = withTrailingBackslash(folder) + stem;
    std::wstring candidate = base + extension;
    // With a.txt and a (2).txt on disk, the candidates are a.txt, a (2).txt and a (3).txt, and the
    // last one is returned.
    for (int n = 2; n < 10000; ++n) {
        const bool taken = exists(candidate) || std::any_of(promised.begin(), promised.end(), [&](const std::wstring& p) {
                               return sameText(p, candidate);
                           });
        if (!taken) break;
        candidate = base + L" (" + std::to_wstring(n) + L")" + extension;
    }
    // copyInto chooses all names before anything is copied, so the disk alone would give a path
    // listed twice the same name both times.
    promised.push_back(candidate);
    return candidate;
}

// A file's name split before its extension; folders and names like ".profile" have none.
std::pair<std::wstring, std::wstring> splitExtension(const std::wstring& name, bool folder) {
    const auto dot = name.find_last_of(L'.');
    // "archive.tar.gz" splits into "archive.tar" and ".gz"; a folder "v1.2" stays whole.
    if (folder || dot == std::wstring::npos || dot == 0) return {name, L""};
    return {name.substr(0, dot), name.substr(dot)};
}

bool runShellOperation(HWND owner, UINT function, const std::vector<std::wstring>& from,
                       const std::vector<std::wstring>& to, FILEOP_FLAGS flags) {
    // The structure only points into these lists, so they must live until the call returns.
    const std::wstring fromList = nulList(from);
    const std::wstring toList = nulList(to);
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = owner;
    operation.wFunc = function;
    operation.pFrom = fromList.c_str();
    operation.pTo = to.empty() ? nullptr : toList.c_str();
    operation.fFlags = flags;
    // A cancelled operation can still return 0, so the abort flag is asked too. False does not
    // mean that nothing happened: files handled before the stop stay as they are then.
    return SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
}

bool copyInto(HWND owner, const std::vector<std::wstring>& files, const std::wstring& folder) {
    // When no file comes from the folder itself, one destination serves them all. A single one
    // that does changes the form of the call: FOF_MULTIDESTFILES wants a destination for each
    // source, in the same order.
    const bool besideOriginals = std::any_of(files.begin(), files.end(), [&](const auto& f) { return livesIn(f, folder); });
    if (!besideOriginals) return runShellOperation(owner, FO_COPY, files, {folderForShell(folder)}, FOF_ALLOWUNDO);
    // FOF_RENAMEONCOLLISION alone makes the "- Copy" names on Windows, but Wine's shell
    // skips such a copy; naming each copy ourselves works on both.
    std::vector<std::wstring> destinations, promised;
    // C:\a\x.txt and C:\b\y.txt copied into C:\a get the destinations C:\a\x - Copy.txt and
    // C:\a\y.txt.
    for (const auto& file : files) {
        const std::wstring name = lastFolderName(file);
        if (!livesIn(file, folder)) {
            destinations.push_back(withTrailingBackslash(folder) + name);
            continue;
        }
        const auto [stem, extension] = splitExtension(name, isFolder(file));
        destinations.push_back(freePath(folder, stem + L" - Copy", extension, promised));
    }
    // The names of files from elsewhere were not checked against the disk; for them
    // FOF_RENAMEONCOLLISION has the shell find a new name on a clash.
    return runShellOperation(owner, FO_COPY, files, destinations,
                             FOF_ALLOWUNDO | FOF_MULTIDESTFILES | FOF_RENAMEONCOLLISION);
}

// What a shortcut to the target is called before " - Shortcut".
std::wstring linkStem(const std::wstring& target, bool folder) {
    const std::wstring name = lastFolderName(target);
    if (name.empty()) {  // a drive root names itself by its letter
        const auto colon = target.find(L':');
        // In "C:\" the colon is at 1, so the letter at 0 is taken. A colon at 0 has no letter
        // before it, and the target is then used whole.
        return colon != std::wstring::npos && colon > 0 ? target.substr(colon - 1, 1) : target;
    }
    return splitExtension(name, folder).first;
}

// The link object holds its settings in memory and only its IPersistFile side writes them, so a
// failure before Save leaves no file behind.
bool saveLink(const std::wstring& target, bool folder, const std::wstring& linkPath) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid())) ||
        FAILED(link->SetPath(target.c_str())))
        return false;
    // A program started through its shortcut expects to start in its own folder.
    if (!folder) link->SetWorkingDirectory(folderForShell(getParentFolder(target)).c_str());
    return SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.putVoid())) &&
           SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

// Bounded by the block's size: a CF_HDROP from another program is not trusted to end.
template <class Char>
std::vector<std::basic_string<Char>> splitNulList(const BYTE* bytes, SIZE_T size) {
    // The list may start at any byte offset, so it is copied into characters of its own rather
    // than read in place. The division drops an odd byte at the end.
    std::basic_string<Char> all(size / sizeof(Char), Char());
    std::memcpy(all.data(), bytes, all.size() * sizeof(Char));
    std::vector<std::basic_string<Char>> parts;
    // An empty string ends the list: a, NUL, b, NUL, NUL gives a and b, and padding behind that is
    // not looked at.
    for (std::size_t start = 0; start < all.size() && all[start] != Char();) {
        const std::size_t stop = all.find(Char(), start);
        if (stop == std::basic_string<Char>::npos) break;  // cut short: the last one is not whole
        parts.push_back(all.substr(start, stop - start));
        start = stop + 1;
    }
    return parts;
}

std::vector<std::wstring> pathsOfDropBlock(HGLOBAL block) {
    const LockedBytes bytes(block);
    // A failed lock has size 0 and ends here as well, as a block without paths.
    if (!bytes.get() || bytes.size() < sizeof(DROPFILES)) return {};
    DROPFILES header;
    std::memcpy(&header, bytes.get(), sizeof header);
    // pFiles is an offset from the start of the block, set by whoever filled it. Past the end it
    // would also make the subtraction below wrap round to a huge size.
    if (header.pFiles >= bytes.size()) return {};
    const BYTE* list = bytes.get() + header.pFiles;
    const SIZE_T listSize = bytes.size() - header.pFiles;
    if (header.fWide) return splitNulList<wchar_t>(list, listSize);
    // Old programs still put ANSI names here.
    std::vector<std::wstring> paths;
    for (const auto& narrow : splitNulList<char>(list, listSize)) {
        std::wstring path(narrow.size(), L'\0');
        // ANSI text never needs more UTF-16 units than it has bytes, so the buffer is long enough;
        // the returned count cuts it to the real length. A failed conversion returns 0, and the
        // empty path is left out.
        path.resize(std::size_t(MultiByteToWideChar(CP_ACP, 0, narrow.data(), int(narrow.size()), path.data(), int(path.size()))));
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

GlobalMemory dropFilesBlock(const std::vector<std::wstring>& paths) {
    const std::wstring list = nulList(paths);
    // For the single path C:\a this is a header of 20 bytes and 6 characters of 2 bytes, 32 bytes
    // in all.
    GlobalMemory block(sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    if (!block) return block;
    // Keeps its own copy of the handle, so the block is unlocked on return even though ownership
    // has moved to the result by then.
    const LockedBytes bytes(block.get());
    if (!bytes.get()) return GlobalMemory();
    DROPFILES header{};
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

// What one opening of the clipboard gave. The paths are empty when it could not be opened or held
// no files.
struct ClipboardFiles {
    std::vector<std::wstring> paths;
    DWORD effect = DROPEFFECT_COPY;  // what a source that says nothing means
    DWORD sequence = 0;
};

ClipboardFiles readClipboardFiles(HWND owner) {
    ClipboardFiles files;
    const OpenClipboardScope clipboard(owner);
    if (!clipboard) return files;
    // Taken while the clipboard is open, when no other program can change it, so the number
    // belongs to exactly the contents read here.
    files.sequence = GetClipboardSequenceNumber();
    // Handles from GetClipboardData stay the clipboard's: they are locked and read, not freed.
    if (HANDLE drop = GetClipboardData(CF_HDROP)) files.paths = pathsOfDropBlock(drop);
    if (HANDLE effect = GetClipboardData(preferredDropEffectFormat())) {
        const LockedBytes bytes(effect);
        // A block too short for a DWORD leaves the copy set by default.
        if (bytes.get() && bytes.size() >= sizeof(DWORD)) std::memcpy(&files.effect, bytes.get(), sizeof(DWORD));
    }
    return files;
}

// The volume a path lies on, as its root ("C:\", "\\server\share\", a mount folder).
std::wstring volumeOf(const std::wstring& path) {
    // The buffer grows with the path, with room for one more backslash and the closing NUL, as a
    // path may be longer than MAX_PATH.
    std::wstring root(std::max<std::size_t>(path.size() + 2, MAX_PATH + 1), L'\0');
    if (GetVolumePathNameW(path.c_str(), root.data(), DWORD(root.size()))) {
        // Cuts off the unused zeros, which would otherwise count as text when roots are compared.
        root.resize(std::wcslen(root.c_str()));
        return withTrailingBackslash(root);
    }
    // A drive or share the system cannot reach still has a root by its name.
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L'\\';
    if (path.starts_with(L"\\\\")) {
        // In "\\srv\pub\x" the backslashes are found at 5 and 9, and the first 9 characters give
        // "\\srv\pub\". When either is absent, share is npos and the whole path serves as the
        // root.
        const auto server = path.find(L'\\', 2);
        const auto share = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
        return withTrailingBackslash(path.substr(0, share));
    }
    return {};
}

bool onSameVolume(const std::wstring& a, const std::wstring& b) {
    const std::wstring rootA = volumeOf(a);
    // Two paths without a known root would compare as equal. Counting them as different makes a
    // drop without keys a copy, which leaves the source in place.
    return !rootA.empty() && sameText(rootA, volumeOf(b));
}

// Our side of a drag, which OLE asks whether to go on. It lives by its reference count and deletes
// itself when the last reference goes.
class DropSource final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDropSource) return E_NOINTERFACE;
        *object = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because the member no longer exists after the delete.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
        // Escape goes before the buttons. The drop comes once neither the left nor the right
        // button is down, so a drag can be made with either.
        if (escapePressed) return DRAGDROP_S_CANCEL;
        if (!(keyState & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    std::atomic<ULONG> references_{1};
};

// Runs a drop target's step: a failure of the program's callbacks goes to the error box
// and the drag goes on as "no drop here", instead of unwinding into OLE.
template <class Step>
HRESULT guardedStep(DWORD* effect, Step step) {
    // runGuarded returns normally even after it has shown a failure, so only this flag tells that
    // the step reached its end. The outer catch takes what runGuarded lets through, including an
    // exception from the error reporter.
    bool done = false;
    try {
        runGuarded([&] {
            step();
            done = true;
        });
    } catch (...) {
    }
    // On entry the effect holds what the source allows; left alone after a failure, it would read
    // as an accepted drop.
    if (!done && effect) *effect = DROPEFFECT_NONE;
    return done ? S_OK : E_UNEXPECTED;
}
}  // namespace

void putFilesOnClipboard(HWND owner, const std::vector<std::wstring>& paths, bool cut) {
    const std::vector<std::wstring> files = withoutEmpty(paths);
    if (files.empty()) return;
    // Both blocks are made before the clipboard is opened, so when memory is short its old
    // contents stay.
    GlobalMemory drop = dropFilesBlock(files);
    GlobalMemory effect = dwordBlock(cut ? DROPEFFECT_MOVE : DROPEFFECT_COPY);
    if (!drop || !effect) return;
    const OpenClipboardScope clipboard(owner);
    // EmptyClipboard drops the old contents and makes the window that opened the clipboard its
    // owner; it has to come before the new data is set.
    if (!clipboard || !EmptyClipboard()) return;
    // The clipboard owns what it accepted.
    if (SetClipboardData(CF_HDROP, drop.get())) drop.release();
    // A block that was refused keeps its handle here and is freed by its destructor.
    if (SetClipboardData(preferredDropEffectFormat(), effect.get())) effect.release();
}

// Works without opening the clipboard. It tells that a file list is there, not that a path can be
// read from it.
bool clipboardHasFiles() { return IsClipboardFormatAvailable(CF_HDROP); }

bool pasteFiles(HWND owner, const std::wstring& targetFolder) {
    // The clipboard is closed again when this returns, so other programs can use it while the
    // shell copies or asks questions.
    const ClipboardFiles files = readClipboardFiles(owner);
    if (files.paths.empty()) return false;
    // A source that allows both leaves the choice to us, and a copy loses nothing.
    const bool move = (files.effect & DROPEFFECT_MOVE) && !(files.effect & DROPEFFECT_COPY);
    // After a failed or cancelled operation the clipboard keeps its list, also for a cut, and the
    // paste can be repeated.
    if (!dropFiles(owner, files.paths, targetFolder, move ? DROPEFFECT_MOVE : DROPEFFECT_COPY)) return false;
    if (move) {
        // The moved files are gone from where the clipboard says they are. Whatever was
        // put there while the shell worked is newer and stays.
        const OpenClipboardScope clipboard(owner);
        if (clipboard && GetClipboardSequenceNumber() == files.sequence) EmptyClipboard();
    }
    return true;
}

// Neither case passes FOF_NOCONFIRMATION, so asking the user is left to the shell. Without
// FOF_ALLOWUNDO the files do not go to the bin.
bool recycleFiles(HWND owner, const std::vector<std::wstring>& paths, bool permanently) {
    const std::vector<std::wstring> files = withoutEmpty(paths);
    if (files.empty()) return false;
    // Without FOF_WANTNUKEWARNING, what cannot go to the bin would be deleted without a word.
    return runShellOperation(owner, FO_DELETE, files, {}, FILEOP_FLAGS(permanently ? 0 : FOF_ALLOWUNDO | FOF_WANTNUKEWARNING));
}

// With all effects allowed, Ctrl copies, Shift moves, and Alt or Ctrl+Shift links. Without a key,
// the same volume means a move and another one a copy.
DWORD chooseDropEffect(DWORD keyState, DWORD allowed, bool sameVolume) {
    const bool control = keyState & MK_CONTROL, shift = keyState & MK_SHIFT;
    DWORD wanted = sameVolume ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    if ((keyState & MK_ALT) || (control && shift))
        wanted = DROPEFFECT_LINK;
    else if (control)
        wanted = DROPEFFECT_COPY;
    else if (shift)
        wanted = DROPEFFECT_MOVE;
    // What the source allows goes before the keys: Shift on a source that allows only copying
    // gives a copy. The fallbacks begin with copy, which leaves the source untouched.
    if (allowed & wanted) return wanted;
    for (const DWORD fallback : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
        if (allowed & fallback) return fallback;
    return DROPEFFECT_NONE;
}

// One target that fails makes the result false but does not stop the others.
bool createLinks(const std::vector<std::wstring>& targets, const std::wstring& folder) {
    bool all = !targets.empty();
    for (const auto& target : withoutEmpty(targets)) {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            all = false;
            continue;
        }
        const bool folderTarget = attributes & FILE_ATTRIBUTE_DIRECTORY;
        // A new list for each target is enough, because a saved shortcut is already on disk when
        // the next name is sought: two files a.txt from different folders give "a - Shortcut.lnk"
        // and "a - Shortcut (2).lnk".
        std::vector<std::wstring> promised;
        const std::wstring linkPath = freePath(folder, linkStem(target, folderTarget) + L" - Shortcut", L".lnk", promised);
        if (!saveLink(target, folderTarget, linkPath)) all = false;
    }
    return all;
}

// The effect must be a single flag; a combination matches no case and returns false. False also
// means that nothing was left to do.
bool dropFiles(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& targetFolder, DWORD effect) {
    std::vector<std::wstring> files = withoutEmpty(paths);
    // A folder dropped onto itself stays where it is.
    std::erase_if(files, [&](const std::wstring& f) { return isSameFolder(f, targetFolder); });
    if (files.empty() || targetFolder.empty()) return false;
    switch (effect) {
    case DROPEFFECT_COPY:
        return copyInto(owner, files, targetFolder);
    case DROPEFFECT_MOVE:
        // Files already in the folder have nowhere to move. For a copy they are kept in the list,
        // since copyInto makes a second file beside them.
        std::erase_if(files, [&](const std::wstring& f) { return livesIn(f, targetFolder); });
        return !files.empty() &&
               runShellOperation(owner, FO_MOVE, files, {folderForShell(targetFolder)}, FOF_ALLOWUNDO);
    case DROPEFFECT_LINK:
        return createLinks(files, targetFolder);
    default:
        return false;
    }
}

std::vector<std::wstring> filesOf(IDataObject* data) {
    if (!data) return {};
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    Medium medium;
    // The medium is a union, so its type is checked before hGlobal is read. The paths are copied
    // out before the medium releases the block.
    if (data->GetData(&format, &medium.value) != S_OK || medium.value.tymed != TYMED_HGLOBAL) return {};
    return pathsOfDropBlock(medium.value.hGlobal);
}

ComPtr<IDataObject> shellDataObjectOf(const std::vector<std::wstring>& paths) {
    const std::vector<std::wstring> files = withoutEmpty(paths);
    if (files.empty()) return {};
    std::vector<IdList> items;
    for (const auto& file : files) {
        // GetUIObjectOf takes children of one folder only. One file from another folder, or one
        // that cannot be parsed, makes the whole result empty, so a drag never carries just part
        // of the selection.
        if (!livesIn(file, getParentFolder(files.front()))) return {};
        PIDLIST_ABSOLUTE parsed = nullptr;
        if (FAILED(SHParseDisplayName(file.c_str(), nullptr, &parsed, 0, nullptr))) return {};
        items.emplace_back(parsed);
    }
    ComPtr<IShellFolder> parent;
    if (FAILED(SHBindToParent(items.front().get(), IID_IShellFolder, parent.putVoid(), nullptr))) return {};
    std::vector<PCUITEMID_CHILD> children;
    // ILFindLastID points into the full ID list, so the items must stay alive until the data
    // object has been made.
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
    // DoDragDrop returns only when the drag is over. Cancelling gives DRAGDROP_S_CANCEL, which is
    // a success code too, so SUCCEEDED would not tell the two apart.
    return DoDragDrop(data.get(), source.get(), anyDropEffect, &effect) == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// RegisterDragDrop takes a reference of its own until RevokeDragDrop, so the target can outlive
// the pointer returned here.
ComPtr<IDropTarget> FileDropTarget::create(HWND owner, FolderAt folderAt, std::function<void()> dropped) {
    return adopt<IDropTarget>(new FileDropTarget(owner, std::move(folderAt), std::move(dropped)));
}

FileDropTarget::FileDropTarget(HWND owner, FolderAt folderAt, std::function<void()> dropped)
    : owner_(owner), folderAt_(std::move(folderAt)), dropped_(std::move(dropped)) {}

HRESULT FileDropTarget::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDropTarget) return E_NOINTERFACE;
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
}

ULONG FileDropTarget::AddRef() { return ++references_; }

ULONG FileDropTarget::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

// Leaves folder empty when there is nowhere to drop. The first file's volume decides for all:
// without keys, C:\a and D:\b dropped together on a folder of C: are both moved.
DWORD FileDropTarget::effectAt(DWORD keyState, POINTL point, DWORD allowed, std::wstring& folder) const {
    folder.clear();
    if (files_.empty() || !folderAt_) return DROPEFFECT_NONE;
    // OLE gives the point in screen coordinates and it is passed on like that; turning it into a
    // window's own is up to the callback.
    folder = folderAt_(POINT{point.x, point.y});
    if (folder.empty()) return DROPEFFECT_NONE;
    return chooseDropEffect(keyState, allowed, onSameVolume(files_.front(), folder));
}

HRESULT FileDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    // The effect comes in as all those the source allows and goes out as the one chosen.
    return guardedStep(effect, [&] {
        files_ = filesOf(data);
        std::wstring folder;
        *effect = effectAt(keyState, point, *effect, folder);
    });
}

HRESULT FileDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    // The files stay the same during a drag, but the keys and the folder under the pointer may
    // change between calls.
    return guardedStep(effect, [&] {
        std::wstring folder;
        *effect = effectAt(keyState, point, *effect, folder);
    });
}

// OLE calls this instead of Drop when the pointer leaves the window or the drag is cancelled over
// it.
HRESULT FileDropTarget::DragLeave() {
    files_.clear();
    return S_OK;
}

HRESULT FileDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    // The callback may revoke the window's registration, which releases us.
    const ComPtr<IDropTarget> keepAlive = [this] {
        // adopt adds no reference, so one is taken for it first; otherwise keepAlive would on
        // return release a reference that belongs to another holder.
        AddRef();
        return adopt<IDropTarget>(this);
    }();
    return guardedStep(effect, [&] {
        files_ = filesOf(data);
        std::wstring folder;
        // Must come before the effect is reset below, as it still holds what the source allows.
        const DWORD chosen = effectAt(keyState, point, *effect, folder);
        // Emptied before the shell works, because its windows handle messages and the operation
        // may throw: no path of this drag is left for a later one.
        const std::vector<std::wstring> files = std::exchange(files_, {});
        *effect = DROPEFFECT_NONE;
        if (chosen == DROPEFFECT_NONE) return;
        if (dropFiles(owner_, files, folder, chosen)) *effect = chosen;
        // Also called after a failed or cancelled operation, since some of the files may have
        // arrived by then.
        if (dropped_) dropped_();
    });
}
