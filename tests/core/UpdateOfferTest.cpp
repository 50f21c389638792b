/*
 * Checks of text functions around an update answer: whether it offers a version above ours,
 * whether it is a version at all, and how web form text is decoded. The two version functions part
 * ways on text that is no number: versionNumber gives no value, while newerVersionOffered counts
 * it as 1.0.
 */
#include "core/UpdateOffer.h"

#include <gtest/gtest.h>


// Versions compare as decimal values and must be strictly greater, so 1.01 beats 1.0 and 1 does
// not.
TEST(UpdateOffer, OnlyAGreaterNumberIsANewerVersion) {
    struct Case { std::string answer; bool offered; };
    const Case cases[] = {
        {"1.5", true},
        {"1.0", false},         // ours exactly
        {"1", false},
        {"0.9", false},
        {"1.01", true},
        {"10.2", true},
        {"2", true},
        {".5", false},
        {"1.5\r\n", true},      // a line end after it
        {" 1.5 ", true},
        {"", false},            // the request failed
        {"abc", false},         // no number: 1.0
        {"1.5.1", false},
        {"1,5", false},         // a comma is no point
        {"1e3", false},         // no exponents
        {"v1.5", false},
        {"1.5 beta", false},
        {"inf", false},
        {"nan", false},
        {"-2", false},
        {"<html>404</html>", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(newerVersionOffered(c.answer, 1.0), c.offered) << testing::PrintToString(c.answer);
}

// What the update check takes for a version at all; anything else is a broken answer.
TEST(UpdateOffer, OnlyOneDecimalNumberIsAVersion) {
    // Blanks and line ends around the number are allowed, anything else beside it is not.
    struct Case { std::string answer; std::optional<double> version; };
    const Case cases[] = {
        {"1.5", 1.5},
        {"2", 2.0},
        {"1.0\r\n", 1.0},
        {" \t0.9 ", 0.9},
        {"", std::nullopt},
        {" \r\n", std::nullopt},
        {"abc", std::nullopt},
        {"1.5.1", std::nullopt},
        {"1,5", std::nullopt},
        {"1e3", std::nullopt},
        {"1.5 beta", std::nullopt},
        {"inf", std::nullopt},
        {"<html>404</html>", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(versionNumber(c.answer), c.version) << testing::PrintToString(c.answer);
}

// Our version is 0.5 here because against 1.0 the fallback could not be seen.
TEST(UpdateOffer, TextThatIsNoNumberCountsAsOnePointZero) {
    EXPECT_TRUE(newerVersionOffered("abc", 0.5));
    EXPECT_FALSE(newerVersionOffered("abc", 1.0));
    EXPECT_FALSE(newerVersionOffered("", 0.5)) << "an empty answer offers nothing at all";
}

// The result is raw bytes with no change of character set. A doubled percent sign is used up as a
// pair, so the 41 after it is no escape.
TEST(UpdateOffer, DecodesWebFormText) {
    struct Case { std::string encoded, decoded; };
    const Case cases[] = {
        {"a+b%0D", "a b\r"},
        {"", ""},
        {"plain", "plain"},
        {"100%%", "100%"},
        {"%%41", "%41"},              // the percent sign, then two plain digits
        {"%41%4a%4A", "AJJ"},         // either letter case
        {"%D6%D0%CE%C4", "\xD6\xD0\xCE\xC4"},  // "中文" in GBK, byte for byte
        {"%00x", std::string("\0x", 2)},
        {"++", "  "},
        {"%2B", "+"},
        {"a b", "a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeFormText(c.encoded), c.decoded) << testing::PrintToString(c.encoded);
}

// One bad escape voids the whole text, even after good characters. Both digits must be hexadecimal
// themselves: a lenient number parser would accept the sign in %+1 and the blank in % 1.
TEST(UpdateOffer, ABadEscapeDecodesToNothing) {
    for (const std::string bad : {"%", "a%", "%4", "%zz", "%4g", "%g4", "ok%0", "%+1", "x% 1"}) {
        EXPECT_EQ(decodeFormText(bad), std::nullopt) << testing::PrintToString(bad);
    }
}
