/*
 * Tests moving files between programs and folders: clipboard copy, cut and paste, shortcuts,
 * drops, dragging out and deletion. The helpers at the top play the other program: they write raw
 * clipboard formats, serve fixed data objects and read back what the code under test left behind.
 * The tests then compare real folders, shortcut files and recycle bin counts with what is
 * expected. They share the one system clipboard, so a test that reads it first puts its own
 * content there. Operations that ask the user something run with an answerer already in place.
 */
#include "platform/FileTransfer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/Ole.h"
#include "support/GuiTest.h"
#include "support/TempFolder.h"

namespace {
using Paths = std::vector<std::wstring>;
using ClipboardContent = std::vector<std::pair<UINT, std::string>>;
constexpr DWORD anyEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// Registering a name again gives the same id, so asking anew at each use needs no stored value.
UINT preferredEffectFormat() { return RegisterClipboardFormatW(L"Preferred DropEffect"); }

// The length is passed along, so zero bytes inside the data are kept.
std::string bytesOf(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }
// The terminating NUL counts: the text "kept" gives (4 + 1) * 2 = 10 bytes.
std::string bytesOf(const std::wstring& text) { return bytesOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t)); }

// CF_HDROP as other programs write it: wide, or ANSI as old ones still do.
std::string dropFilesBytes(const Paths& paths, bool wide = true) {
    DROPFILES header{};
    // pFiles is the offset from the start of the header to the first path, so the list has to
    // follow the header directly. fWide tells the reader how wide the characters are.
    header.pFiles = sizeof header;
    header.fWide = wide;
    std::string bytes = bytesOf(&header, sizeof header);
    for (const auto& path : paths) {
        if (wide) {
            bytes += bytesOf(path);
            continue;
        }
        // Two bytes are reserved per UTF-16 unit, then the string is cut to the length the
        // conversion reports. The source length is given without its NUL, so the NUL is added
        // below.
        std::string narrow(path.size() * 2 + 1, '\0');
        narrow.resize(std::size_t(WideCharToMultiByte(CP_ACP, 0, path.c_str(), int(path.size()), narrow.data(),
                                                      int(narrow.size()), nullptr, nullptr)));
        bytes += narrow + '\0';
    }
    // An empty string ends the list: one more NUL, two bytes when wide and one when ANSI. Without
    // paths it is all that follows the header.
    bytes.append(wide ? sizeof(wchar_t) : 1, '\0');
    return bytes;
}

// Replaces the clipboard's content, as another program would.
void setClipboard(HWND owner, const ClipboardContent& content) {
    // A failed assertion leaves this helper but not the test that called it.
    ASSERT_TRUE(OpenClipboard(owner));
    // Must come between opening and setting: it frees the former content and makes the given
    // window the clipboard's owner. With empty content the clipboard simply stays empty.
    EmptyClipboard();
    for (const auto& [format, bytes] : content) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        // After success the block belongs to the system and must not be freed here; after a
        // failure it is still ours.
        if (!SetClipboardData(format, block)) GlobalFree(block);
    }
    CloseClipboard();
}

// Copies the bytes of one format, or gives nullopt if the clipboard cannot be opened or does not
// hold it. GlobalSize may report more than was asked for at allocation, so callers compare just
// the leading bytes.
std::optional<std::string> clipboardBytes(UINT format) {
    if (!OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::string> bytes;
    // The handle remains the clipboard's: its bytes are copied before CloseClipboard, and it is
    // not freed.
    if (HANDLE block = GetClipboardData(format)) {
        bytes = bytesOf(GlobalLock(block), GlobalSize(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return bytes;
}

std::vector<std::wstring> namesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().wstring());
    // Directory iteration promises no order, so sorting makes the lists comparable. The order is
    // by character code: "a - Copy (2).txt" comes before "a - Copy.txt", since a space is lower
    // than a dot.
    std::sort(names.begin(), names.end());
    return names;
}

// Where a shortcut leads: by its id list (which Windows follows) and by its path text.
struct LinkTarget {
    std::wstring byIdList, byPath;
};
// Loads the shortcut file through the shell's own link object, which needs COM running on this
// thread. If the object cannot be made or the file not loaded, both fields say so; a part that
// cannot be read on its own stays empty.
LinkTarget linkTarget(const std::wstring& linkFile) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.putVoid())) || FAILED(file->Load(linkFile.c_str(), STGM_READ)))
        return {L"<unreadable>", L"<unreadable>"};
    LinkTarget target;
    PIDLIST_ABSOLUTE idList = nullptr;
    wchar_t path[MAX_PATH] = L"";
    if (SUCCEEDED(link->GetIDList(&idList)) && idList && SHGetPathFromIDListW(idList, path)) target.byIdList = path;
    // GetIDList allocates the list with the COM task allocator and leaves it to the caller.
    // CoTaskMemFree accepts null, so no list needs no special case.
    CoTaskMemFree(idList);
    if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0))) target.byPath = path;
    return target;
}

bool fitsAnsi(const std::wstring& text) {
    BOOL lossy = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), int(text.size()), nullptr, 0, nullptr, &lossy);
    return !lossy;
}

// Gives -1 when the query fails, which no real count can be. The root, such as C:\, selects the
// drive whose bin is counted.
std::int64_t itemsInRecycleBin(const std::wstring& root) {
    // The first member is the structure's size, which has to be set before the call; the others
    // start at zero.
    SHQUERYRBINFO info{sizeof info};
    return SUCCEEDED(SHQueryRecycleBinW(root.c_str(), &info)) ? info.i64NumItems : -1;
}

// A data object as another program hands it over: fixed formats, each in global memory.
class TestDataObject final : public IDataObject {
public:
    explicit TestDataObject(ClipboardContent formats) : formats_(std::move(formats)) {}

    // Hands out the pointer without adding a reference, as the count below is not real.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = (iid == IID_IUnknown || iid == IID_IDataObject) ? static_cast<IDataObject*>(this) : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    // Lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // Non-zero and constant, so no release ever deletes the object. It has to outlive the calls it
    // is passed to.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // Makes a new block per request, so a reader may free its copy and ask again. The cleared
    // medium leaves pUnkForRelease null, which makes the receiver the block's owner.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        const auto* bytes = find(*format);
        if (!bytes) return DV_E_FORMATETC;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
        std::memcpy(GlobalLock(block), bytes->data(), bytes->size());
        GlobalUnlock(block);
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override { return find(*format) ? S_OK : DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        // Cleared even though the call fails, so that no caller follows a stale device pointer.
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    // Without an enumerator a reader has to ask for the formats it knows through QueryGetData or
    // GetData.
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    const std::string* find(const FORMATETC& format) const {
        // tymed is a set of bits, so global memory may be one of several media the caller accepts.
        // Aspect and index are not looked at, and with a format listed twice the first entry wins.
        if (!(format.tymed & TYMED_HGLOBAL)) return nullptr;
        for (const auto& [id, bytes] : formats_)
            if (id == format.cfFormat) return &bytes;
        return nullptr;
    }
    ClipboardContent formats_;
};

class FileTransferTest : public testing::Test {
protected:
    FileTransferTest() : window(L"file transfer") {}
    HWND owner() const { return window.handle(); }

    // Members are built in this order and destroyed in reverse, so ole is there before the folder
    // and the window and goes after them.
    OleApartment ole;
    TempFolder folder;
    guitest::TestWindow window;
};
}  // namespace

// --- the clipboard ---

TEST_F(FileTransferTest, TheClipboardGetsAWideFileListAndTheEffect) {
    // The part below the temporary folder alone has 150 + 1 + 150 + 4 = 305 characters, more than
    // MAX_PATH (260), so a fixed path buffer would not hold it.
    const std::wstring longPath = folder / (std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b') + L".txt");
    // The names hold what careless handling would change: a percent pair that looks like an
    // environment variable, an ampersand, and characters outside the ANSI code page or needing two
    // UTF-16 units.
    const Paths paths = {folder / L"R&D 100% %PATH%.txt", folder / L"한 😀", longPath};
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        putFilesOnClipboard(owner(), paths, cut);
        EXPECT_TRUE(clipboardHasFiles());
        const auto drop = clipboardBytes(CF_HDROP);
        const std::string expected = dropFilesBytes(paths);
        // The block may be larger than the list put into it, so the size is a lower bound and just
        // the leading bytes are compared.
        ASSERT_TRUE(drop && drop->size() >= expected.size());
        EXPECT_EQ(drop->substr(0, expected.size()), expected);
        const auto effect = clipboardBytes(preferredEffectFormat());
        ASSERT_TRUE(effect && effect->size() >= sizeof(DWORD));
        DWORD value = 0;
        // Copied out rather than read through a cast, as the string's bytes need not be aligned
        // for a DWORD.
        std::memcpy(&value, effect->data(), sizeof value);
        EXPECT_EQ(value, cut ? DWORD(DROPEFFECT_MOVE) : DWORD(DROPEFFECT_COPY));

        ComPtr<IDataObject> data;
        // The list must also be readable through OLE, as a data object, with the order and the
        // long path intact.
        ASSERT_EQ(OleGetClipboard(data.put()), S_OK);
        EXPECT_EQ(filesOf(data.get()), paths);
    }
}

TEST_F(FileTransferTest, NoFilesLeaveTheClipboardAsItWas) {
    setClipboard(owner(), {{CF_UNICODETEXT, bytesOf(std::wstring(L"kept"))}});
    putFilesOnClipboard(owner(), {}, false);
    // A list that holds just an empty path counts as no files. Had either call emptied the
    // clipboard first, the text would be gone.
    putFilesOnClipboard(owner(), {L""}, true);
    EXPECT_FALSE(clipboardHasFiles());
    // The first 10 bytes are the four letters and their NUL. If the text were missing, value_or
    // gives an empty string and the comparison fails without throwing.
    EXPECT_EQ(clipboardBytes(CF_UNICODETEXT).value_or("").substr(0, 10), bytesOf(std::wstring(L"kept")));
}

TEST_F(FileTransferTest, CopyAndPasteIntoAnotherFolder) {
    const Paths names = {L"R&D.txt", L"100% %PATH%.txt", L"한.txt", L"😀.txt"};
    Paths sources;
    // The contents differ, from "content 0" to "content 3", so a file copied under another's name
    // would be noticed.
    for (std::size_t i = 0; i < names.size(); ++i)
        sources.push_back(folder.writeFile(L"src\\" + names[i], "content " + std::to_string(i)));
    folder.writeFile(L"src\\폴더 & 😀\\inner.txt", "inner");
    // The folder itself is listed, not the file in it, so the paste has to bring its content
    // along.
    sources.push_back(folder / L"src\\폴더 & 😀");
    const std::wstring target = folder.makeFolder(L"dst");

    putFilesOnClipboard(owner(), sources, false);
    ASSERT_TRUE(pasteFiles(owner(), target));
    for (const auto& name : names) {
        SCOPED_TRACE(testing::Message() << name);
        ASSERT_TRUE(folder.exists(L"dst\\" + name));
        EXPECT_EQ(folder.readFile(L"dst\\" + name), folder.readFile(L"src\\" + name));
    }
    EXPECT_EQ(folder.readFile(L"dst\\폴더 & 😀\\inner.txt"), "inner");
    // Equal name lists show that nothing was renamed or left out, and that the copy took nothing
    // from the source.
    EXPECT_EQ(namesIn(folder / L"src"), namesIn(target));

    // A copy stays on the clipboard for more pastes.
    EXPECT_TRUE(clipboardHasFiles());
    ASSERT_TRUE(pasteFiles(owner(), folder.makeFolder(L"again")));
    EXPECT_EQ(namesIn(folder / L"again"), namesIn(target));
}

TEST_F(FileTransferTest, CutAndPasteMovesOnceAndEmptiesTheClipboard) {
    const std::wstring file = folder.writeFile(L"src\\한 R&D.txt", "moved");
    const std::wstring sub = folder.writeFile(L"src\\sub\\inner.txt", "inner");
    const std::wstring target = folder.makeFolder(L"dst");

    // A folder is cut together with a file, so the move has to carry what lies inside it too.
    putFilesOnClipboard(owner(), {file, folder / L"src\\sub"}, true);
    ASSERT_TRUE(pasteFiles(owner(), target));
    EXPECT_TRUE(namesIn(folder / L"src").empty());
    EXPECT_EQ(folder.readFile(L"dst\\한 R&D.txt"), "moved");
    EXPECT_EQ(folder.readFile(L"dst\\sub\\inner.txt"), "inner");
    // After the move the listed paths lead nowhere, so the list is dropped, and the second paste
    // below finds nothing to do and returns false.
    EXPECT_FALSE(clipboardHasFiles());

    const std::wstring other = folder.makeFolder(L"other");
    EXPECT_FALSE(pasteFiles(owner(), other));
    EXPECT_TRUE(namesIn(other).empty());
}

TEST_F(FileTransferTest, PasteWithoutFilesDoesNothing) {
    const std::wstring target = folder.makeFolder(L"dst");
    // The last case is a well-formed list, header and closing NUL, without a path. Its effect
    // bytes 2, 0, 0, 0 are DROPEFFECT_MOVE as a little-endian DWORD; the explicit length 4 keeps
    // the zero bytes in the string.
    const struct {
        const char* what;
        ClipboardContent content;
    } cases[] = {
        {"empty clipboard", {}},
        {"text", {{CF_UNICODETEXT, bytesOf(folder / L"dst")}}},
        {"a file list with no files", {{CF_HDROP, dropFilesBytes({})}, {preferredEffectFormat(), std::string("\2\0\0\0", 4)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setClipboard(owner(), c.content);
        EXPECT_FALSE(pasteFiles(owner(), target));
        EXPECT_TRUE(namesIn(target).empty());
    }
    setClipboard(owner(), {});
    EXPECT_FALSE(clipboardHasFiles());
}

TEST_F(FileTransferTest, FilesOfOtherProgramsWithoutAnEffectArePastedAsCopies) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide" : "ANSI");
        // The ANSI round uses plain ASCII for the file name, which converts without loss whatever
        // the system's code page is.
        const std::wstring name = wide ? L"wide 한.txt" : L"ansi.txt";
        const std::wstring source = folder.writeFile(L"src\\" + name, "x");
        const std::wstring target = folder.makeFolder(wide ? L"w" : L"a");
        // No preferred effect is set beside the list. Taking that for a cut would remove another
        // program's files, so the source has to stay and the clipboard has to keep its list.
        setClipboard(owner(), {{CF_HDROP, dropFilesBytes({source}, wide)}});
        ASSERT_TRUE(pasteFiles(owner(), target));
        EXPECT_TRUE(folder.exists(L"src\\" + name));
        EXPECT_EQ(namesIn(target), Paths{name});
        EXPECT_TRUE(clipboardHasFiles());
    }
}

TEST_F(FileTransferTest, CopiesPastedBesideTheirOriginalsGetCopyNames) {
    const std::wstring here = folder.makeFolder(L"here");
    const Paths sources = {folder.writeFile(L"here\\a.txt", "a"), folder.writeFile(L"here\\archive.tar.gz", "z"),
                           folder.writeFile(L"here\\README", "r"), folder.writeFile(L"here\\.profile", "p"),
                           folder.writeFile(L"here\\my.dir\\inner.txt", "i")};
    // The last entry is the folder my.dir, while sources[4] names the file written inside it.
    putFilesOnClipboard(owner(), {sources[0], sources[1], sources[2], sources[3], here + L"\\my.dir"}, false);
    ASSERT_TRUE(pasteFiles(owner(), here));
    // The trailing backslash must not hide that this is the files' own folder. The first copies
    // are there by now, so this round gets "(2)".
    ASSERT_TRUE(pasteFiles(owner(), here + L"\\"));
    // The suffix goes before the last extension: archive.tar.gz becomes "archive.tar - Copy.gz".
    // It goes at the end where there is no extension to keep: README, .profile with its one
    // leading dot, and the folder my.dir.
    const Paths expected = {L".profile",
                            L".profile - Copy",
                            L".profile - Copy (2)",
                            L"README",
                            L"README - Copy",
                            L"README - Copy (2)",
                            L"a - Copy (2).txt",
                            L"a - Copy.txt",
                            L"a.txt",
                            L"archive.tar - Copy (2).gz",
                            L"archive.tar - Copy.gz",
                            L"archive.tar.gz",
                            L"my.dir",
                            L"my.dir - Copy",
                            L"my.dir - Copy (2)"};
    EXPECT_EQ(namesIn(here), expected);
    EXPECT_EQ(folder.readFile(L"here\\a - Copy (2).txt"), "a");
    // The copied folder has the new name, but the file inside keeps its own.
    EXPECT_EQ(namesIn(here + L"\\my.dir - Copy"), Paths{L"inner.txt"});
}

TEST_F(FileTransferTest, ACutPastedIntoItsOwnFolderStaysWhereItIs) {
    const std::wstring file = folder.writeFile(L"here\\a.txt", "a");
    putFilesOnClipboard(owner(), {file}, true);
    // Nothing is moved, so the paste reports false, and the cut must not be used up by it.
    EXPECT_FALSE(pasteFiles(owner(), folder / L"here"));
    EXPECT_EQ(namesIn(folder / L"here"), Paths{L"a.txt"});
    EXPECT_TRUE(clipboardHasFiles()) << "still to be pasted elsewhere";
}

// --- the drop effect ---

TEST(FileTransferDropEffect, FollowsTheKeysWithinWhatTheSourceAllows) {
    // Plain drags move within a volume and copy across volumes; Ctrl asks for copy, Shift for
    // move, Alt or Ctrl+Shift for link. If the source forbids the wanted effect, the fallback
    // order decides: Alt with copy | move allowed wants link and gets copy. Nothing allowed gives
    // none.
    constexpr DWORD copy = DROPEFFECT_COPY, move = DROPEFFECT_MOVE, link = DROPEFFECT_LINK, none = DROPEFFECT_NONE;
    const struct {
        DWORD keys, allowed;
        bool sameVolume;
        DWORD expected;
    } cases[] = {
        {0, anyEffect, true, move},
        {0, anyEffect, false, copy},
        {MK_LBUTTON, anyEffect, true, move},  // the buttons are no modifiers
        {MK_RBUTTON | MK_CONTROL, anyEffect, true, copy},
        {MK_CONTROL, anyEffect, true, copy},
        {MK_SHIFT, anyEffect, false, move},
        {MK_CONTROL | MK_SHIFT, anyEffect, false, link},
        {MK_ALT, anyEffect, true, link},
        {MK_ALT | MK_CONTROL, anyEffect, false, link},
        {MK_ALT | MK_SHIFT, anyEffect, true, link},
        // What the source does not allow falls back to copy, move, link in that order.
        {0, copy | link, true, copy},
        {0, move | link, false, move},
        {MK_CONTROL, move | link, true, move},
        {MK_SHIFT, copy | link, true, copy},
        {MK_ALT, copy | move, true, copy},
        {MK_ALT, move, true, move},
        {MK_CONTROL, link, false, link},
        {0, none, true, none},
        {MK_ALT, none, false, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseDropEffect(c.keys, c.allowed, c.sameVolume), c.expected)
            << "keys " << c.keys << ", allowed " << c.allowed << ", same volume " << c.sameVolume;
}

// --- shortcuts ---

TEST_F(FileTransferTest, LinksAreNamedAfterTheirTargetsAndLeadBackToThem) {
    const std::wstring links = folder.makeFolder(L"links");
    // The first three characters of the path, such as C:\, are the root of its drive.
    const std::wstring drive = folder.path().substr(0, 3);
    // A file loses its last extension, so report.final.txt gives "report.final", while the folder
    // photos.2024 keeps its name whole. A drive root is named by its letter alone, as a colon and
    // a backslash cannot stand in a file name.
    const struct {
        std::wstring target, linkName;
    } cases[] = {
        {folder.writeFile(L"report.final.txt", "r"), L"report.final - Shortcut.lnk"},
        {folder.writeFile(L"R&D 100% 한 😀", "n"), L"R&D 100% 한 😀 - Shortcut.lnk"},
        {folder.makeFolder(L"photos.2024"), L"photos.2024 - Shortcut.lnk"},
        {drive, drive.substr(0, 1) + L" - Shortcut.lnk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linkName);
        ASSERT_TRUE(createLinks({c.target}, links));
        ASSERT_TRUE(folder.exists(L"links\\" + c.linkName));
        const LinkTarget target = linkTarget(links + L"\\" + c.linkName);
        EXPECT_EQ(target.byIdList, c.target);
        // Wine writes the path text in the ANSI code page only; the id list holds any name.
        if (fitsAnsi(c.target)) {
            EXPECT_EQ(target.byPath, c.target);
        }
    }
    // One link per case; a stray extra file would make the count larger.
    EXPECT_EQ(namesIn(links).size(), std::size(cases));
}

TEST_F(FileTransferTest, FurtherLinksToATargetAreNumbered) {
    const std::wstring target = folder.writeFile(L"doc.txt", "d");
    const std::wstring links = folder.makeFolder(L"links");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(createLinks({target}, links));
    // The first link has no number and the next ones start at 2. The unnumbered name sorts last,
    // because its dot is higher than the space before "(2)".
    EXPECT_EQ(namesIn(links), (Paths{L"doc - Shortcut (2).lnk", L"doc - Shortcut (3).lnk", L"doc - Shortcut.lnk"}));
    EXPECT_EQ(linkTarget(links + L"\\doc - Shortcut (3).lnk").byPath, target);
}

TEST_F(FileTransferTest, AMissingTargetFailsAndTheOthersAreStillLinked) {
    const std::wstring target = folder.writeFile(L"doc.txt", "d");
    const std::wstring links = folder.makeFolder(L"links");
    // The missing target stands first, so the link to the second shows that the work goes on after
    // a failure, while the result still tells of it.
    EXPECT_FALSE(createLinks({folder / L"gone.txt", target}, links));
    EXPECT_EQ(namesIn(links), Paths{L"doc - Shortcut.lnk"});
    EXPECT_FALSE(createLinks({}, links));
}

// --- drops ---

TEST_F(FileTransferTest, ADropCopiesMovesOrLinksIntoTheFolder) {
    const struct {
        DWORD effect;
        bool sourcesStay;
        Paths made;
    } cases[] = {
        {DROPEFFECT_COPY, true, {L"a 한.txt", L"f & g"}},
        {DROPEFFECT_MOVE, false, {L"a 한.txt", L"f & g"}},
        {DROPEFFECT_LINK, true, {L"a 한 - Shortcut.lnk", L"f & g - Shortcut.lnk"}},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect);
        // A pair of folders per round, src0 with dst0 and so on. The second declarator is
        // initialized after the first, so the increment there leaves both with the same number.
        const std::wstring src = L"src" + std::to_wstring(round), dst = L"dst" + std::to_wstring(round++);
        const Paths sources = {folder.writeFile(src + L"\\a 한.txt", "a"), folder.makeFolder(src + L"\\f & g")};
        const std::wstring target = folder.makeFolder(dst);
        ASSERT_TRUE(dropFiles(owner(), sources, target, c.effect));
        EXPECT_EQ(namesIn(target), c.made);
        // The source folder itself remains in any case; a move takes the file and the folder out
        // of it, two items.
        EXPECT_EQ(namesIn(folder / src).size(), c.sourcesStay ? 2u : 0u);
    }
}

TEST_F(FileTransferTest, ADropThatWouldChangeNothingDoesNothing) {
    const std::wstring here = folder.makeFolder(L"here");
    const std::wstring file = folder.writeFile(L"here\\a.txt", "a");
    const std::wstring sub = folder.makeFolder(L"here\\sub");
    const std::wstring other = folder.makeFolder(L"other");
    // Doing the move anyway could rename the items or ask about replacing them, so it has to be
    // recognized beforehand and reported as false.
    EXPECT_FALSE(dropFiles(owner(), {file, sub}, here, DROPEFFECT_MOVE)) << "into their own folder";
    EXPECT_FALSE(dropFiles(owner(), {file}, here + L"\\", DROPEFFECT_MOVE)) << "the same folder, written otherwise";
    // Copying a folder into itself would put a copy inside what is being copied.
    EXPECT_FALSE(dropFiles(owner(), {sub}, sub, DROPEFFECT_COPY)) << "a folder onto itself";
    EXPECT_FALSE(dropFiles(owner(), {file}, other, DROPEFFECT_NONE));
    EXPECT_FALSE(dropFiles(owner(), {}, other, DROPEFFECT_COPY));
    // An empty target means there is no folder to drop into, though the files and the effect are
    // valid.
    EXPECT_FALSE(dropFiles(owner(), {file}, L"", DROPEFFECT_COPY));
    EXPECT_EQ(namesIn(here), (Paths{L"a.txt", L"sub"}));
    EXPECT_TRUE(namesIn(sub).empty());
    EXPECT_TRUE(namesIn(other).empty());
}

TEST_F(FileTransferTest, TheDropTargetOffersWhatTheKeysTheFolderAndTheDataAllow) {
    const std::wstring file = folder.writeFile(L"src\\a.txt", "a");
    const std::wstring target = folder.makeFolder(L"dst");
    // A drive the temporary folder is not on, whether or not it exists.
    const std::wstring otherDrive = std::wstring(1, folder.path()[0] == L'Q' ? L'R' : L'Q') + L":\\folder";
    TestDataObject files({{CF_HDROP, dropFilesBytes({file})}});
    TestDataObject text({{CF_UNICODETEXT, bytesOf(file)}});
    // Captured by reference in the target's callback, so the loop can change the folder under the
    // pointer between two calls.
    std::wstring folderThere;
    int dropped = 0;
    const auto dropTarget = FileDropTarget::create(owner(), [&](POINT) { return folderThere; }, [&] { ++dropped; });

    const struct {
        const char* what;
        IDataObject* data;
        DWORD keys, allowed;
        std::wstring folder;
        DWORD expected;
    } cases[] = {
        {"same volume", &files, MK_LBUTTON, anyEffect, target, DROPEFFECT_MOVE},
        {"other volume", &files, MK_LBUTTON, anyEffect, otherDrive, DROPEFFECT_COPY},
        {"Ctrl", &files, MK_LBUTTON | MK_CONTROL, anyEffect, target, DROPEFFECT_COPY},
        {"Alt", &files, MK_LBUTTON | MK_ALT, anyEffect, otherDrive, DROPEFFECT_LINK},
        {"copy allowed only", &files, MK_LBUTTON, DROPEFFECT_COPY, target, DROPEFFECT_COPY},
        {"no folder there", &files, MK_LBUTTON, anyEffect, L"", DROPEFFECT_NONE},
        {"no files", &text, MK_LBUTTON | MK_CONTROL, anyEffect, target, DROPEFFECT_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folderThere = c.folder;
        // In and out: the allowed effects go in and the offered one comes out. Reusing the result
        // without a reset would narrow the next call to it.
        DWORD effect = c.allowed;
        ASSERT_EQ(dropTarget->DragEnter(c.data, c.keys, POINTL{10, 10}, &effect), S_OK);
        EXPECT_EQ(effect, c.expected);
        // Over a place that takes nothing, and back.
        folderThere.clear();
        effect = c.allowed;
        ASSERT_EQ(dropTarget->DragOver(c.keys, POINTL{20, 20}, &effect), S_OK);
        EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
        folderThere = c.folder;
        effect = c.allowed;
        ASSERT_EQ(dropTarget->DragOver(c.keys, POINTL{30, 30}, &effect), S_OK);
        EXPECT_EQ(effect, c.expected);
        // Once left, the drag is over.
        ASSERT_EQ(dropTarget->DragLeave(), S_OK);
        // DragOver is not given the data, so it relies on the DragEnter before it. Once DragLeave
        // has ended that drag, a valid folder is no longer enough.
        effect = c.allowed;
        ASSERT_EQ(dropTarget->DragOver(c.keys, POINTL{30, 30}, &effect), S_OK);
        EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    }
    // No Drop was called, so neither a report nor a file in the folder may appear.
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(namesIn(target), Paths{});
}

TEST_F(FileTransferTest, ADropOnTheTargetDoesTheWorkAndReports) {
    const struct {
        DWORD keys;
        DWORD effect;
        Paths made;
        bool sourceStays;
    } cases[] = {
        {MK_CONTROL, DROPEFFECT_COPY, {L"R&D 😀.txt"}, true},
        {0, DROPEFFECT_MOVE, {L"R&D 😀.txt"}, false},
        {MK_ALT, DROPEFFECT_LINK, {L"R&D 😀 - Shortcut.lnk"}, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect);
        const std::wstring src = L"src" + std::to_wstring(round), dst = L"dst" + std::to_wstring(round++);
        const std::wstring file = folder.writeFile(src + L"\\R&D 😀.txt", "x");
        const std::wstring target = folder.makeFolder(dst);
        // Records the points the target asks about, to tell the drop point from the one where the
        // drag entered.
        std::vector<POINT> asked;
        int dropped = 0;
        const auto dropTarget = FileDropTarget::create(
            owner(),
            [&](POINT at) {
                asked.push_back(at);
                return target;
            },
            [&] { ++dropped; });
        TestDataObject data({{CF_HDROP, dropFilesBytes({file})}});
        DWORD effect = anyEffect;
        // While dragging the button is held, and at the drop it is released, so MK_LBUTTON is in
        // the first key state but not in the second.
        ASSERT_EQ(dropTarget->DragEnter(&data, c.keys | MK_LBUTTON, POINTL{5, 6}, &effect), S_OK);
        effect = anyEffect;
        ASSERT_EQ(dropTarget->Drop(&data, c.keys, POINTL{7, 8}, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(dropped, 1);
        ASSERT_FALSE(asked.empty());
        // The folder has to be looked up again at the drop, at (7, 8); one remembered from (5, 6)
        // could be the wrong one after a move of the pointer.
        EXPECT_EQ(asked.back().x, 7);
        EXPECT_EQ(asked.back().y, 8);
        EXPECT_EQ(namesIn(target), c.made);
        EXPECT_EQ(folder.exists(src + L"\\R&D 😀.txt"), c.sourceStays);
    }
}

TEST_F(FileTransferTest, ADropThatDoesNothingReportsNoEffect) {
    const std::wstring file = folder.writeFile(L"here\\a.txt", "a");
    const std::wstring here = folder / L"here";
    int dropped = 0;
    const auto dropTarget = FileDropTarget::create(owner(), [&](POINT) { return here; }, [&] { ++dropped; });
    TestDataObject files({{CF_HDROP, dropFilesBytes({file})}});
    TestDataObject text({{CF_UNICODETEXT, bytesOf(file)}});
    DWORD effect = anyEffect;
    // Called without a DragEnter, so the refusal has to come from looking at this data object.
    // Ctrl rules out that the text was refused just because a move was pointless.
    ASSERT_EQ(dropTarget->Drop(&text, MK_CONTROL, POINTL{1, 1}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(dropped, 0) << "text is no drop at all";
    effect = anyEffect;
    // Without modifiers on the same volume the choice is a move, and the file is in that folder
    // already.
    ASSERT_EQ(dropTarget->Drop(&files, 0, POINTL{1, 1}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << "a move into the files' own folder";
    EXPECT_EQ(namesIn(here), Paths{L"a.txt"});
}

TEST_F(FileTransferTest, TheShellDataObjectOfFilesHoldsThem) {
    const Paths paths = {folder.writeFile(L"src\\R&D 100% 한 😀.txt", "x"), folder.makeFolder(L"src\\폴더")};
    const ComPtr<IDataObject> data = shellDataObjectOf(paths);
    ASSERT_TRUE(data);
    // The list read back has the same paths in the same order, the folder included.
    EXPECT_EQ(filesOf(data.get()), paths);
    // The shell's object describes children of one parent, so items from two folders give an empty
    // pointer, as do a missing item and an empty list.
    EXPECT_FALSE(shellDataObjectOf({paths[0], folder.writeFile(L"elsewhere\\b.txt", "b")})) << "two folders";
    EXPECT_FALSE(shellDataObjectOf({folder / L"src\\missing.txt"}));
    EXPECT_FALSE(shellDataObjectOf({}));
    // Null is accepted and means no files.
    EXPECT_TRUE(filesOf(nullptr).empty());
}

TEST_F(FileTransferTest, FilesDraggedOutDropOnTheWindowUnderThePointer) {
    const std::wstring file = folder.writeFile(L"src\\dragged 한.txt", "d");
    const std::wstring target = folder.makeFolder(L"dst");
    int dropped = 0;
    const auto dropTarget = FileDropTarget::create(owner(), [&](POINT) { return target; }, [&] { ++dropped; });
    // OLE picks the target by the window under the pointer, so the window is shown first and the
    // pointer then set to its middle.
    ShowWindow(owner(), SW_SHOWNORMAL);
    UpdateWindow(owner());
    RECT r;
    GetWindowRect(owner(), &r);
    ASSERT_TRUE(SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    // The target is attached to the window here, which needs OLE running on this thread.
    ASSERT_EQ(RegisterDragDrop(owner(), dropTarget.get()), S_OK);
    // No mouse button is down, so the drag ends at once with a drop where the pointer is.
    const DWORD effect = dragFilesOut({file});
    // OLE keeps a reference to the target until this call, and the target's callbacks use locals
    // of this test, so the registration must not outlast it.
    RevokeDragDrop(owner());
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(namesIn(target), Paths{L"dragged 한.txt"});
    EXPECT_FALSE(folder.exists(L"src\\dragged 한.txt"));
}

// --- deletion ---

TEST_F(FileTransferTest, DeletingForGoodAsksFirst) {
    const std::wstring root = folder.path().substr(0, 3);
    // Taken before either round, so an item that went to the bin instead of being deleted would
    // show in the comparison at the end.
    const std::int64_t inBin = itemsInRecycleBin(root);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        // Written anew in each round. The second path is there to fill the folder; the folder
        // itself is what gets deleted.
        const Paths items = {folder.writeFile(L"R&D 100% 한 😀.txt", "x"), folder.writeFile(L"sub\\inner.txt", "i")};
        const std::wstring sub = folder / L"sub";
        // Must exist before the call below, which does not return until the question has been
        // answered.
        guitest::ShellQuestionAnswerer answerer(owner(), answer);
        EXPECT_EQ(recycleFiles(owner(), {items[0], sub}, true), answer == IDYES);
        // A lower bound, as the shell may put more than one question for a file and a folder.
        EXPECT_GE(answerer.asked(), 1);
        EXPECT_EQ(folder.exists(L"R&D 100% 한 😀.txt"), answer == IDNO);
        EXPECT_EQ(folder.exists(L"sub\\inner.txt"), answer == IDNO);
    }
    EXPECT_EQ(itemsInRecycleBin(root), inBin) << "nothing went to the bin";
}

TEST_F(FileTransferTest, RecyclingAsksFirstAndYesPutsTheFileInTheBin) {
    const std::wstring name = L"recycled R&D 한 😀.txt";
    const std::wstring file = folder.writeFile(name, "x");
    const std::wstring root = folder.path().substr(0, 3);
    {
        // The block ends this answerer's life before the second one, which says yes, is created.
        guitest::ShellQuestionAnswerer answerer(owner(), IDNO);
        EXPECT_FALSE(recycleFiles(owner(), {file}, false));
        EXPECT_GE(answerer.asked(), 1);
        EXPECT_TRUE(folder.exists(name));
    }
    // Only into a bin of the test environment (under Wine, the XDG trash the test run sets).
    wchar_t trash[MAX_PATH];
    // The call gives 0 when the variable is not set. The skip leaves the test here, before
    // anything reaches the user's own bin; the refusal above has been checked by then.
    if (!GetEnvironmentVariableW(L"XDG_DATA_HOME", trash, MAX_PATH)) GTEST_SKIP() << "no bin of our own";
    // Counted just before the deletion, so that the one file makes a difference of exactly 1.
    const std::int64_t inBin = itemsInRecycleBin(root);
    guitest::ShellQuestionAnswerer answerer(owner(), IDYES);
    EXPECT_TRUE(recycleFiles(owner(), {file}, false));
    EXPECT_GE(answerer.asked(), 1);
    EXPECT_FALSE(folder.exists(name));
    EXPECT_EQ(itemsInRecycleBin(root), inBin + 1);
}

TEST_F(FileTransferTest, NothingToDeleteAsksNothing) {
    // Set to answer yes, so a question asked by mistake would be closed and counted instead of
    // blocking the test.
    guitest::ShellQuestionAnswerer answerer(owner(), IDYES);
    EXPECT_FALSE(recycleFiles(owner(), {}, false));
    // An empty path is no file. It must be dropped from the list before the shell is asked to
    // delete anything for good.
    EXPECT_FALSE(recycleFiles(owner(), {L""}, true));
    EXPECT_EQ(answerer.asked(), 0);
}
