#include "core/NameOrder.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
int sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

TEST(NameOrder, ComparesPairsAsExplorerShowsThem) {
    struct Case { std::wstring a, b; int expected; };
    const Case cases[] = {
        {L"file2", L"file10", -1},
        {L"a1b2", L"a1b10", -1},
        {L"a1b10", L"a2b1", -1},
        {L"File", L"file", 0},                 // case alone: equal, the caller breaks the tie
        {L"FILE.TXT", L"file.txt", 0},
        {L"", L"", 0},
        // Leading zeros: the value first, then fewer zeros first.
        {L"x1", L"x01", -1},
        {L"x01", L"x2", -1},
        {L"x01a", L"x1b", -1},                 // a later difference outweighs the zeros
        {L"x0", L"x00", -1},
        {L"a1b01", L"a01b1", -1},              // the first difference in zeros decides
        // Symbols, then numbers, then letters; a shorter prefix first.
        {L"1a", L"a", -1},
        {L"9", L"A", -1},
        {L"_a", L"1a", -1},
        {L"[1]", L"1", -1},
        {L"~x", L"0x", -1},
        {L"%a", L"&a", -1},
        {L"&a", L"a", -1},
        {L"a b", L"ab", -1},
        {L"a.txt", L"a1.txt", -1},
        {L"file (2)", L"file (10)", -1},
        {L"a", L"a1", -1},
        {L"", L"0", -1},
        {L"", L"!", -1},
        // Chinese by code point, after Latin letters; CJK and full-width punctuation first.
        {L"文件", L"资料", -1},
        {L"z", L"中", -1},
        {L"中2", L"中10", -1},
        {L"第1章", L"第01章", -1},
        {L"【草稿】", L"1", -1},
        {L"（一）", L"一", -1},
        // Numbers longer than any integer type.
        {L"a99999999999999999999", L"a100000000000000000000", -1},
        {L"v18446744073709551616", L"v18446744073709551615", 1},
        {L"a123456789012345678901234567890", L"a123456789012345678901234567891", -1},
        {L"a0000000000000000000000000001", L"a2", -1},
        // Case folded beyond ASCII.
        {L"ÄB", L"äb", 0},
        {L"Äb", L"äa", 1},
        {L"ПРИВЕТ", L"привет", 0},
        {L"Ёлка", L"ёлка", 0},
        {L"ΑΒΓ", L"αβγ", 0},
        {L"ＡＢＣ", L"ａｂｃ", 0},
        // Beyond U+FFFF: the same order whether wchar_t is 16 or 32 bits.
        {L"\U0001F600", L"\uE000", 1},
        {L"\U0001F600", L"\uFFFD", 1},
        {L"a\U0001F600", L"a\U0001F601", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(compareNamesLikeExplorer(c.a, c.b)), c.expected) << testing::PrintToString(c.a) << " vs "
                                                                         << testing::PrintToString(c.b);
        EXPECT_EQ(sign(compareNamesLikeExplorer(c.b, c.a)), -c.expected) << testing::PrintToString(c.b) << " vs "
                                                                          << testing::PrintToString(c.a);
    }
}

TEST(NameOrder, SortsAFolderListing) {
    const std::vector<std::wstring> expected = {
        L"", L"(copy) a", L"_notes", L"1", L"01", L"2", L"9.txt", L"10", L"100000000000000000000", L"a",
        L"a.txt", L"A1", L"a01", L"a2.txt", L"a10.txt", L"B", L"b-1", L"b1", L"report 7", L"Report 10",
        L"中文", L"\U0001F4C1",
    };
    std::vector<std::wstring> names(expected.rbegin(), expected.rend());
    std::rotate(names.begin(), names.begin() + 7, names.end());
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return compareNamesLikeExplorer(a, b) < 0; });
    EXPECT_EQ(names, expected);
}

// Sorting needs a consistent order: once sorted, no later name may compare before an
// earlier one. That fails for any cycle among the names.
TEST(NameOrder, IsConsistentOverMixedNames) {
    std::vector<std::wstring> names = {
        L"", L"0", L"00", L"000", L"1", L"01", L"1a", L"01a", L"a", L"A", L"a0", L"a00", L"a1", L"a01", L"a1b",
        L"a01b", L"a1b01", L"a01b1", L"_", L"_1", L"1_", L"a_", L"a 1", L"a1 ", L"~", L"[", L"z", L"Z9", L"中",
        L"中1", L"中01", L"（", L"ä", L"Ä", L"é", L"\U0001F600", L"\uE000", L"x99999999999999999999999",
        L"x099999999999999999999999", L"x100000000000000000000000",
    };
    const auto less = [](const auto& a, const auto& b) { return compareNamesLikeExplorer(a, b) < 0; };
    std::sort(names.begin(), names.end(), less);
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_LE(compareNamesLikeExplorer(names[i], names[j]), 0)
                << testing::PrintToString(names[i]) << " vs " << testing::PrintToString(names[j]);
            EXPECT_EQ(sign(compareNamesLikeExplorer(names[i], names[j])),
                      -sign(compareNamesLikeExplorer(names[j], names[i])));
        }
    }
}
