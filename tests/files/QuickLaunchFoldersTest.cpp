/*
 * Tests the numbered groups of shortcuts, kept as .lnk files in one folder per group, and the
 * custom icons kept per group in the settings. Written links are not only read back through the
 * code under test: a small parser below decodes their bytes on its own. Reader walks through the
 * bytes and throws when they run out, parseShellLink fills a ShellLinkFile from it, and the test
 * compares that with the target. Most tests that write shortcuts create the group folders first,
 * because addShortcut does not.
 */
#include "files/QuickLaunchFolders.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include <gtest/gtest.h>
#include <shlobj.h>

#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "files/FileUtil.h"
#include "platform/win/ComPtr.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "support/ServicesFixture.h"
#include "support/ShellLinks.h"

using QuickLaunchFoldersTest = ServicesFixture;

namespace {
// A shell link file read by the published Shell Link Binary File Format: the header, the
// target's id list, the link info, the string data and the extra data blocks.
struct ShellLinkFile {
    // Each bit tells whether an optional part is present in the file, except IsUnicode, which sets
    // the character width of the strings.
    enum Flag : std::uint32_t {
        HasLinkTargetIDList = 0x1,
        HasLinkInfo = 0x2,
        HasName = 0x4,
        HasRelativePath = 0x8,
        HasWorkingDir = 0x10,
        HasArguments = 0x20,
        HasIconLocation = 0x40,
        IsUnicode = 0x80,
    };
    std::uint32_t flags = 0;
    std::uint32_t showCommand = 0;
    std::uint16_t hotKey = 0;
    std::uint32_t iconIndex = 0;
    std::string idList;         // the items and the terminal zero, as stored
    std::string localBasePath;  // link info: base path and common path suffix joined
    std::wstring relativePath;
    // The position after the last block; comparing it with the file size reveals stray bytes at
    // the end.
    std::size_t bytesRead = 0;
};

// A cursor over a byte string that checks the remaining length before each read and throws
// std::runtime_error instead of reading too far. It keeps only a reference, so the string must
// outlive it.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    template <class T>
    T read() {
        need(sizeof(T));
        T value;
        // Fields may lie at any offset, so the value is copied out instead of being read through a
        // cast pointer. T must be trivially copyable, and the file's little-endian order is that
        // of Windows.
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    std::string take(std::size_t n) {
        need(n);
        std::string part = bytes_.substr(at_, n);
        at_ += n;
        return part;
    }
    // A zero-ended ANSI string at an offset from a base, without moving.
    std::string cString(std::size_t from) const {
        // The offset counts from the start of the bytes, not from the current position. One past
        // the end finds no zero either and throws.
        const std::size_t end = bytes_.find('\0', from);
        if (end == std::string::npos) throw std::runtime_error("unterminated string");
        return bytes_.substr(from, end - from);
    }
    std::size_t at() const { return at_; }
    void seek(std::size_t to) {
        // Standing exactly at the end is allowed; only the next read would throw.
        if (to > bytes_.size()) throw std::runtime_error("past the end");
        at_ = to;
    }

private:
    void need(std::size_t n) const {
        if (at_ + n > bytes_.size()) throw std::runtime_error("file too short");
    }
    const std::string& bytes_;
    std::size_t at_ = 0;
};

ShellLinkFile parseShellLink(const std::string& bytes) {
    static const unsigned char linkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    Reader r(bytes);
    ShellLinkFile link;
    // The header's parts add up to this size: 4 + 16 + 4 + 32 + 4 + 4 + 2 + 10 = 76 = 0x4C. A
    // wrong count in any skip below would shift everything after it.
    if (r.read<std::uint32_t>() != 0x4C) throw std::runtime_error("header size");
    if (std::memcmp(r.take(16).data(), linkClsid, 16) != 0) throw std::runtime_error("class id");
    link.flags = r.read<std::uint32_t>();
    r.take(4 + 3 * 8 + 4);  // attributes, three times, file size
    link.iconIndex = r.read<std::uint32_t>();
    link.showCommand = r.read<std::uint32_t>();
    link.hotKey = r.read<std::uint16_t>();
    r.take(2 + 4 + 4);  // reserved
    if (link.flags & ShellLinkFile::HasLinkTargetIDList) {
        const auto size = r.read<std::uint16_t>();
        const std::size_t end = r.at() + size;
        link.idList = r.take(size);
        // Each item counts its own size field; a zero size ends the list, just at its end.
        Reader items(link.idList);
        // An item of size 20 has 18 bytes left after its size field. A size of 1 has to be refused
        // first, because subtracting 2 would wrap to a huge unsigned number.
        for (std::uint16_t itemSize; (itemSize = items.read<std::uint16_t>()) != 0;) {
            if (itemSize < 2) throw std::runtime_error("item size");
            items.take(itemSize - 2u);
        }
        // A zero size before the stored end would leave bytes that belong to no item, so the list
        // is refused.
        if (items.at() != link.idList.size() || r.at() != end) throw std::runtime_error("id list size");
    }
    if (link.flags & ShellLinkFile::HasLinkInfo) {
        // Offsets inside the link info count from the block's own size field, so its position is
        // kept.
        const std::size_t start = r.at();
        const auto size = r.read<std::uint32_t>();
        const auto headerSize = r.read<std::uint32_t>();
        const auto infoFlags = r.read<std::uint32_t>();
        r.read<std::uint32_t>();  // volume id offset
        const auto basePathOffset = r.read<std::uint32_t>();
        r.read<std::uint32_t>();  // network link offset
        const auto suffixOffset = r.read<std::uint32_t>();
        // 0x1C is the header without the optional Unicode offsets; with them it has at least 0x24
        // bytes. Sizes between are refused.
        if (headerSize != 0x1C && headerSize < 0x24) throw std::runtime_error("link info header");
        if (infoFlags & 1)
            link.localBasePath = r.cString(start + basePathOffset) + r.cString(start + suffixOffset);
        // Jumps over everything in the block that was not read, such as the volume id, by the size
        // the block declares.
        r.seek(start + size);
    }
    const auto readString = [&] {
        // The count is in characters: a count of 5 takes 10 bytes in a Unicode link and 5
        // otherwise. Single bytes go through unsigned char so that values from 0x80 up don't turn
        // negative.
        const auto count = r.read<std::uint16_t>();
        std::wstring text(count, L'\0');
        if (link.flags & ShellLinkFile::IsUnicode)
            std::memcpy(text.data(), r.take(count * 2u).data(), count * 2u);
        else
            for (wchar_t& c : text) c = static_cast<unsigned char>(r.read<char>());
        return text;
    };
    // The strings stand in this order without any marker of their own. Each one present must be
    // read, even if unused, to reach the next.
    for (auto flag : {ShellLinkFile::HasName, ShellLinkFile::HasRelativePath, ShellLinkFile::HasWorkingDir,
                      ShellLinkFile::HasArguments, ShellLinkFile::HasIconLocation})
        if (link.flags & flag) {
            std::wstring text = readString();
            if (flag == ShellLinkFile::HasRelativePath) link.relativePath = text;
        }
    // Extra data blocks up to the terminal block, a size below 4.
    for (std::uint32_t blockSize; (blockSize = r.read<std::uint32_t>()) >= 4;) r.take(blockSize - 4);
    link.bytesRead = r.at();
    return link;
}

// The stored bytes already have the memory layout of an id list, terminal zero included, so they
// can be passed on as they are. A list without a file system path gives an empty string.
std::wstring pathOfIdListBytes(const std::string& idList) {
    wchar_t path[MAX_PATH] = L"";
    SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(idList.data()), path);
    return path;
}
}  // namespace

TEST_F(QuickLaunchFoldersTest, GroupFoldersAreMadeWhenMissingAndOtherwiseLeftAlone) {
    // Group 2 exists with a file in it before the call, which shows that an existing folder is
    // neither emptied nor replaced.
    folder.makeFolder(L"QuickLaunch2");
    folder.writeFile(L"QuickLaunch2\\kept.lnk", "x");
    quicklaunch::createGroupFolders();
    for (int group = 1; group <= 4; ++group) {
        EXPECT_EQ(quicklaunch::groupFolder(group), folder / (L"QuickLaunch" + std::to_wstring(group) + L"\\"));
        EXPECT_TRUE(fileutil::directoryExists(quicklaunch::groupFolder(group)));
    }
    EXPECT_TRUE(folder.exists(L"QuickLaunch2\\kept.lnk"));
    EXPECT_FALSE(folder.exists(L"QuickLaunch5"));
}

TEST_F(QuickLaunchFoldersTest, ShortcutsAreNamedAfterFolderDriveOrFileWithoutItsLastExtension) {
    quicklaunch::createGroupFolders();
    struct Case { std::wstring target, expectedName; };
    const Case cases[] = {
        {folder.makeFolder(L"Work\\Proj") + L"\\", L"Proj"},
        {folder.makeFolder(L"Work\\my.folder"), L"my.folder"},  // a folder keeps its dots
        {L"C:\\", L"C"},
        {folder.writeFile(L"Work\\report.final.doc", "r"), L"report.final"},
        {folder.writeFile(L"Work\\README", "r"), L"README"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.target));
        EXPECT_EQ(quicklaunch::shortcutName(c.target), c.expectedName);
        const std::wstring written = quicklaunch::addShortcut(3, c.target);
        EXPECT_EQ(written, quicklaunch::groupFolder(3) + c.expectedName + L".lnk");
        // The target comes back as it was given: Proj keeps its closing backslash and my.folder
        // gains none.
        EXPECT_EQ(quicklaunch::shortcutTargetPath(written), c.target);
    }
}

TEST_F(QuickLaunchFoldersTest, WrittenShortcutIsAShellLinkWithOnlyItsTarget) {
    quicklaunch::createGroupFolders();
    const std::wstring target = folder.writeFile(L"Work\\notes.txt", "n");
    const std::wstring written = quicklaunch::addShortcut(1, target);
    const std::string bytes = folder.readFile(L"QuickLaunch1\\notes.lnk");

    ShellLinkFile link;
    ASSERT_NO_THROW(link = parseShellLink(bytes));
    // Together with the parser's own checks this shows that no bytes follow the terminal block.
    EXPECT_EQ(link.bytesRead, bytes.size()) << "every byte belongs to a part of the format";
    EXPECT_EQ(link.showCommand, std::uint32_t(SW_SHOWNORMAL));
    EXPECT_EQ(link.hotKey, 0);
    EXPECT_EQ(link.iconIndex, 0u);
    EXPECT_EQ(link.flags & (ShellLinkFile::HasName | ShellLinkFile::HasWorkingDir | ShellLinkFile::HasArguments |
                            ShellLinkFile::HasIconLocation),
              0u)
        << "no description, working folder, arguments or icon";
    // The target may be stored as an id list, as link info or as both. One is enough, but each one
    // present has to name the target.
    ASSERT_TRUE(link.flags & (ShellLinkFile::HasLinkTargetIDList | ShellLinkFile::HasLinkInfo));
    if (link.flags & ShellLinkFile::HasLinkTargetIDList) {
        EXPECT_TRUE(equalsIgnoreCaseAscii(pathOfIdListBytes(link.idList), target));
    }
    if (link.flags & ShellLinkFile::HasLinkInfo) {
        // Widening byte by byte is only right for a path in plain ASCII.
        const std::wstring basePath(link.localBasePath.begin(), link.localBasePath.end());
        EXPECT_TRUE(equalsIgnoreCaseAscii(basePath, target)) << testing::PrintToString(basePath);
    }

    // The reader is no pushover: a cut file or a foreign header is refused.
    EXPECT_THROW(parseShellLink(bytes.substr(0, bytes.size() - 3)), std::runtime_error);
    std::string foreign = bytes;
    // Offset 4 is the first byte of the class id, right after the header size. It changes from
    // 0x01 to 0x7E, so the header size still passes and the class id is refused.
    foreign[4] ^= 0x7F;
    EXPECT_THROW(parseShellLink(foreign), std::runtime_error);
}

TEST_F(QuickLaunchFoldersTest, WritingReplacesAShortcutOfTheSameName) {
    quicklaunch::createGroupFolders();
    // Both files lose their extension and so share the link name same.lnk.
    const std::wstring first = folder.writeFile(L"a\\same.txt", "1");
    const std::wstring second = folder.writeFile(L"b\\same.doc", "2");
    quicklaunch::addShortcut(2, first);
    const std::wstring written = quicklaunch::addShortcut(2, second);
    EXPECT_EQ(quicklaunch::shortcutTargetPath(written), second);
    // The three entries are ".", ".." and the one link.
    EXPECT_EQ(fileutil::folderEntries(quicklaunch::groupFolder(2), fileutil::EntryNames::Bare).size(), 3u);
    EXPECT_TRUE(folder.exists(L"a\\same.txt"));
}

TEST_F(QuickLaunchFoldersTest, UnreadableShortcutsHaveNoTarget) {
    quicklaunch::createGroupFolders();
    // The bytes begin with the correct header size 0x4C, so the refusal must come from what
    // follows. The explicit length carries the embedded zeros into the file.
    const std::wstring corrupt = folder.writeFile(L"QuickLaunch1\\corrupt.lnk", std::string("L\0\0\0 not a link at all", 23));
    EXPECT_EQ(quicklaunch::shortcutTargetPath(corrupt), L"");
    EXPECT_FALSE(fileutil::shortcutTarget(corrupt));
    EXPECT_EQ(quicklaunch::shortcutTargetPath(folder / L"QuickLaunch1\\missing.lnk"), L"");

    // A link to a shell object keeps an id list and no path.
    const std::wstring objectLink = folder / L"QuickLaunch1\\Computer.lnk";
    ASSERT_HRESULT_SUCCEEDED(writeComputerLink(objectLink));
    EXPECT_EQ(quicklaunch::shortcutTargetPath(objectLink), L"");
    // An empty target path alone doesn't mean a broken link; the id list tells the two cases
    // apart.
    EXPECT_TRUE(fileutil::shortcutTarget(objectLink));
}

TEST_F(QuickLaunchFoldersTest, WritingIntoAMissingGroupFolderFails) {
    const std::wstring target = folder.writeFile(L"t.txt", "t");
    // No group folder was created in this test, and addShortcut throws instead of making one. The
    // target file stays untouched.
    EXPECT_THROW(quicklaunch::addShortcut(1, target), AppError);
    EXPECT_TRUE(folder.exists(L"t.txt"));
}

TEST_F(QuickLaunchFoldersTest, CustomIconsAreKeptPerGroupUnderTheLowerCaseTarget) {
    const std::wstring picture = folder.writeFile(L"icons\\star.png", "p");
    const std::wstring target = L"C:\\Data\\Report.DOC";
    // The picture holds a single byte and is still accepted, so the file has to exist but its
    // content is not checked here.
    quicklaunch::setCustomIcon(2, target, picture);
    // The group number is part of the section name and the lower-case target is the key, which is
    // why any case of the path finds the same entry.
    EXPECT_EQ(settings().value(L"QL2", L"c:\\data\\report.doc"), picture);
    EXPECT_EQ(quicklaunch::customIcon(2, L"c:\\DATA\\report.doc"), picture) << "one picture for the target's spellings";
    EXPECT_EQ(quicklaunch::customIcon(3, target), L"") << "group 3 keeps its own choice";

    quicklaunch::setCustomIcon(3, target, folder / L"icons\\gone.png");
    EXPECT_EQ(quicklaunch::customIcon(3, target), L"");
    EXPECT_EQ(settings().value(L"QL3", L"c:\\data\\report.doc"), L"") << "a missing picture is stored empty";
    // An empty picture path removes the choice made above.
    quicklaunch::setCustomIcon(2, target, L"");
    EXPECT_EQ(quicklaunch::customIcon(2, target), L"");
}
