/*
 * Looks skins up by name in the text of an ini-like package and splits logo file names into a
 * display name and a skin name. A skin is found only as a whole, with its colours as 0xRRGGBB
 * numbers.
 */
#include "core/SkinPackage.h"

#include <gtest/gtest.h>

namespace {
// Broken holds the same colours as Blue except that Content2 lacks its #, so that alone makes it
// refused. Blue's Face is in lower-case digits to show that either case is read.
const wchar_t package[] =
    L"; two skins\r\n[Blue]\r\nContent=#E6EEF9\r\nFace=#c5d7ef\r\nContent2=#F4F8FD\r\nText=#1C2B40\r\n"
    L"Highlight=#3477C6\r\nBorder=#8EA8CC\r\n\r\n[Broken]\r\nContent=#E6EEF9\r\nFace=#C5D7EF\r\n"
    L"Content2=F4F8FD\r\nText=#1C2B40\r\nHighlight=#3477C6\r\nBorder=#8EA8CC\r\n";
}

TEST(SkinPackage, FindsANamedSkinWithoutRegardToCase) {
    for (const wchar_t* name : {L"Blue", L"blue", L"BLUE"}) {
        const auto skin = findSkin(package, name);
        ASSERT_TRUE(skin) << testing::PrintToString(std::wstring(name));
        EXPECT_EQ(skin->content, 0xE6EEF9u);
        EXPECT_EQ(skin->face, 0xC5D7EFu);
        EXPECT_EQ(skin->content2, 0xF4F8FDu);
        EXPECT_EQ(skin->text, 0x1C2B40u);
        EXPECT_EQ(skin->highlight, 0x3477C6u);
        EXPECT_EQ(skin->border, 0x8EA8CCu);
    }
}

TEST(SkinPackage, WhatIsNotASkin) {
    EXPECT_FALSE(findSkin(package, L"Green"));       // not in the package
    EXPECT_FALSE(findSkin(package, L"Broken"));      // a colour without its #
    EXPECT_FALSE(findSkin(package, L""));
    EXPECT_FALSE(findSkin(L"\x89PNG garbage", L"Blue"));
    EXPECT_FALSE(findSkin(L"[Blue]\r\nContent=#E6EEF9\r\n", L"Blue"));  // colours missing
}

// The first dash ends the display name and the first dot ends the skin name: "a-b-c.d.png" gives
// "a" and "b-c". Without a dash the whole file name, extension included, is displayed and the skin
// name stays empty.
TEST(SkinPackage, ThumbnailNames) {
    struct Case { std::wstring file, display, skin; };
    const Case cases[] = {
        {L"湛蓝-XBlue.png", L"湛蓝", L"XBlue"},
        {L"x-blue.png", L"x", L"blue"},
        {L"a-b-c.d.png", L"a", L"b-c"},
        {L"nodash.png", L"nodash.png", L""},
        {L"-Blue.png", L"", L"Blue"},
        {L"name-noext", L"name", L"noext"},
    };
    for (const auto& c : cases) {
        const SkinLogoName n = parseSkinLogoName(c.file);
        EXPECT_EQ(n.displayName, c.display) << testing::PrintToString(c.file);
        EXPECT_EQ(n.skinName, c.skin) << testing::PrintToString(c.file);
    }
}
