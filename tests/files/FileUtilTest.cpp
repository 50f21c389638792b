/*
 * Runs the file helpers against real files and folders below the fixture's folder, and in a few
 * cases against drive C. Calls that start programs or open documents are judged by the requests a
 * ShellRecorder collects, with the result it was told to give. The tests also fix how each helper
 * fails: some return an empty or zero value, the tool launchers stay silent, and the document
 * functions throw AppError.
 */
#include "files/FileUtil.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include "core/AppError.h"
#include "platform/win/ComPtr.h"
#include "platform/shell/FileInfo.h"
#include "support/ServicesFixture.h"
#include "support/ShellRecorder.h"

using FileUtilTest = ServicesFixture;

namespace {
// Directory listings come in no promised order, so both sides are sorted before they are compared.
std::vector<std::wstring> sorted(std::vector<std::wstring> v) {
    std::sort(v.begin(), v.end());
    return v;
}


// Writes the link through the shell's own COM object, independent of the code under test. COM must
// be initialized on the calling thread. A failed assertion leaves only this helper, and the
// calling test goes on.
void makeShortcut(const std::wstring& linkFile, const std::wstring& target) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    ASSERT_HRESULT_SUCCEEDED(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid()));
    ASSERT_HRESULT_SUCCEEDED(link->SetPath(target.c_str()));
    ASSERT_HRESULT_SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.putVoid()));
    ASSERT_HRESULT_SUCCEEDED(file->Save(linkFile.c_str(), TRUE));
}

// A folder whose name is made to trip up launchers and encodings.
const std::wstring trickyName = L"R&D (旧) ^x ελ";
}  // namespace

TEST_F(FileUtilTest, FolderEntriesInFullOrBare) {
    folder.makeFolder(L"list\\sub");
    folder.writeFile(L"list\\a.txt", "a");
    folder.writeFile(L"list\\" + trickyName + L".txt", "b");
    const auto bare = fileutil::folderEntries(folder / L"list", fileutil::EntryNames::Bare);
    // The closing backslash must not be doubled in the full paths. The entries "." and ".." are
    // part of the listing in both forms.
    const auto full = fileutil::folderEntries(folder / L"list\\", fileutil::EntryNames::FullPaths);
    EXPECT_EQ(sorted(bare), sorted({L".", L"..", L"a.txt", L"sub", trickyName + L".txt"}));
    EXPECT_EQ(sorted(full), sorted({folder / L"list\\.", folder / L"list\\..", folder / L"list\\a.txt",
                                    folder / L"list\\sub", folder / (L"list\\" + trickyName + L".txt")}));
}

TEST_F(FileUtilTest, SubFoldersHaveTrailingBackslashesAndNoFiles) {
    folder.makeFolder(L"f\\one");
    folder.makeFolder(L"f\\" + trickyName);
    folder.writeFile(L"f\\file.txt", "x");
    // The folder is given with and without a closing backslash and must yield the same list.
    for (const std::wstring& path : {folder / L"f", folder / L"f\\"}) {
        EXPECT_EQ(sorted(fileutil::subFolders(path)), sorted({folder / L"f\\one\\", folder / (L"f\\" + trickyName + L"\\")}));
    }
}

TEST_F(FileUtilTest, SubFoldersOfADriveRootSkipRecycleBinsAndVolumeInformation) {
    const std::wstring excluded[] = {L"C:\\$Recycle.Bin", L"C:\\RECYCLER", L"C:\\System Volume Information"};
    std::vector<std::wstring> created;
    // Only folders this test managed to create are recorded, so the cleanup never touches one that
    // was there before. One that already existed, or could not be created, must be absent from the
    // list all the same.
    for (const auto& path : excluded)
        if (CreateDirectoryW(path.c_str(), nullptr)) created.push_back(path);
    // The process id keeps test runs at the same time from colliding on the name.
    const std::wstring kept = L"C:\\tidewren-kept-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(kept.c_str(), nullptr));

    const std::vector<std::wstring> list = fileutil::subFolders(L"C:\\");
    // The list is already complete, so the folders can go before the checks.
    for (const auto& path : created) RemoveDirectoryW(path.c_str());
    RemoveDirectoryW(kept.c_str());

    EXPECT_NE(std::find(list.begin(), list.end(), kept + L"\\"), list.end());
    for (const auto& path : excluded)
        EXPECT_EQ(std::find(list.begin(), list.end(), path + L"\\"), list.end()) << testing::PrintToString(path);
}

// The plain name is tried first, then numbers from (1) upwards. The result has a single backslash
// whether or not the folder was given with one.
TEST_F(FileUtilTest, NewTextFileNameTakesTheFirstFreeName) {
    const std::wstring dir = folder.makeFolder(L"t");
    EXPECT_EQ(fileutil::unusedTextFileName(dir), dir + L"\\新建文本文档.txt");
    folder.writeFile(L"t\\新建文本文档.txt", "");
    EXPECT_EQ(fileutil::unusedTextFileName(dir + L"\\"), dir + L"\\新建文本文档 (1).txt");
    folder.makeFolder(L"t\\新建文本文档 (1).txt");  // a folder takes the name too
    EXPECT_EQ(fileutil::unusedTextFileName(dir), dir + L"\\新建文本文档 (2).txt");
}

TEST_F(FileUtilTest, Md5OfFile) {
    struct Case { std::string content; std::wstring digest; };
    const Case cases[] = {
        {"", L"d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", L"900150983cd24fb0d6963f7d28e17f72"},
        {std::string(1000000, 'a'), L"7707d6ae4e027c70eea2a935c2296f21"},  // spans many reads
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileutil::md5OfFile(folder.writeFile(L"m.bin", c.content)), c.digest) << c.content.size();
    // An unreadable path gives 32 zeros, as long as a real digest, and does not throw. Callers
    // have to compare with that value to notice the failure.
    EXPECT_EQ(fileutil::md5OfFile(folder / L"missing.bin"), std::wstring(32, L'0'));
    EXPECT_EQ(fileutil::md5OfFile(folder / L"no\\folder.bin"), std::wstring(32, L'0'));
}

TEST_F(FileUtilTest, ShortcutTarget) {
    const std::wstring target = folder.makeFolder(trickyName);
    makeShortcut(folder / L"s.lnk", target);
    const IdList idList = fileutil::shortcutTarget(folder / L"s.lnk");
    // Stops here on an empty id list, since the path lookup below needs a real one.
    ASSERT_TRUE(idList);
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListW(idList.get(), path));
    EXPECT_EQ(std::wstring(path), target);
    // A file that is no link and a missing file both give an empty id list, without an exception.
    EXPECT_FALSE(fileutil::shortcutTarget(folder.writeFile(L"not.lnk", "plain text")));
    EXPECT_FALSE(fileutil::shortcutTarget(folder / L"missing.lnk"));
}

TEST_F(FileUtilTest, DeleteFilesInFolderKeepsTheFolders) {
    folder.writeFile(L"d\\a.txt", "a");
    folder.writeFile(L"d\\sub\\b.txt", "b");
    folder.writeFile(L"d\\sub\\deeper\\c.txt", "c");
    // A deletion that passes over hidden entries would leave this file behind.
    const std::wstring hidden = folder.writeFile(L"d\\h.txt", "h");
    SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);

    fileutil::deleteFilesInFolder(folder / L"d");

    for (const wchar_t* gone : {L"d\\a.txt", L"d\\sub\\b.txt", L"d\\sub\\deeper\\c.txt", L"d\\h.txt"})
        EXPECT_FALSE(folder.exists(gone)) << testing::PrintToString(std::wstring(gone));
    for (const wchar_t* kept : {L"d", L"d\\sub", L"d\\sub\\deeper"})
        EXPECT_TRUE(folder.exists(kept)) << testing::PrintToString(std::wstring(kept));
}

TEST_F(FileUtilTest, SpecialFolders) {
    const std::wstring desktop = fileutil::specialFolderPath(CSIDL_DESKTOP);
    EXPECT_FALSE(desktop.empty());
    EXPECT_NE(GetFileAttributesW(desktop.c_str()), INVALID_FILE_ATTRIBUTES);
    // CSIDL_DRIVES is a virtual folder without a file system path, so only its display name can be
    // asked for.
    EXPECT_FALSE(fileutil::specialFolderDisplayName(CSIDL_DRIVES).empty());
}

TEST_F(FileUtilTest, TypeAndSizeTip) {
    const std::wstring file = folder.writeFile(L"tip.txt", std::string(1536, 'x'));
    const std::wstring tip = fileutil::typeAndSizeTip(file);
    // A tab and a carriage return separate the type text from the size. The type must not be
    // empty, so the separator cannot stand at position 0.
    const auto br = tip.find(L"\t\r");
    ASSERT_NE(br, std::wstring::npos) << testing::PrintToString(tip);
    EXPECT_GT(br, 0u);
    EXPECT_EQ(tip.substr(br + 2), fileutil::localFileSizeText(1536));
    // 1536 bytes are 1.5 KB. The first two characters, the 1 and the decimal separator, are
    // skipped because the separator depends on the user's locale.
    EXPECT_EQ(fileutil::localFileSizeText(1536).substr(2), L"5 KB");
}

TEST_F(FileUtilTest, DiskSpace) {
    const std::wstring text = fileutil::diskSpaceText(L'C');
    EXPECT_EQ(text.rfind(L"总容量: ", 0), 0u) << testing::PrintToString(text);
    // Separators stand between lines, so counting starts at 1 and three separators make four
    // lines. Each step moves on by 2, the length of a separator.
    int lines = 1;
    for (std::size_t p = 0; (p = text.find(L"\t\r", p)) != std::wstring::npos; p += 2) ++lines;
    EXPECT_EQ(lines, 4);
    DiskInfo disk;
    disk.setDrive(L'C');
    EXPECT_NE(text.find(L"文件系统: " + disk.fileSystem()), std::wstring::npos);
    const double used = fileutil::diskUsedPercent(L'C');
    EXPECT_GT(used, 0);
    EXPECT_LE(used, 100);
    // A letter that can't be a drive gives 0 instead of an error.
    EXPECT_EQ(fileutil::diskUsedPercent(L'?'), 0);
}

// The prompt starts in the folder without reading its name, which cmd would expand.
TEST_F(FileUtilTest, ToolLaunchersPassPathsAsOneArgument) {
    // On a command line cmd would replace %COMSPEC% even inside quotes. The prompt therefore gets
    // this path as its working directory, with empty parameters.
    const std::wstring dir = folder.makeFolder(L"%COMSPEC% " + trickyName) + L"\\";
    ShellRecorder shell;
    fileutil::openCommandPromptAt(dir);
    fileutil::openExplorerAt(dir);
    fileutil::openInNotepad(dir + L"a b.txt");
    fileutil::runInOwnFolder(folder / L"TidewrenExplorer.exe", L"NEW_WINDOW_ONLY");
    ASSERT_EQ(shell.requests.size(), 4u);
    for (const auto& r : shell.requests) {
        EXPECT_EQ(r.owner, GetDesktopWindow());
        EXPECT_EQ(r.verb, L"open");
        EXPECT_EQ(r.show, SW_SHOWNORMAL);
    }
    EXPECT_EQ(shell.requests[0].file, L"cmd.exe");
    EXPECT_EQ(shell.requests[0].parameters, L"");
    EXPECT_EQ(shell.requests[0].directory, dir);
    EXPECT_EQ(shell.requests[1].file, L"explorer.exe");
    // The path ends in a backslash, which before a closing quote would escape the quote under the
    // usual Windows argument rules. Splitting the parameters again must give back exactly this one
    // path.
    EXPECT_EQ(argumentsOf(shell.requests[1].parameters), std::vector<std::wstring>{dir});
    EXPECT_EQ(shell.requests[2].file, L"Notepad.exe");
    EXPECT_EQ(argumentsOf(shell.requests[2].parameters), std::vector<std::wstring>{dir + L"a b.txt"});
    EXPECT_EQ(shell.requests[2].directory, L"");
    EXPECT_EQ(shell.requests[3].parameters, L"NEW_WINDOW_ONLY");
    // A program started this way works in the folder that holds it.
    EXPECT_EQ(shell.requests[3].directory, folder.path());
}

TEST_F(FileUtilTest, ToolLaunchersSwallowFailures) {
    // ShellExecute signals failure with a value of 32 or less, here 2. The tool launchers neither
    // throw nor report it.
    ShellRecorder shell(2, ERROR_FILE_NOT_FOUND);
    EXPECT_NO_THROW(fileutil::openCommandPromptAt(L"C:\\"));
    EXPECT_NO_THROW(fileutil::openExplorerAt(L"C:\\"));
    EXPECT_NO_THROW(fileutil::openInNotepad(L"C:\\x.txt"));
    EXPECT_NO_THROW(fileutil::runInOwnFolder(L"C:\\x.exe", L""));
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(FileUtilTest, DocumentsGoThroughTheShell) {
    {
        // 33 is the smallest value that counts as success. The block ends this recorder's life
        // before the failing one is made.
        ShellRecorder shell(33);
        fileutil::openDocument(L"http://127.0.0.1:8123/help");
        fileutil::shellOpen(L"C:\\x.exe", L"-a");
        ASSERT_EQ(shell.requests.size(), 2u);
        EXPECT_EQ(shell.requests[0].verb, L"Open");
        EXPECT_EQ(shell.requests[0].file, L"http://127.0.0.1:8123/help");
        EXPECT_EQ(shell.requests[1].verb, L"open");
        EXPECT_EQ(shell.requests[1].parameters, L"-a");
    }
    // 31 is below the success limit, and here, unlike with the tool launchers, the failure reaches
    // the caller as an exception.
    ShellRecorder failing(31, ERROR_NO_ASSOCIATION);
    EXPECT_THROW(fileutil::openDocument(L"C:\\x.unknown"), AppError);
    EXPECT_THROW(fileutil::shellOpen(L"C:\\x.unknown", L""), AppError);
}
