/*
 * Checks how wide text is counted and cut when its size is measured in code page 936, where a
 * character takes one or two bytes. The counting test fixes the sizes that the cutting tests build
 * on. Cuts are given in characters or in bytes, and no result ends in half a character.
 */
#include "core/Mbcs.h"

#include <gtest/gtest.h>

// "潮鹪" is two double-byte characters; "a潮b" is 4 bytes.
TEST(Mbcs, CountsCharactersAndBytes) {
    struct Case { std::wstring text; std::size_t chars, bytes; };
    const Case cases[] = {
        {L"", 0, 0},
        {L"abc", 3, 3},
        {L"潮鹪", 2, 4},
        {L"a潮b", 3, 4},
        {L"€5", 2, 2},           // the euro sign is one byte in code page 936
        {L"x\U0001F600y", 3, 4}, // a character outside GBK counts as one double-byte character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(charCountMbcs(c.text), c.chars) << testing::PrintToString(c.text);
        EXPECT_EQ(byteLengthMbcs(c.text), c.bytes) << testing::PrintToString(c.text);
    }
}

TEST(Mbcs, LeftCharsNeverSplitsACharacter) {
    struct Case { std::wstring text; long long n; std::wstring expected; };
    // The count is signed: zero or less gives an empty string, and a count past the end gives the
    // whole text.
    const Case cases[] = {
        {L"潮鹪资源", 2, L"潮鹪"},
        {L"a潮b", 2, L"a潮"},
        {L"abc", 0, L""},
        {L"abc", -3, L""},
        {L"abc", 3, L"abc"},
        {L"abc", 99, L"abc"},
        {L"\U0001F600z", 1, L"\U0001F600"},
    };
    for (const auto& c : cases) EXPECT_EQ(leftCharsMbcs(c.text, c.n), c.expected) << c.n;
}

TEST(Mbcs, ByteCutsKeepWholeCharacters) {
    struct Case { std::wstring text; long long n; std::wstring safe, atMost; };
    // The two cuts differ only when the limit falls inside a character: safe keeps it and may run
    // one byte over, atMost drops it.
    const Case cases[] = {
        {L"abcdef", 3, L"abc", L"abc"},
        {L"ab潮鹪", 2, L"ab", L"ab"},
        {L"ab潮鹪", 3, L"ab潮", L"ab"},    // byte 3 is the lead byte of 潮
        {L"ab潮鹪", 4, L"ab潮", L"ab潮"},
        {L"a潮鹪", 2, L"a潮", L"a"},      // byte 2 is the lead byte of 潮
        {L"a潮鹪", 3, L"a潮", L"a潮"},
        {L"潮", 1, L"潮", L""},
        {L"abc", 0, L"", L""},
        {L"abc", 10, L"abc", L"abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leftBytesSafe(c.text, c.n), c.safe) << c.n;
        EXPECT_EQ(leftBytesAtMost(c.text, c.n), c.atMost) << c.n;
    }
}

TEST(Mbcs, CodePointJoinsASurrogatePair) {
    // The middle character takes one or two wchar_t units depending on the platform, so the index
    // of b is taken from size().
    const std::wstring text = L"a\U00020000b";
    EXPECT_EQ(codePointAt(text, 0), U'a');
    EXPECT_EQ(codePointAt(text, 1), U'\U00020000');
    EXPECT_EQ(codePointAt(text, text.size() - 1), U'b');
    const std::wstring lone{wchar_t(0xD800), L'x'};
    EXPECT_EQ(codePointAt(lone, 0), char32_t(0xD800)) << "half a pair stays as it is";
}
