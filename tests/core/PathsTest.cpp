/*
 * Checks the text rules for Windows paths: separators, parents, name parts, length prefixes, and
 * the clean-up of what a user types, along with the attribute test that decides what clearing a
 * folder deletes. The path cases are tables of input and expected text. Typed paths take the
 * folder shown and an environment lookup as arguments, so the results depend on neither the
 * machine nor the current folder.
 */
#include "core/Paths.h"
#include "core/FileAttributes.h"

#include <gtest/gtest.h>

TEST(Paths, TrailingBackslash) {
    struct Case { std::wstring path, with, without; };
    // An empty path stays empty in both directions, so it never turns into a lone backslash, which
    // would mean the root of the current drive. Removing the backslash from a drive root leaves
    // C:, which Windows reads as the current folder on that drive, so the result is not always the
    // same place.
    const Case cases[] = {
        {L"", L"", L""},
        {L"C:", L"C:\\", L"C:"},
        {L"C:\\", L"C:\\", L"C:"},
        {L"C:\\a\\\\", L"C:\\a\\\\", L"C:\\a\\"},   // one backslash removed at most
        {L"D:\\照片", L"D:\\照片\\", L"D:\\照片"},
        {L"\\\\server\\share\\", L"\\\\server\\share\\", L"\\\\server\\share"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withTrailingBackslash(c.path), c.with) << testing::PrintToString(c.path);
        EXPECT_EQ(withoutTrailingBackslash(c.path), c.without) << testing::PrintToString(c.path);
    }
}

TEST(Paths, WellFormedAbsolutePaths) {
    using namespace std::string_literals;
    struct Case { std::wstring path; bool wellFormed; };
    // The last row needs the s suffix: as a plain literal it would end at the null character and
    // be tested as C:\a.
    const Case cases[] = {
        {L"C:\\", true},
        {L"z:\\tmp\\照片 2024", true},
        {L"\\\\nas\\photos", true},
        {L"", false},
        {L"   ", false},
        {L"C:", false},         // the drive's current folder
        {L"C:tmp", false},
        {L"tmp\\a", false},
        {L"\\tmp", false},     // the current drive's
        {L"1:\\", false},
        {L"\\\\", false},
        {L"\\\\?\\C:\\a", false},
        {L"C:\\a:b", false},
        {L"C:\\a*", false},
        {L"C:\\a?b", false},
        {L"C:\\a|b", false},
        {L"C:\\a\tb", false},
        {L"C:\\a\0b"s, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWellFormedAbsolutePath(c.path), c.wellFormed) << testing::PrintToString(c.path);
}

TEST(Paths, LastPartOfAPath) {
    struct Case { std::wstring path, folderName, lastPart; };
    // The two functions differ for a bare drive: there is no folder name to give, so one returns
    // an empty string and the other the path as it came.
    const Case cases[] = {
        {L"C:\\Windows\\System32", L"System32", L"System32"},
        {L"C:\\a\\b\\", L"b", L"b"},
        {L"C:\\", L"", L"C:\\"},
        {L"C:", L"", L"C:"},
        {L"D:\\照片\\二零零九\\", L"二零零九", L"二零零九"},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lastFolderName(c.path), c.folderName) << testing::PrintToString(c.path);
        EXPECT_EQ(getLastPathPart(c.path), c.lastPart) << testing::PrintToString(c.path);
    }
}

TEST(Paths, GetParentFolder) {
    struct Case { std::wstring path, parent; };
    // A drive root is its own parent, so a loop that climbs must stop when the path no longer
    // changes. The parent keeps its final backslash, and a doubled separator counts as one:
    // C:\a\\b gives C:\a\.
    const Case cases[] = {
        {L"C:\\", L"C:\\"},
        {L"C:\\Windows\\", L"C:\\"},
        {L"C:\\Windows", L"C:\\"},
        {L"C:\\a\\b", L"C:\\a\\"},
        {L"C:\\a\\b\\", L"C:\\a\\"},
        {L"C:\\a\\\\b", L"C:\\a\\"},
        {L"C:", L""},
        {L"D:\\照片\\二零零九", L"D:\\照片\\"},
        {L"\\\\server\\share\\docs", L"\\\\server\\share\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(getParentFolder(c.path), c.parent) << testing::PrintToString(c.path);
}

TEST(Paths, ExtendedLengthPath) {
    const std::wstring deep = L"C:\\" + std::wstring(300, L'a');
    const std::wstring share = L"\\\\server\\share\\" + std::wstring(300, L'b');
    // Three characters for the drive and 244 for the name; one more makes 248, and the prefix
    // appears.
    const std::wstring edge = L"C:\\" + std::wstring(244, L'c');  // 247 characters: still plain
    // For a share, the prefix with UNC replaces the two leading backslashes rather than going
    // before them. A path that already has the prefix is not given a second one.
    struct Case {
        std::wstring path, expected;
    } cases[] = {
        {L"C:\\short", L"C:\\short"},
        {edge, edge},
        {edge + L"d", L"\\\\?\\" + edge + L"d"},
        {deep, L"\\\\?\\" + deep},
        {share, L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'b')},
        {L"\\\\?\\" + deep, L"\\\\?\\" + deep},
        {std::wstring(300, L'r'), std::wstring(300, L'r')},  // relative: left alone
    };
    // A failure prints the length, as the paths run to hundreds of characters.
    for (const auto& c : cases) EXPECT_EQ(extendedLengthPath(c.path), c.expected) << c.path.size();
}

TEST(Paths, ExcludedFolders) {
    struct Case { std::wstring path; bool excluded; };
    // The special names are compared without case and as prefixes, directly below the drive. The
    // dot entries are different: they are excluded at any depth, but only as the whole last part,
    // so a.b is kept.
    const Case cases[] = {
        {L"C:\\RECYCLER", true},
        {L"C:\\$Recycle.Bin", true},
        {L"c:\\$RECYCLE.BIN\\", true},
        {L"D:\\System Volume Information", true},
        {L"D:\\System Volume Information Backup", true},  // a longer name counts too
        {L"C:\\Users\\RECYCLER", false},                   // only at a drive root
        {L"C:\\Recycled", false},
        {L"C:\\Windows", false},
        {L"C:\\a\\.", true},
        {L"C:\\a\\..", true},
        {L"C:\\a.b", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isExcludedFolder(c.path), c.excluded) << testing::PrintToString(c.path);
}

TEST(Paths, PathToCacheName) {
    struct Case { std::wstring path, name; };
    const Case cases[] = {
        {L"C:\\Work\\", L"c%%work%"},
        {L"D:\\Photos\\2009", L"d%%photos%2009"},
        {L"E:\\照片\\ABC", L"e%%照片%abc"},
        {L"\\\\Server\\Share", L"%%server%share"},
    };
    for (const auto& c : cases) EXPECT_EQ(pathToCacheName(c.path), c.name);
}

TEST(Paths, ImageFiles) {
    struct Case { std::wstring name; bool image; };
    // The extension must match whole, without case, and belong to the last part of the path: the
    // dot in pics.jpg\file is in a folder name. A name that is only an extension, such as .raw,
    // counts.
    const Case cases[] = {
        {L"a.PGM", true},       {L"photo.JPEG", true}, {L"scan.Tiff", true}, {L"C:\\x\\y.wbmp", true},
        {L"noextension", false}, {L"a.txt", false},    {L"a.jp", false},     {L"C:\\pics.jpg\\file", false},
        {L"图片.png", true},     {L".raw", true},
        // The short name of TIFF, as the long one.
        {L"scan.tif", true},     {L"SCAN.TIF", true},   {L"a.ti", false},     {L"a.tiffs", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isImageFile(c.name), c.image) << testing::PrintToString(c.name);
}

// What Windows Explorer's address box takes, in the form the file functions take.
TEST(Paths, TypedPathToPath) {
    // An empty value and nullopt differ: EMPTY is replaced by nothing, while an unknown name
    // leaves the text as typed. The comparison is exact here, unlike in Windows, to show that the
    // parser passes the name on unchanged.
    const auto environment = [](std::wstring_view name) -> std::optional<std::wstring> {
        if (name == L"USERPROFILE") return L"C:\\users\\李";
        if (name == L"EMPTY") return L"";
        return std::nullopt;
    };
    struct Case { std::wstring typed, path; };
    // Blanks are trimmed both outside and inside the quotes, and slashes become backslashes. A
    // final backslash goes, except at a drive root, where C: even gains one so that it means the
    // root and not the current folder.
    const Case cases[] = {
        {L"z:/tmp/a/b/", L"z:\\tmp\\a\\b"},
        {L"C:\\Windows\\", L"C:\\Windows"},
        {L"  C:\\Program Files  \t", L"C:\\Program Files"},
        {L"\"C:\\Program Files\\\"", L"C:\\Program Files"},
        {L" \" D:\\照片 \" ", L"D:\\照片"},
        {L"\"C:\\a", L"C:\\a"},                             // a quote left open
        {L"%USERPROFILE%\\Desktop", L"C:\\users\\李\\Desktop"},
        {L"%userprofile%/x", L"%userprofile%\\x"},              // the lookup decides about case
        {L"%NOPE%\\a", L"%NOPE%\\a"},                          // unknown: left as typed
        {L"%NOPE%USERPROFILE%", L"%NOPE" L"C:\\users\\李"},     // its closing sign opens the next
        {L"C:\\%EMPTY%a", L"C:\\a"},
        {L"50%\\x", L"50%\\x"},                               // a lone sign
        {L"%%", L"%%"},
        {L"C:\\\\a//b", L"C:\\a\\b"},
        {L"\\\\server\\share\\", L"\\\\server\\share"},  // a network path keeps its two
        {L"//server/share", L"\\\\server\\share"},
        {L"C:", L"C:\\"},
        {L"c:/", L"c:\\"},
        {L"C:\\", L"C:\\"},
        {L"\\\\?\\C:\\a\\b\\", L"C:\\a\\b"},  // the long-path form
        {L"\"//?/c:/a\"", L"c:\\a"},
        {L"\\\\?\\C:\\", L"C:\\"},
        {L"\\\\?\\C:", L"C:\\"},
        {L"\\\\?\\UNC\\server\\share\\a", L"\\\\server\\share\\a"},
        {L"", L""},
        {L"  \"\"  ", L""},
    };
    // No folder is shown here, so these results come from the typed text and the lookup alone.
    for (const auto& c : cases) EXPECT_EQ(typedPathToPath(c.typed, L"", environment), c.path) << testing::PrintToString(c.typed);
}

// "." and ".." lead from the folder shown; none climbs above the drive or share.
TEST(Paths, TypedPathFromTheShownFolder) {
    // A variable that holds a step up shows that variables are replaced before the dots are
    // resolved: %UP%\x becomes ..\x, which leads from C:\a\b to C:\a\x.
    const auto environment = [](std::wstring_view name) -> std::optional<std::wstring> {
        if (name == L"UP") return L"..";
        return std::nullopt;
    };
    struct Case { std::wstring typed, shown, path; };
    const Case cases[] = {
        {L"..", L"C:\\a\\b", L"C:\\a"},
        {L"..\\other", L"C:\\a\\b", L"C:\\a\\other"},
        {L"../other/", L"C:\\a\\b\\", L"C:\\a\\other"},
        {L".\\sub", L"C:\\a", L"C:\\a\\sub"},
        {L".", L"C:\\a", L"C:\\a"},
        {L" \"..\\..\" ", L"C:\\a\\b", L"C:\\"},
        {L"..\\..\\..", L"C:\\a", L"C:\\"},
        {L"%UP%\\x", L"C:\\a\\b", L"C:\\a\\x"},
        {L"..", L"\\\\server\\share\\a", L"\\\\server\\share"},
        {L"..\\..", L"\\\\server\\share\\a", L"\\\\server\\share"},
        {L"..", L"", L".."},                             // no folder shown: left relative
        {L"C:\\x\\..\\y\\.\\z", L"D:\\q", L"C:\\y\\z"},  // resolved in a full path too
        {L"...", L"C:\\a", L"..."},                      // a name, not a step up
        {L"..x", L"C:\\a", L"..x"},
        {L"sub", L"C:\\a", L"sub"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typedPathToPath(c.typed, c.shown, environment), c.path) << testing::PrintToString(c.typed);
}

TEST(FileAttributes, WhatClearingAFolderDeletes) {
    struct Case { std::uint32_t attributes; bool deletable; };
    // The deletable rows use only the bits of 0x27: read-only 0x1, hidden 0x2, system 0x4 and
    // archive 0x20. No bit at all is fine too, but one listed bit does not outweigh another: 0x21
    // with 0x100 is refused.
    const Case cases[] = {
        {0x0, true},     {0x1, true},   {0x2 | 0x20, true}, {0x4, true},  {0x27, true},
        {0x80, false},   // normal: not among the listed bits
        {0x100, false},  // temporary
        {0x800, false},  // compressed
        {0x400, false},  // reparse point
        {0x4000, false}, // encrypted
        {0x21 | 0x100, false},
    };
    // The value prints in decimal, so 0x27 shows as 39.
    for (const auto& c : cases) EXPECT_EQ(isDeletableByAttributes(c.attributes), c.deletable) << c.attributes;
}
