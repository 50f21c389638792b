/*
 * Tests copying, cutting and pasting files through the real system clipboard and real folders. One
 * group checks the exact bytes put on the clipboard, and another pastes and then compares the
 * names and contents on disk. Two local helpers write and read raw clipboard formats, so content
 * from other programs can be imitated and results checked without the code under test. The
 * clipboard is shared by the whole session, so a test sets its content before it relies on it.
 */
#include "platform/shell/ClipboardFiles.h"

#include <cstring>
#include <optional>

#include <gtest/gtest.h>
#include <shlobj.h>

#include "FileTestSupport.h"
#include "platform/shell/DragDrop.h"

using namespace filetest;

namespace {
// Registering the same name again gives the same number, so this matches the format used by any
// other program that registers it.
UINT preferredEffectFormat() { return RegisterClipboardFormatW(L"Preferred DropEffect"); }

// Replaces the clipboard's content, as another program would.
void setClipboard(HWND owner, const ClipboardContent& content) {
    ASSERT_TRUE(OpenClipboard(owner));
    // Besides clearing the old content, this makes the given window the clipboard's owner, which
    // is needed before data can be set.
    EmptyClipboard();
    for (const auto& [format, bytes] : content) {
        // Clipboard memory has to be movable, hence the lock around the copy.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        // On success the system owns the block and it must not be freed here; on failure it is
        // still ours.
        if (!SetClipboardData(format, block)) GlobalFree(block);
    }
    CloseClipboard();
}

// Gives nothing both when the clipboard cannot be opened and when the format is absent. The bytes
// are copied out before closing, since the block belongs to the clipboard.
std::optional<std::string> clipboardBytes(UINT format) {
    if (!OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::string> bytes;
    if (HANDLE block = GetClipboardData(format)) {
        // GlobalSize may report more than was asked for, so callers compare only the leading bytes
        // they expect.
        bytes = bytesOf(GlobalLock(block), GlobalSize(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return bytes;
}

class ClipboardFilesTest : public FileFixture {};
}  // namespace

TEST_F(ClipboardFilesTest, TheClipboardGetsAWideFileListAndTheEffect) {
    // The two long parts alone make 305 characters, beyond the classic limit of 260. The paths are
    // only listed, and this test creates no files for them.
    const std::wstring longPath = folder / (std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b') + L".txt");
    const Paths paths = {folder / L"R&D 100% %PATH%.txt", folder / L"한 😀", longPath};
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        putFilesOnClipboard(owner(), paths, cut);
        EXPECT_TRUE(clipboardHasFiles());
        const auto drop = clipboardBytes(CF_HDROP);
        const std::string expected = dropFilesBytes(paths);
        ASSERT_TRUE(drop && drop->size() >= expected.size());
        EXPECT_EQ(drop->substr(0, expected.size()), expected);
        const auto effect = clipboardBytes(preferredEffectFormat());
        ASSERT_TRUE(effect && effect->size() >= sizeof(DWORD));
        DWORD value = 0;
        std::memcpy(&value, effect->data(), sizeof value);
        EXPECT_EQ(value, cut ? DWORD(DROPEFFECT_MOVE) : DWORD(DROPEFFECT_COPY));

        ComPtr<IDataObject> data;
        // Reads the same list again through OLE, the way a program that pastes with a data object
        // would see it.
        ASSERT_EQ(OleGetClipboard(data.put()), S_OK);
        EXPECT_EQ(filesOf(data.get()), paths);
    }
}

TEST_F(ClipboardFilesTest, NoFilesLeaveTheClipboardAsItWas) {
    setClipboard(owner(), {{CF_UNICODETEXT, bytesOf(std::wstring(L"kept"))}});
    putFilesOnClipboard(owner(), {}, false);
    // A list holding only an empty path counts as no files, just like an empty list.
    putFilesOnClipboard(owner(), {L""}, true);
    EXPECT_FALSE(clipboardHasFiles());
    // Ten bytes are the four letters and the terminator at two bytes each; anything after them is
    // padding of the block.
    EXPECT_EQ(clipboardBytes(CF_UNICODETEXT).value_or("").substr(0, 10), bytesOf(std::wstring(L"kept")));
}

TEST_F(ClipboardFilesTest, CopyAndPasteIntoAnotherFolder) {
    const Paths names = {L"R&D.txt", L"100% %PATH%.txt", L"한.txt", L"😀.txt"};
    Paths sources;
    for (std::size_t i = 0; i < names.size(); ++i)
        sources.push_back(folder.writeFile(L"src\\" + names[i], "content " + std::to_string(i)));
    folder.writeFile(L"src\\폴더 & 😀\\inner.txt", "inner");
    // The folder itself goes on the list, not its file, so the paste has to bring the content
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
    // Comparing the whole listings also catches extra entries in the target, which the loop above
    // would miss.
    EXPECT_EQ(namesIn(folder / L"src"), namesIn(target));

    // A copy stays on the clipboard for more pastes.
    EXPECT_TRUE(clipboardHasFiles());
    ASSERT_TRUE(pasteFiles(owner(), folder.makeFolder(L"again")));
    EXPECT_EQ(namesIn(folder / L"again"), namesIn(target));
}

// A cut can be pasted once: the sources leave their folder, the clipboard no longer offers files,
// and a second paste reports false and creates nothing.
TEST_F(ClipboardFilesTest, CutAndPasteMovesOnceAndEmptiesTheClipboard) {
    const std::wstring file = folder.writeFile(L"src\\한 R&D.txt", "moved");
    const std::wstring sub = folder.writeFile(L"src\\sub\\inner.txt", "inner");
    const std::wstring target = folder.makeFolder(L"dst");

    putFilesOnClipboard(owner(), {file, folder / L"src\\sub"}, true);
    ASSERT_TRUE(pasteFiles(owner(), target));
    EXPECT_TRUE(namesIn(folder / L"src").empty());
    EXPECT_EQ(folder.readFile(L"dst\\한 R&D.txt"), "moved");
    EXPECT_EQ(folder.readFile(L"dst\\sub\\inner.txt"), "inner");
    EXPECT_FALSE(clipboardHasFiles());

    const std::wstring other = folder.makeFolder(L"other");
    EXPECT_FALSE(pasteFiles(owner(), other));
    EXPECT_TRUE(namesIn(other).empty());
}

TEST_F(ClipboardFilesTest, PasteWithoutFilesDoesNothing) {
    const std::wstring target = folder.makeFolder(L"dst");
    // The last case pairs an empty file list with a move effect, the number 2 stored low byte
    // first. The length of 4 is spelled out because the string would otherwise end at its first
    // zero byte.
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
        // The target is shared by the cases, so a stray file from one would show up in the later
        // ones too.
        EXPECT_TRUE(namesIn(target).empty());
    }
    setClipboard(owner(), {});
    EXPECT_FALSE(clipboardHasFiles());
}

TEST_F(ClipboardFilesTest, FilesOfOtherProgramsWithoutAnEffectArePastedAsCopies) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide" : "ANSI");
        // The narrow list gets a plain ASCII name, which reads the same in any ANSI code page.
        const std::wstring name = wide ? L"wide 한.txt" : L"ansi.txt";
        const std::wstring source = folder.writeFile(L"src\\" + name, "x");
        const std::wstring target = folder.makeFolder(wide ? L"w" : L"a");
        // Only the file list is set. Without an effect the paste must choose copying, so the
        // source stays and the clipboard keeps its files.
        setClipboard(owner(), {{CF_HDROP, dropFilesBytes({source}, wide)}});
        ASSERT_TRUE(pasteFiles(owner(), target));
        EXPECT_TRUE(folder.exists(L"src\\" + name));
        EXPECT_EQ(namesIn(target), Paths{name});
        EXPECT_TRUE(clipboardHasFiles());
    }
}

TEST_F(ClipboardFilesTest, CopiesPastedBesideTheirOriginalsGetCopyNames) {
    const std::wstring here = folder.makeFolder(L"here");
    const Paths sources = {folder.writeFile(L"here\\a.txt", "a"), folder.writeFile(L"here\\archive.tar.gz", "z"),
                           folder.writeFile(L"here\\README", "r"), folder.writeFile(L"here\\.profile", "p"),
                           folder.writeFile(L"here\\my.dir\\inner.txt", "i")};
    // The fifth source is the file inside my.dir, so the folder's own path is given instead.
    putFilesOnClipboard(owner(), {sources[0], sources[1], sources[2], sources[3], here + L"\\my.dir"}, false);
    ASSERT_TRUE(pasteFiles(owner(), here));
    // The trailing backslash names the same folder, so this paste must also see the originals as
    // neighbours and go on to the second copy name.
    ASSERT_TRUE(pasteFiles(owner(), here + L"\\"));
    // The suffix goes before the last extension, so archive.tar.gz gives archive.tar - Copy.gz. A
    // leading dot does not start an extension, and a folder's name is not split. Space sorts
    // before a dot, which puts Copy (2) ahead of Copy where an extension follows.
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
    EXPECT_EQ(namesIn(here + L"\\my.dir - Copy"), Paths{L"inner.txt"});
}

TEST_F(ClipboardFilesTest, ACutPastedIntoItsOwnFolderStaysWhereItIs) {
    const std::wstring file = folder.writeFile(L"here\\a.txt", "a");
    putFilesOnClipboard(owner(), {file}, true);
    // Source and target folder are the same, so there is nothing to move: the paste reports false,
    // makes no copy and leaves the cut pending.
    EXPECT_FALSE(pasteFiles(owner(), folder / L"here"));
    EXPECT_EQ(namesIn(folder / L"here"), Paths{L"a.txt"});
    EXPECT_TRUE(clipboardHasFiles()) << "still to be pasted elsewhere";
}
