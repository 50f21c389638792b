/*
 * Looks characters up through PinyinReadings and walks the readings each one yields. Chosen
 * characters with and without readings come first, then a sweep over the code points below 0x32000
 * checks the form of each reading found, and the last test asks hasPinyinInitial about single
 * letters.
 */
#include "core/Pinyin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Copies the readings into strings that own their text, so the result outlives the local
// PinyinReadings.
std::vector<std::string> readingsOf(char32_t c) {
    const PinyinReadings readings(c);
    return {readings.begin(), readings.end()};
}
}  // namespace

TEST(Pinyin, ReadingsArePlainLettersWithEveryReadingOfAPolyphonicCharacter) {
    struct Case { char32_t c; std::vector<std::string> contains; };
    const Case cases[] = {
        {U'下', {"xia"}},
        {U'重', {"zhong", "chong"}},
        {U'长', {"zhang", "chang"}},  // chang only in the dictionaries of simplified characters
        {U'乐', {"le", "yue"}},
        {U'行', {"xing", "hang"}},
        {U'绿', {"lv"}},              // ü written v
        {U'略', {"lve"}},
        {U'\U00020000', {"he"}},      // beyond the basic plane
        {U'\U00030EDE', {}},          // the last code point with a reading
    };
    for (const auto& c : cases) {
        const std::vector<std::string> found = readingsOf(c.c);
        // For U+30EDE, whose list is empty, this is the only check. The lists name readings that
        // must be present, and further ones pass.
        EXPECT_FALSE(found.empty()) << std::hex << unsigned(c.c);
        for (const std::string& reading : c.contains)
            EXPECT_NE(std::find(found.begin(), found.end(), reading), found.end())
                << std::hex << unsigned(c.c) << " " << reading;
    }
}

TEST(Pinyin, CharactersWithoutAReadingHaveNone) {
    // U+33FF lies just before the ideographs starting at U+3400, 0x30EDF just after the last code
    // point with a reading, and 0x10FFFF ends Unicode.
    for (char32_t c : {U'a', U'Z', U'7', U'.', U'の', U'ㄅ', U'\u3402', U'\u33FF', U'\U0001F600',
                       char32_t(0x30EDF), char32_t(0x10FFFF)})
        EXPECT_TRUE(PinyinReadings(c).empty()) << std::hex << unsigned(c);
}

// Every reading of the whole table, as the generator wrote it: lower-case ASCII letters only.
TEST(Pinyin, EveryReadingIsLowerCaseAsciiLetters) {
    std::size_t characters = 0;
    for (char32_t c = 0; c < 0x32000; ++c) {
        const PinyinReadings readings(c);
        characters += !readings.empty();
        for (std::string_view reading : readings) {
            ASSERT_FALSE(reading.empty()) << std::hex << unsigned(c);
            ASSERT_LE(reading.size(), 6u) << std::hex << unsigned(c);  // zhuang
            for (char letter : reading) ASSERT_TRUE(letter >= 'a' && letter <= 'z') << std::hex << unsigned(c);
        }
    }
    // Without this count an empty table would pass, since the inner loop would never run.
    EXPECT_GT(characters, 40000u);
}

// U'重' reads zhong and chong, so both z and C match but x does not. A Latin letter has no reading
// and so does not match even itself.
TEST(Pinyin, InitialIsTheFirstLetterOfAnyReadingInEitherCase) {
    struct Case { char32_t c; wchar_t letter; bool has; };
    const Case cases[] = {
        {U'重', L'z', true}, {U'重', L'C', true}, {U'重', L'x', false}, {U'下', L'X', true},
        {U'绿', L'l', true}, {U'a', L'a', false}, {U'の', L'n', false},
    };
    for (const auto& c : cases) EXPECT_EQ(hasPinyinInitial(c.c, c.letter), c.has) << std::hex << unsigned(c.c) << " " << char(c.letter);
}
