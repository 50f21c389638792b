/*
 * Checks the rules that filter items by first letter, type, size and age, and the grouping of
 * items by initial and type. The single rules are checked first, on tables that sit on their
 * bounds; FilterChoice then joins them, and a row left unset lets everything pass. FilterGroups is
 * fed one item at a time, together with a type key and a callback for the type's name, and keeps
 * its groups until they are cleared. The current time is handed in as a constant, so no result
 * depends on the clock.
 */
#include "core/EasyFilterGroups.h"

#include <gtest/gtest.h>

namespace {
// Times count ticks of 100 nanoseconds: an hour is 3600 seconds of 10,000,000 ticks.
constexpr std::uint64_t hour = 36'000'000'000ULL;
constexpr std::uint64_t day = 24 * hour;
constexpr std::uint64_t now = 13'400'000'000'000'000'000ULL;  // a time in 2025

// The defaults, one byte and written just now, let a test give only the fields it is about.
FilterItem file(std::wstring_view name, std::int64_t size = 1, std::uint64_t writeTime = now) {
    return {name, false, size, writeTime};
}
}  // namespace

TEST(EasyFilterRules, InitialIsTheFirstWholeCharacterWithAsciiUpperCased) {
    struct Case { std::wstring name, initial; };
    const Case cases[] = {
        {L"abc", L"A"},
        {L"Zeta.txt", L"Z"},
        {L"中文.doc", L"中"},           // a double-byte character whole
        {L"\U0001F600.png", L"\U0001F600"},  // beyond GBK: still one whole character
        {L"ä.txt", L"ä"},              // only ASCII letters change case
        {L"1st", L"1"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(nameInitial(c.name), c.initial) << testing::PrintToString(c.name);
}

TEST(EasyFilterRules, TypeKeyIsTheLowerCasedExtensionAfterTheLastDot) {
    struct Case { std::wstring name, key; };
    const Case cases[] = {
        {L"a.txt", L"txt"},  {L"b.TXT", L"txt"},      {L"archive.tar.GZ", L"gz"},
        {L"abc", L""},       {L"ends.", L""},         {L".gitignore", L"gitignore"},
        {L"x. md ", L"md"},  {L"报告.Docx", L"docx"},
    };
    for (const auto& c : cases) EXPECT_EQ(extensionTypeKey(c.name), c.key) << testing::PrintToString(c.name);
}

TEST(EasyFilterRules, SizeClassBoundsBelongToTheLowerClass) {
    struct Case { std::int64_t size; SizeClass sizeClass; };
    const Case cases[] = {
        {0, SizeClass::Empty},
        {1, SizeClass::Tiny},
        {102400, SizeClass::Tiny},
        {102401, SizeClass::Small},
        {1048576, SizeClass::Small},
        {1048577, SizeClass::Mid},
        {16777216, SizeClass::Mid},
        {16777217, SizeClass::Large},
        {104857600, SizeClass::Large},
        {104857601, SizeClass::ExtraLarge},
        {5'000'000'000LL, SizeClass::ExtraLarge},
    };
    // Each size is tried against all six classes, so a size that fell into two classes or into
    // none would fail. For example 102400 is Tiny alone and 102401 is Small alone.
    for (const auto& c : cases)
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(inSizeClass(c.size, SizeClass(k)), SizeClass(k) == c.sizeClass) << c.size << " in class " << k;
}

TEST(EasyFilterRules, AgeCountsWholeDaysEitherWayRound) {
    EXPECT_EQ(daysApart(now, now - 47 * hour), 1);
    EXPECT_EQ(daysApart(now, now - 48 * hour), 2);
    EXPECT_EQ(daysApart(now, now + 3 * day + hour), 3) << "a time in the future counts as well";
    // A write time of zero is no special case: the result is the whole days in now itself,
    // 15,509,259.
    EXPECT_EQ(daysApart(now, 0), std::int64_t(now / day));

    // The classes for recent items nest, so an age of 1 day is in three of them, while 8 days is
    // in the 30-day one alone. Day 30 still counts as recent and day 31 is the first that is
    // before, which leaves no gap and no overlap.
    struct Case { std::int64_t days; bool in1, in7, in30, before30; };
    const Case cases[] = {
        {0, true, true, true, false},  {1, true, true, true, false},   {2, false, true, true, false},
        {7, false, true, true, false}, {8, false, false, true, false}, {30, false, false, true, false},
        {31, false, false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inAgeClass(c.days, AgeClass::In1Day), c.in1) << c.days;
        EXPECT_EQ(inAgeClass(c.days, AgeClass::In7Days), c.in7) << c.days;
        EXPECT_EQ(inAgeClass(c.days, AgeClass::In30Days), c.in30) << c.days;
        EXPECT_EQ(inAgeClass(c.days, AgeClass::Before30Days), c.before30) << c.days;
    }
}

// The extension belongs to the searched name, which is why "x" is found in Alpha.txt. An empty
// text is found in every name here, and Ä does not match ä because only A to Z are folded.
TEST(EasyFilterRules, NameContainsIgnoresTheCaseOfAsciiLetters) {
    struct Case { std::wstring name, text; bool contains; };
    const Case cases[] = {
        {L"Alpha.txt", L"", true},    {L"Alpha.txt", L"PHA", true}, {L"alpha.TXT", L".txt", true},
        {L"Alpha.txt", L"x", true},   {L"Alpha.txt", L"y", false},  {L"报告Ä.doc", L"告ä", false},
        {L"报告Ä.doc", L"告Ä", true}, {L"ab", L"abc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameContains(c.name, c.text), c.contains) << testing::PrintToString(c.name + L" / " + c.text);
}

TEST(EasyFilterRules, ChoicePassesOnlyItemsMeetingEveryRow) {
    // At 2,000,000 bytes this lies in the Mid class, which runs from 1,048,577 to 16,777,216, and
    // at ten days it is too old for the 7-day class but not for the 30-day one.
    const FilterItem big = file(L"apple.txt", 2'000'000, now - 10 * day);
    const FilterItem folder{L"archive", true, 0, now - 40 * day};
    const FilterItem plain = file(L"abc", 0, now);  // no extension

    EXPECT_FALSE(FilterChoice{}.any());
    EXPECT_TRUE(FilterChoice{}.passes(big, L"txt", now));

    // One choice is narrowed step by step, so each check below also depends on the rows set before
    // it.
    FilterChoice choice;
    choice.initial = L"A";
    EXPECT_TRUE(choice.passes(big, L"txt", now));
    EXPECT_TRUE(choice.passes(folder, L"文件夹", now));
    EXPECT_FALSE(choice.passes(file(L"banana.txt"), L"txt", now));

    choice.typeKey = L"txt";
    EXPECT_TRUE(choice.passes(big, L"txt", now));
    EXPECT_FALSE(choice.passes(folder, L"文件夹", now));
    EXPECT_TRUE(choice.passes(plain, L"", now)) << "no extension passes every type";

    choice.size = SizeClass::Mid;
    EXPECT_TRUE(choice.passes(big, L"txt", now));
    // The empty file passes the initial and the type, so it is its size of 0 that fails here.
    EXPECT_FALSE(choice.passes(plain, L"", now));
    // The type row has to go first, since it would turn the folder away before its size could
    // matter.
    choice.typeKey.reset();
    EXPECT_TRUE(choice.passes(folder, L"文件夹", now)) << "folders pass every size";

    choice.age = AgeClass::In7Days;
    EXPECT_FALSE(choice.passes(big, L"txt", now)) << "ten days old";
    EXPECT_FALSE(choice.passes(folder, L"文件夹", now)) << "the age applies to folders too";
    choice.age = AgeClass::In30Days;
    EXPECT_TRUE(choice.passes(big, L"txt", now));
}

// The match runs one way: a Latin initial finds Chinese names by reading, but the initial 下 does
// not find "xz". A character with several readings passes for each of them, and one outside the
// 16-bit range, stored as two units on Windows, is still read whole.
TEST(EasyFilterRules, LatinLetterInitialAlsoPassesChineseNamesByTheirPinyin) {
    struct Case { std::wstring initial, name; bool passes; };
    const Case cases[] = {
        {L"X", L"下载", true},       {L"X", L"xml.txt", true},  {L"X", L"照片2024", false},
        {L"Z", L"照片2024", true},   {L"Z", L"重庆", true},     {L"C", L"重庆", true},  // zhong, chong
        {L"Q", L"重庆", false},      // only the first character counts
        {L"下", L"下载", true},      {L"下", L"xz", false},     {L"1", L"下载", false},
        {L"N", L"の写真", false},    // a character without a reading
        {L"H", L"𠀀.txt", true},
    };
    for (const auto& c : cases) {
        FilterChoice choice;
        choice.initial = c.initial;
        EXPECT_EQ(choice.passes(file(c.name), L"txt", now), c.passes) << testing::PrintToString(c.initial + L" / " + c.name);
    }
}

// Five files of one type in two letter cases: one group of five, the first three named.
TEST(EasyFilterGroups, CollectsOneRecordPerTypeWithItsFirstThreeNames) {
    FilterGroups groups(L"文件夹", L"更多...");
    // Counts the calls of the callback below, to show that the type's name is asked for only when
    // an item opens a new type.
    int typeNamesAsked = 0;
    auto add = [&](const FilterItem& item) {
        groups.add(item, groups.typeKeyOf(item), [&] {
            ++typeNamesAsked;
            return std::wstring(L"Text Document ") + std::wstring(item.name);
        });
    };
    for (const wchar_t* name : {L"a.txt", L"b.TXT", L"c.txt", L"d.txt", L"e.txt"}) add(file(name));
    add({L"sub", true, 0, now});
    add(file(L"abc"));
    add(file(L"中文.txt"));

    // The initial of "abc" is already there from "a.txt" and is not listed twice.
    EXPECT_EQ(groups.initials(), (std::vector<std::wstring>{L"A", L"B", L"C", L"D", L"E", L"S", L"中"}));
    ASSERT_EQ(groups.types().size(), 2u) << "a name without extension is in no type";
    const TypeGroup& text = groups.types()[0];
    EXPECT_EQ(text.key, L"txt");
    EXPECT_EQ(text.count, 6);
    // The record joins key, count, type name and examples with "|". The type name comes from the
    // first item, a.txt, and the count goes on to 6 although only three names are listed.
    EXPECT_EQ(text.record(), L"txt|6|Text Document a.txt|1. a.txt\t\r2. b.TXT\t\r3. c.txt\t\r更多...");
    EXPECT_EQ(groups.types()[1].record(), L"文件夹|1|Text Document sub|1. sub");
    EXPECT_EQ(typeNamesAsked, 2) << "once per type";

    groups.clear();
    EXPECT_TRUE(groups.initials().empty());
    EXPECT_TRUE(groups.types().empty());
    // The name of b.txt in the record shows that clear forgot the type's name too: the callback
    // was asked again.
    add(file(L"b.txt"));
    EXPECT_EQ(groups.types()[0].record(), L"txt|1|Text Document b.txt|1. b.txt");
}

TEST(EasyFilterGroups, ExamplesStopAtTheFourthItem) {
    FilterGroups groups(L"folder", L"more");
    const wchar_t* names[] = {L"1.a", L"2.a", L"3.a", L"4.a", L"5.a"};
    const std::wstring expected[] = {L"1. 1.a", L"1. 1.a\t\r2. 2.a", L"1. 1.a\t\r2. 2.a\t\r3. 3.a",
                                     L"1. 1.a\t\r2. 2.a\t\r3. 3.a\t\rmore", L"1. 1.a\t\r2. 2.a\t\r3. 3.a\t\rmore"};
    for (int i = 0; i < 5; ++i) {
        // The examples are brought up to date by each add, so they can be read at any moment. The
        // fourth item adds the closing text once and the fifth leaves them unchanged.
        groups.add(file(names[i]), L"a", [] { return std::wstring(L"A file"); });
        EXPECT_EQ(groups.types()[0].examples, expected[i]) << i + 1 << " items";
    }
}
