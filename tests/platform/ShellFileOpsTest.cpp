/*
 * Checks shortcut creation, file drops and deletion against real files in a test folder. Each test
 * creates its files, calls one operation and then judges it by its return value and by what is
 * left on disk. Shortcuts are read back through the shell's own COM objects, and the recycle bin
 * is counted before and after a deletion. Where the shell may ask for confirmation, a
 * ShellQuestionAnswerer must be alive during the call to give the answer and count the questions.
 */
#include "platform/shell/ShellFileOps.h"

#include <cstdint>

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include "FileTestSupport.h"
#include "platform/win/ComPtr.h"

using namespace filetest;

namespace {
// Where a shortcut leads: by its id list (which Windows follows) and by its path text.
struct LinkTarget {
    std::wstring byIdList, byPath;
};
// Reads a shortcut back through COM, which must already be initialised on this thread. If the file
// cannot be loaded, both fields get a marker text that matches no real path, so the comparison in
// the test fails visibly.
LinkTarget linkTarget(const std::wstring& linkFile) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    // The order matters: each step uses the pointer obtained by the one before, and || stops at
    // the first failure.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.putVoid())) || FAILED(file->Load(linkFile.c_str(), STGM_READ)))
        return {L"<unreadable>", L"<unreadable>"};
    LinkTarget target;
    PIDLIST_ABSOLUTE idList = nullptr;
    wchar_t path[MAX_PATH] = L"";
    if (SUCCEEDED(link->GetIDList(&idList)) && idList && SHGetPathFromIDListW(idList, path)) target.byIdList = path;
    // The id list belongs to the caller and is released here; CoTaskMemFree accepts null, so a
    // failed GetIDList needs no separate branch.
    CoTaskMemFree(idList);
    if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0))) target.byPath = path;
    return target;
}

// With no output buffer the call merely measures, but still reports whether a character had to be
// replaced. Best-fit mapping is off so that a lookalike letter counts as a loss. On code page
// 1252, for example, an emoji makes this return false.
bool fitsAnsi(const std::wstring& text) {
    BOOL lossy = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), int(text.size()), nullptr, 0, nullptr, &lossy);
    return !lossy;
}

// Returns -1 on failure, so an unreadable bin is not mistaken for an empty one, which gives 0.
std::int64_t itemsInRecycleBin(const std::wstring& root) {
    SHQUERYRBINFO info{sizeof info};
    return SUCCEEDED(SHQueryRecycleBinW(root.c_str(), &info)) ? info.i64NumItems : -1;
}

class ShellFileOpsTest : public FileFixture {};
}  // namespace

// --- shortcuts ---

TEST_F(ShellFileOpsTest, LinksAreNamedAfterTheirTargetsAndLeadBackToThem) {
    const std::wstring links = folder.makeFolder(L"links");
    const std::wstring drive = folder.path().substr(0, 3);
    // Building the table also creates the files. A file loses just its last extension, so
    // report.final.txt gives report.final, while a folder keeps its name whole, dot included. A
    // drive is named by its letter, since a colon and backslash cannot appear in a file name.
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
    // One link per case: none overwrote another and nothing extra was left behind.
    EXPECT_EQ(namesIn(links).size(), std::size(cases));
}

TEST_F(ShellFileOpsTest, FurtherLinksToATargetAreNumbered) {
    const std::wstring target = folder.writeFile(L"doc.txt", "d");
    const std::wstring links = folder.makeFolder(L"links");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(createLinks({target}, links));
    // Numbering starts at 2 for the second link. The plain name is listed last because, after the
    // common beginning, a space sorts before a dot.
    EXPECT_EQ(namesIn(links), (Paths{L"doc - Shortcut (2).lnk", L"doc - Shortcut (3).lnk", L"doc - Shortcut.lnk"}));
    EXPECT_EQ(linkTarget(links + L"\\doc - Shortcut (3).lnk").byPath, target);
}

TEST_F(ShellFileOpsTest, AMissingTargetFailsAndTheOthersAreStillLinked) {
    const std::wstring target = folder.writeFile(L"doc.txt", "d");
    const std::wstring links = folder.makeFolder(L"links");
    // The missing target comes first, so code that stopped at the first failure would leave the
    // folder empty. The result is false even though one link was made.
    EXPECT_FALSE(createLinks({folder / L"gone.txt", target}, links));
    EXPECT_EQ(namesIn(links), Paths{L"doc - Shortcut.lnk"});
    EXPECT_FALSE(createLinks({}, links));
}

// --- drops ---

TEST_F(ShellFileOpsTest, ADropCopiesMovesOrLinksIntoTheFolder) {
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
        // The counter goes up in the second declaration, after the first has used it, so both
        // folders of a round share a number: src0 with dst0, then src1 with dst1. Fresh folders
        // keep one round's results out of the next.
        const std::wstring src = L"src" + std::to_wstring(round), dst = L"dst" + std::to_wstring(round++);
        const Paths sources = {folder.writeFile(src + L"\\a 한.txt", "a"), folder.makeFolder(src + L"\\f & g")};
        const std::wstring target = folder.makeFolder(dst);
        ASSERT_TRUE(dropFiles(owner(), sources, target, c.effect));
        EXPECT_EQ(namesIn(target), c.made);
        // A move must empty the source folder; copying and linking leave both entries there.
        EXPECT_EQ(namesIn(folder / src).size(), c.sourcesStay ? 2u : 0u);
    }
}

TEST_F(ShellFileOpsTest, ADropThatWouldChangeNothingDoesNothing) {
    const std::wstring here = folder.makeFolder(L"here");
    const std::wstring file = folder.writeFile(L"here\\a.txt", "a");
    const std::wstring sub = folder.makeFolder(L"here\\sub");
    const std::wstring other = folder.makeFolder(L"other");
    EXPECT_FALSE(dropFiles(owner(), {file, sub}, here, DROPEFFECT_MOVE)) << "into their own folder";
    EXPECT_FALSE(dropFiles(owner(), {file}, here + L"\\", DROPEFFECT_MOVE)) << "the same folder, written otherwise";
    EXPECT_FALSE(dropFiles(owner(), {sub}, sub, DROPEFFECT_COPY)) << "a folder onto itself";
    EXPECT_FALSE(dropFiles(owner(), {file}, other, DROPEFFECT_NONE));
    EXPECT_FALSE(dropFiles(owner(), {}, other, DROPEFFECT_COPY));
    EXPECT_FALSE(dropFiles(owner(), {file}, L"", DROPEFFECT_COPY));
    // False alone is not enough: the folders are listed to show that no copy, such as a renamed
    // duplicate, was made.
    EXPECT_EQ(namesIn(here), (Paths{L"a.txt", L"sub"}));
    EXPECT_TRUE(namesIn(sub).empty());
    EXPECT_TRUE(namesIn(other).empty());
}

// --- deletion ---

TEST_F(ShellFileOpsTest, DeletingForGoodAsksFirst) {
    const std::wstring root = folder.path().substr(0, 3);
    const std::int64_t inBin = itemsInRecycleBin(root);
    // No comes first and must leave the files in place. The Yes round writes them again and then
    // removes them.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        const Paths items = {folder.writeFile(L"R&D 100% 한 😀.txt", "x"), folder.writeFile(L"sub\\inner.txt", "i")};
        const std::wstring sub = folder / L"sub";
        guitest::ShellQuestionAnswerer answerer(owner(), answer);
        EXPECT_EQ(deleteFiles(owner(), {items[0], sub}, Deletion::Permanent), answer == IDYES);
        // At least one question, not exactly one, because the shell may ask more than once for a
        // single deletion.
        EXPECT_GE(answerer.asked(), 1);
        EXPECT_EQ(folder.exists(L"R&D 100% 한 😀.txt"), answer == IDNO);
        EXPECT_EQ(folder.exists(L"sub\\inner.txt"), answer == IDNO);
    }
    EXPECT_EQ(itemsInRecycleBin(root), inBin) << "nothing went to the bin";
}

TEST_F(ShellFileOpsTest, DeletingForGoodUnaskedAsksNothingAndKeepsNothing) {
    const std::wstring root = folder.path().substr(0, 3);
    const std::int64_t inBin = itemsInRecycleBin(root);
    const std::wstring file = folder.writeFile(L"R&D 100% 한 😀.txt", "x");
    folder.writeFile(L"sub\\inner.txt", "i");
    folder.writeFile(L"kept.txt", "k");
    // Set to No, so an unexpected question would block the deletion as well as raise the count.
    guitest::ShellQuestionAnswerer answerer(owner(), IDNO);
    EXPECT_TRUE(deleteFiles(owner(), {file, folder / L"sub"}, Deletion::PermanentUnasked));
    EXPECT_EQ(answerer.asked(), 0);
    EXPECT_FALSE(folder.exists(L"R&D 100% 한 😀.txt"));
    EXPECT_FALSE(folder.exists(L"sub"));
    EXPECT_TRUE(folder.exists(L"kept.txt"));
    EXPECT_EQ(itemsInRecycleBin(root), inBin);
}

TEST_F(ShellFileOpsTest, RecyclingAsksFirstAndYesPutsTheFileInTheBin) {
    const std::wstring name = L"recycled R&D 한 😀.txt";
    const std::wstring file = folder.writeFile(name, "x");
    const std::wstring root = folder.path().substr(0, 3);
    {
        // The block ends this answerer's life before the one that says Yes is created below.
        guitest::ShellQuestionAnswerer answerer(owner(), IDNO);
        EXPECT_FALSE(deleteFiles(owner(), {file}, Deletion::ToRecycleBin));
        EXPECT_GE(answerer.asked(), 1);
        EXPECT_TRUE(folder.exists(name));
    }
    // Only into a bin of the test environment (under Wine, the XDG trash the test run sets).
    wchar_t trash[MAX_PATH];
    // The call returns 0 when the variable is not set. The test then stops here, with the refusal
    // above already checked, and puts nothing in the user's bin.
    if (!GetEnvironmentVariableW(L"XDG_DATA_HOME", trash, MAX_PATH)) GTEST_SKIP() << "no bin of our own";
    const std::int64_t inBin = itemsInRecycleBin(root);
    guitest::ShellQuestionAnswerer answerer(owner(), IDYES);
    EXPECT_TRUE(deleteFiles(owner(), {file}, Deletion::ToRecycleBin));
    EXPECT_GE(answerer.asked(), 1);
    EXPECT_FALSE(folder.exists(name));
    EXPECT_EQ(itemsInRecycleBin(root), inBin + 1);
}

TEST_F(ShellFileOpsTest, NothingToDeleteAsksNothing) {
    // Prepared to say Yes, though the count must stay 0: with nothing to delete, the call has to
    // fail before any question appears.
    guitest::ShellQuestionAnswerer answerer(owner(), IDYES);
    EXPECT_FALSE(deleteFiles(owner(), {}, Deletion::ToRecycleBin));
    EXPECT_FALSE(deleteFiles(owner(), {L""}, Deletion::PermanentUnasked));
    EXPECT_EQ(answerer.asked(), 0);
}
