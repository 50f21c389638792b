#include "platform/win/TextFile.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "platform/win/Win.h"
#include "support/TempFolder.h"

TEST(TextFile, EncodesInGbkWhenEveryCharacterFits) {
    struct Case { std::wstring text; std::string bytes; };
    const Case cases[] = {
        {L"abc\r\n", "abc\r\n"},
        {L"潮鹪", "\xB3\xB1\xF0\xD4"},
        {L"é", "\xA8\xA6"},                    // pinyin letters are in GBK
        {L"ก", "\xEF\xBB\xBF\xE0\xB8\x81"},    // not in GBK: UTF-8 with its mark
        {L"中😀", "\xEF\xBB\xBF\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {L"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeTextFile(c.text), c.bytes) << testing::PrintToString(c.text);
        EXPECT_EQ(decodeTextFile(c.bytes), c.text) << testing::PrintToString(c.text);
    }
    EXPECT_EQ(decodeTextFile(std::string("\xFF\xFE\x2D\x4E", 4)), L"中");
}

TEST(TextFile, MissingFileIsNothing) {
    TempFolder folder;
    EXPECT_EQ(readTextFile(folder / L"none.txt"), std::nullopt);
    EXPECT_EQ(readTextFile(folder / L"no\\such\\folder.txt"), std::nullopt);
}

TEST(TextFile, WriteReplacesTheFileWhole) {
    TempFolder folder;
    const std::wstring file = folder / L"h.dat";
    writeTextFile(file, L"one\r\ntwo\r\n");
    writeTextFile(file, L"三\r\n");
    EXPECT_EQ(readTextFile(file), L"三\r\n");
    // Nothing else is left in the folder.
    const std::filesystem::directory_iterator entries(folder.path());
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
}

TEST(TextFile, FailedWriteLeavesTheOldFile) {
    TempFolder folder;
    const std::wstring file = folder / L"h.dat";
    writeTextFile(file, L"old");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_THROW(writeTextFile(file, L"new"), AppError);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readTextFile(file), L"old");
    EXPECT_FALSE(folder.exists(L"h.dat." + std::to_wstring(GetCurrentProcessId()) + L".new"));
}

// The program replaces its files: each replacement is a file of its own, told from the one
// before by its stamp even when size and time of last write are the same.
TEST(TextFile, AReplacedFileHasAStampOfItsOwn) {
    TempFolder folder;
    const std::wstring file = folder / L"s.ini";
    EXPECT_EQ(fileStamp(file), std::nullopt);
    writeTextFile(file, L"a=1");
    const auto first = fileStamp(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 3u);
    EXPECT_EQ(fileStamp(file), first);
    writeTextFile(file, L"a=2");
    const auto second = fileStamp(file);
    ASSERT_TRUE(second);
    EXPECT_NE(second->identity, first->identity);
}
