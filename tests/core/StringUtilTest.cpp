/*
 * Table-driven checks of wide-string helpers that read, split and replace the items of a delimited
 * text, shorten a text, pad it on the left and make an id from a number and the clock. A loop
 * hands each row of a table to one helper and compares the whole result. The tests share no state.
 * Only the id test depends on random numbers and the local time, so it checks ranges and form.
 */
#include "core/StringUtil.h"

#include <ctime>
#include <cwctype>

#include <gtest/gtest.h>

// An empty item and an index outside the text both give an empty string, so a caller cannot tell
// them apart: a||b gives the same at 1 and at 3.
TEST(StringUtil, DelimitedItem) {
    struct Case { std::wstring text; long long index; std::wstring expected; };
    const Case cases[] = {
        {L"a||b", 0, L"a"}, {L"a||b", 1, L""}, {L"a||b", 2, L"b"}, {L"a||b", 3, L""},
        {L"a|b|", 1, L"b"}, {L"a|b|", 2, L""}, {L"", 0, L""},      {L"x", -1, L""},
        {L"名称|大小", 1, L"大小"},
    };
    for (const auto& c : cases) EXPECT_EQ(delimitedItem(c.text, L"|", c.index), c.expected) << c.index;
}

// A final separator closes the last item and opens no new one.
TEST(StringUtil, SplitCountsItemsAsRecordsNeedThem) {
    EXPECT_EQ(splitDelimited(L"a|b|", L"|").size(), 2u);
    EXPECT_EQ(splitDelimited(L"a||b", L"|").size(), 3u);
    EXPECT_TRUE(splitDelimited(L"", L"|").empty());
    EXPECT_EQ(splitDelimited(L"a<>b<>c", L"<>"), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(StringUtil, ReplaceDelimitedItem) {
    struct Case { std::wstring text; std::wstring item; long long index; std::wstring expected; };
    const Case cases[] = {
        {L"a|b|c", L"x", 1, L"a|x|c"},
        {L"a|b|c", L"x", 5, L"a|b|c"},
        {L"a|b|c|", L"x", 0, L"x|b|c"},   // the trailing separator goes
        {L"a||c", L"中", 1, L"a|中|c"},
        {L"", L"x", 0, L""},
    };
    for (const auto& c : cases) {
        std::wstring text = c.text;
        replaceDelimitedItem(text, L"|", c.item, c.index);
        EXPECT_EQ(text, c.expected) << testing::PrintToString(c.text);
    }
}

// The limit counts bytes, two for each of these Chinese characters, and the dots come on top of
// it.
TEST(StringUtil, ShortenWithEllipsis) {
    const std::wstring text25 = L"abcdefghijklmnopqrstuvwxy";
    struct Case { std::wstring text; long long n; std::wstring expected; };
    const Case cases[] = {
        {text25, 20, L"abcdefghijklmnopqrst..."},
        {text25, 25, text25},
        {text25, 30, text25},
        {L"潮鹪资源管理器", 14, L"潮鹪资源管理器"},
        {L"潮鹪资源管理器", 5, L"潮鹪..."},     // byte 5 would be half of 资
        {L"潮鹪资源管理器", 6, L"潮鹪资..."},
    };
    for (const auto& c : cases) EXPECT_EQ(shortenWithEllipsis(c.text, c.n), c.expected) << c.n;
}

// The value covers the right end of the pattern, and a longer value comes back uncut.
TEST(StringUtil, PadLeftFromTemplate) {
    struct Case { std::wstring value, pattern, expected; };
    const Case cases[] = {
        {L"1", L"0000", L"0001"},   {L"7", L"0000", L"0007"},     {L"42", L"0000", L"0042"},
        {L"123", L"0000", L"0123"}, {L"1234", L"0000", L"1234"},  {L"99999", L"0000", L"99999"},
        {L"中", L"零一二", L"零一中"},
    };
    for (const auto& c : cases) EXPECT_EQ(padLeftFromTemplate(c.value, c.pattern), c.expected);
}

TEST(StringUtil, UniqueIdIsANumberAndTheTimeOfDay) {
    std::mt19937 random(std::random_device{}());
    for (int i = 0; i < 200; ++i) {
        const std::time_t before = std::time(nullptr);
        const std::wstring id = uniqueId(random);
        const std::time_t after = std::time(nullptr);
        ASSERT_GE(id.size(), 7u);
        ASSERT_LE(id.size(), 10u);
        for (wchar_t c : id) ASSERT_TRUE(std::iswdigit(c)) << testing::PrintToString(id);
        const int number = std::stoi(id.substr(0, id.size() - 6));
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 2146);
        EXPECT_NE(id[0], L'0');
        auto clock = [](std::time_t t) {
            // The struct is copied because localtime may reuse its buffer at the next call.
            const std::tm local = *std::localtime(&t);
            wchar_t text[8];
            std::swprintf(text, 8, L"%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
            return std::wstring(text);
        };
        const std::wstring time = id.substr(id.size() - 6);
        // A call that crosses a second may carry either time.
        EXPECT_TRUE(time == clock(before) || time == clock(after)) << testing::PrintToString(id);
    }
}
