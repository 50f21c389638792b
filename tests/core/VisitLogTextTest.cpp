/*
 * These tests cover the texts that record visits to folders. A log line holds a count, a bar and a
 * path; countVisit raises or adds such a line in the list it is given, and the ranking functions
 * turn one log or several into paths sorted by count. Other tests cover the short list of recent
 * paths, the colours chosen by count, and the stored time of the last visit, against which an
 * item's own times are compared.
 */
#include "core/VisitLogText.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

using Lines = std::vector<std::wstring>;

// A count that cannot be read is 0 and leaves the path readable, so a damaged line still names its
// folder. Only a line without a bar has no path. Signs are refused, and 99999999999 is too large
// for an int.
TEST(VisitLogText, CountLinesReadTheirCountAndPath) {
    struct Case { std::wstring line; int count; std::wstring path; };
    const Case cases[] = {
        {L"0001|c:\\work\\tools", 1, L"c:\\work\\tools"},
        {L"0016|d:\\a|b", 16, L"d:\\a|b"},  // the first bar ends the count
        {L"10000|c:\\x", 10000, L"c:\\x"},
        {L"abc|c:\\x", 0, L"c:\\x"},
        {L"00x1|c:\\x", 0, L"c:\\x"},
        {L"|c:\\x", 0, L"c:\\x"},
        {L"-3|c:\\x", 0, L"c:\\x"},
        {L"99999999999|c:\\x", 0, L"c:\\x"},  // would overflow
        {L"no bar", 0, L""},
        {L"", 0, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visitCountOfLine(c.line), c.count) << testing::PrintToString(c.line);
        EXPECT_EQ(visitPathOfLine(c.line), c.path) << testing::PrintToString(c.line);
    }
}

TEST(VisitLogText, AVisitAddsALineOrCountsItsLineUpInPlace) {
    Lines lines;
    countVisit(lines, L"C:\\Work\\Tools");
    EXPECT_EQ(lines, (Lines{L"0001|c:\\work\\tools"})) << "a first visit, lower case";

    // The matching line is rewritten where it stands: 9 becomes 10, padded to four digits as 0010,
    // and its neighbours do not move.
    lines = {L"0002|c:\\a", L"0009|c:\\work\\tools", L"0001|c:\\b"};
    countVisit(lines, L"c:\\WORK\\Tools");
    EXPECT_EQ(lines, (Lines{L"0002|c:\\a", L"0010|c:\\work\\tools", L"0001|c:\\b"})) << "the tenth visit";

    lines = {L"9999|c:\\a"};
    countVisit(lines, L"C:\\A");
    EXPECT_EQ(lines, (Lines{L"10000|c:\\a"})) << "five digits as they are";

    // The damaged count starts over from 0 and becomes 0001, while the line without a bar is left
    // untouched.
    lines = {L"junk|c:\\a", L"no bar at all", L"0003|c:\\b"};
    countVisit(lines, L"c:\\b");
    countVisit(lines, L"c:\\a");
    EXPECT_EQ(lines, (Lines{L"0001|c:\\a", L"no bar at all", L"0004|c:\\b"})) << "a bad count counts as 0, kept";

    // The stored path has a capital as well, so the match must ignore case on both sides, and the
    // line is written back in lower case.
    lines = {L"0001|c:\\中文\\Ab"};
    countVisit(lines, L"C:\\中文\\AB");
    EXPECT_EQ(lines, (Lines{L"0002|c:\\中文\\ab"}));
}

namespace {
// size lines of count 2, but for those given by their place.
Lines logOf(std::size_t size, const std::map<std::size_t, std::wstring>& others) {
    Lines lines;
    // Places count from 0. With no others given, a log of 10000 runs from p0 to p9999 with equal
    // counts, so position alone decides which line goes.
    for (std::size_t i = 0; i < size; ++i) {
        const auto other = others.find(i);
        lines.push_back(other != others.end() ? other->second : L"0002|c:\\p" + std::to_wstring(i));
    }
    return lines;
}

// Works on its own copy and keeps the order of what remains, which lets the test compare the
// untouched lines of two logs.
Lines without(Lines lines, const Lines& gone) {
    std::erase_if(lines, [&](const std::wstring& line) { return std::find(gone.begin(), gone.end(), line) != gone.end(); });
    return lines;
}
}  // namespace

// Past 10,000 lines the least counted go, the earliest of equal counts first; the line just
// counted stays, though it may be the least counted of all.
TEST(VisitLogText, ALogKeepsTenThousandLines) {
    // In the last case the log has 10003 lines and the visit raises p0 from 2 to 3 without adding
    // one, so three must go: junk with count 0, then three and four with count 1. The old line of
    // p0 is listed as gone because its text changed.
    struct Case {
        const char* what;
        Lines before;
        std::wstring visit;
        std::wstring counted;  // the visited path's line after
        Lines gone;            // the lines dropped, and the visited path's line before
    } cases[] = {
        {"a new path drops the least counted", logOf(10000, {{5, L"0001|c:\\five"}, {7, L"0001|c:\\seven"}}),
         L"C:\\New", L"0001|c:\\new", {L"0001|c:\\five"}},
        {"the new line stays, the earliest of equals goes", logOf(10000, {}), L"c:\\new", L"0001|c:\\new",
         {L"0002|c:\\p0"}},
        {"a path counted again drops nothing", logOf(10000, {{5, L"0001|c:\\five"}}), L"c:\\five", L"0002|c:\\five",
         {L"0001|c:\\five"}},
        {"a longer log of an older version is cut in one go, bad counts first",
         logOf(10003, {{3, L"0001|c:\\three"}, {9000, L"junk"}, {4, L"0001|c:\\four"}}), L"c:\\p0", L"0003|c:\\p0",
         {L"junk", L"0001|c:\\three", L"0001|c:\\four", L"0002|c:\\p0"}},
    };
    for (const auto& c : cases) {
        Lines lines = c.before;
        countVisit(lines, c.visit);
        ASSERT_EQ(lines.size(), 10000u) << c.what;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.counted), 1) << c.what;
        // Taking the counted line from one side and the gone lines from the other leaves the lines
        // that must be the same in the same order.
        EXPECT_EQ(without(lines, {c.counted}), without(c.before, c.gone)) << c.what << ": the rest in their order";
    }
    // One new line brings 9999 to exactly 10000, so even the line with count 1 stays.
    Lines small = logOf(9999, {{0, L"0001|c:\\a"}});
    countVisit(small, L"c:\\new");
    EXPECT_EQ(small.size(), 10000u) << "up to the bound nothing goes";
}

TEST(VisitLogText, TheRecentListKeepsElevenPathsMostRecentFirst) {
    Lines recent;
    putRecentFirst(recent, L"C:\\Work\\Tools");
    EXPECT_EQ(recent, (Lines{L"C:\\Work\\Tools"})) << "as passed, not lower case";

    recent = {L"c:\\a", L"c:\\b", L"c:\\c"};
    putRecentFirst(recent, L"C:\\B");
    EXPECT_EQ(recent, (Lines{L"C:\\B", L"c:\\a", L"c:\\c"})) << "once, moved first";

    // The list is full at eleven. A new path pushes out the tenth entry and not the last, which
    // gives new, p1 to p9 and p11.
    Lines eleven;
    for (int i = 1; i <= 11; ++i) eleven.push_back(L"p" + std::to_wstring(i));
    recent = eleven;
    putRecentFirst(recent, L"new");
    Lines expected = {L"new"};
    for (int i = 1; i <= 11; ++i)
        if (i != 10) expected.push_back(L"p" + std::to_wstring(i));
    EXPECT_EQ(recent, expected) << "the tenth goes, the eleventh (oldest) stays";

    // P11 matches p11 despite the case, and its old entry is removed first. Ten remain, so nothing
    // else is dropped and p10 becomes the last.
    recent = eleven;
    putRecentFirst(recent, L"P11");
    ASSERT_EQ(recent.size(), 11u) << "a path already there makes its own room";
    EXPECT_EQ(recent[0], L"P11");
    EXPECT_EQ(recent[10], L"p10");
}

// The colour steps are 1 to 3, 4 to 7, 8 to 10, 11 to 15, and 16 or more, with both sides of each
// step in the table. The flag is set as soon as the count is above 0. A visit today overrides the
// pane's colour at any count, but the side list's only at count 0, where it is otherwise 0xFFFFFF
// instead of no colour.
TEST(VisitLogText, MarksByCountAndForToday) {
    const std::optional<std::uint32_t> none;
    struct Case { int count; bool today; VisitMark pane; VisitMark side; };
    const Case cases[] = {
        {0, false, {none, false}, {0xFFFFFF, false}},
        {0, true, {0x71FF71, false}, {0x71FF71, false}},
        {1, false, {0xFEEDCF, true}, {0xFEEDCF, true}},
        {3, false, {0xFEEDCF, true}, {0xFEEDCF, true}},
        {4, false, {0xB9DF99, true}, {0xB9DF99, true}},
        {5, true, {0x71FF71, true}, {0xB9DF99, true}},  // the side list keeps the count's colour
        {7, false, {0xB9DF99, true}, {0xB9DF99, true}},
        {8, false, {0xF7AAB1, true}, {0xF7AAB1, true}},
        {10, false, {0xF7AAB1, true}, {0xF7AAB1, true}},
        {11, false, {0x2DCFFF, true}, {0x2DCFFF, true}},
        {15, false, {0x2DCFFF, true}, {0x2DCFFF, true}},
        {16, false, {0x4481FF, true}, {0x4481FF, true}},
        {16, true, {0x71FF71, true}, {0x4481FF, true}},
        {10000, false, {0x4481FF, true}, {0x4481FF, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paneVisitMark(c.count, c.today), c.pane) << c.count << " today " << c.today;
        EXPECT_EQ(sideListVisitMark(c.count, c.today), c.side) << c.count << " today " << c.today;
    }
}

TEST(VisitLogText, ALogRanksItsPathsMostVisitedFirst) {
    using Ranked = std::vector<VisitedPath>;
    EXPECT_EQ(rankVisits({}), Ranked{});
    EXPECT_EQ(rankVisits({L"0002|c:\\w\\b", L"0005|c:\\w\\a", L"no bar", L"0001|c:\\w\\c", L"0002|c:\\w\\A b"}),
              (Ranked{{L"c:\\w\\a", 5}, {L"c:\\w\\a b", 2}, {L"c:\\w\\b", 2}, {L"c:\\w\\c", 1}}))
        << "equal counts in path order; a line without a bar names nothing";
    // The later line has the higher count, 9 against 1, and still loses: counts are neither added
    // nor compared.
    EXPECT_EQ(rankVisits({L"0001|c:\\w\\a", L"0009|C:\\W\\A", L"x|c:\\w\\b"}),
              (Ranked{{L"c:\\w\\a", 1}, {L"c:\\w\\b", 0}}))
        << "a path on two lines counts by the first, letter case aside; a bad count is 0";
}

// A path counts where the program counts it: in its parent's log. The drive root is its own parent.
TEST(VisitLogText, LogsRankAsOneWithEachPathCountedInItsParentsLog) {
    using Ranked = std::vector<VisitedPath>;
    const std::vector<NamedLog> logs = {
        {L"c%%work%", {L"0005|c:\\work\\a", L"0002|c:\\work\\b", L"0004|c:\\work\\a\\deep", L"0001|c:\\work\\notes.txt"}},
        {L"c%%work%a%", {L"0003|c:\\work\\a\\deep"}},
        {L"C%%", {L"0007|c:\\", L"0001|c:\\work"}},  // a name in another letter case
        {L"d%%old%", {L"0009|c:\\work\\b"}},         // copied from another log
        {L"e%%", {}},
    };
    EXPECT_EQ(rankVisitsAcrossLogs(logs), (Ranked{{L"c:\\", 7},
                                                 {L"c:\\work\\a", 5},
                                                 {L"c:\\work\\a\\deep", 3},
                                                 {L"c:\\work\\b", 2},
                                                 {L"c:\\work", 1},
                                                 {L"c:\\work\\notes.txt", 1}}));
    EXPECT_EQ(rankVisitsAcrossLogs({}), Ranked{});
}

TEST(VisitLogText, TheLastVisitTimeReadsBackAndADamagedOneIsNone) {
    // The largest value lies above the signed 64-bit limit of about 9.22 times 10 to the 18th, so
    // reading and writing must both be unsigned.
    for (const std::uint64_t ticks : {std::uint64_t(1), std::uint64_t(133'500'000'000'000'000),
                                      std::uint64_t(9'999'999'999'999'999'999ULL)}) {
        EXPECT_EQ(parseLastVisit(lastVisitText(ticks)), ticks) << ticks;
    }
    EXPECT_EQ(lastVisitText(133'500'000'000'000'000), "133500000000000000\r\n");
    struct Case { std::string_view text; std::optional<std::uint64_t> ticks; };
    // A stored 0 reads as no time, which fits changedSinceVisit, where 0 means that there was no
    // visit. The last text is given its length of 5, since a plain literal would end at the NUL
    // and pass as 13.
    const Case cases[] = {
        {" 42 \r\n", 42},
        {"", std::nullopt},
        {"\r\n", std::nullopt},
        {"0\r\n", std::nullopt},
        {"-5", std::nullopt},
        {"12a4", std::nullopt},
        {"12 34", std::nullopt},
        {"1334\r\n5678\r\n", std::nullopt},
        {"99999999999999999999", std::nullopt},  // would overflow
        {std::string_view("13\0 4", 5), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseLastVisit(c.text), c.ticks) << testing::PrintToString(std::string(c.text));
}

// Written or created after the last visit is changed; at the moment itself, or before, not; and
// before any visit nothing is.
TEST(VisitLogText, AnItemWrittenOrCreatedAfterTheLastVisitIsChanged) {
    // One later time is enough, and the comparison is strict. A last visit of 0 needs a test of
    // its own, because 5000 is greater than 0 and everything would show as changed on the first
    // visit.
    struct Case { std::uint64_t lastVisit, written, created; bool changed; };
    const Case cases[] = {
        {1000, 900, 800, false},
        {1000, 1001, 800, true},
        {1000, 900, 1001, true},  // a copy: old contents, created anew
        {1000, 1000, 1000, false},
        {1000, 0, 0, false},      // a virtual item without times
        {0, 5000, 5000, false},   // the first visit
    };
    for (const Case& c : cases)
        EXPECT_EQ(changedSinceVisit(c.lastVisit, c.written, c.created), c.changed)
            << c.lastVisit << " " << c.written << " " << c.created;
}
