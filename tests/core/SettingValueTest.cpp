/*
 * Pins down how setting text turns into a bool or an int, and when the caller's default is
 * returned instead.
 */
#include "core/SettingValue.h"

#include <gtest/gtest.h>

// Where the text decides, the default is the opposite of the expected value, so returning the
// default by mistake would fail.
TEST(SettingValue, Booleans) {
    struct Case { std::wstring text; bool defaultValue, expected; };
    const Case cases[] = {
        {L"True", false, true},  {L"TRUE", false, true}, {L"false", true, false}, {L"False", true, false},
        {L"1", false, true},     {L"-1", false, true},   {L"2.5", false, true},   {L"0", true, false},
        {L"0.0", true, false},   {L"yes", true, true},   {L"yes", false, false},  {L"", true, true},
        {L"", false, false},     {L"1x", false, false},  {L"nan", true, true},    {L"-", true, true},
        {L"1e3", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingToBool(c.text, c.defaultValue), c.expected) << testing::PrintToString(c.text);
}

// Text that is not wholly an int gives the default: "2.5" yields 3, not 2, and 99999999999 yields
// 5 instead of being clamped.
TEST(SettingValue, Integers) {
    struct Case { std::wstring text; int defaultValue, expected; };
    const Case cases[] = {
        {L"68", 0, 68},    {L"-1", 0, -1},  {L"+7", 0, 7},        {L"", 68, 68},
        {L"abc", 68, 68},  {L"2.5", 3, 3},  {L"99999999999", 5, 5}, {L"-2147483648", 0, -2147483647 - 1},
        {L"2147483647", 0, 2147483647},     {L"-", 4, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingToInt(c.text, c.defaultValue), c.expected) << testing::PrintToString(c.text);
}
