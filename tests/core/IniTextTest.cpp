#include "core/IniText.h"

#include <stdexcept>

#include <gtest/gtest.h>

TEST(IniText, ReadsLikeTheSystemProfileFunctions) {
    const IniText ini(L"; settings\r\n[common]\r\n Tootip_Tree = -1 \r\nquoted=\"a b\"\r\nempty=\r\n"
                      L"[Skin]\r\ndefault=Blue\r\n[common]\r\nlater=1\r\nTootip_Tree=0\n");
    EXPECT_EQ(ini.value(L"common", L"Tootip_Tree"), L"-1");
    EXPECT_EQ(ini.value(L"COMMON", L"tootip_tree"), L"-1");
    EXPECT_EQ(ini.value(L"common", L"quoted"), L"a b");
    EXPECT_EQ(ini.value(L"common", L"empty"), L"");
    EXPECT_EQ(ini.value(L"skin", L"DEFAULT"), L"Blue");
    EXPECT_EQ(ini.value(L"common", L"missing"), std::nullopt);
    EXPECT_EQ(ini.value(L"nosection", L"default"), std::nullopt);
    // Only the first section of a name counts.
    EXPECT_EQ(ini.value(L"common", L"later"), std::nullopt);
}

TEST(IniText, ChangesOnlyWhatIsSet) {
    IniText ini(L"; keep me\r\n[common]\r\nA=1\r\n\r\n[skin]\r\ndefault=Blue\r\n");
    ini.setValue(L"common", L"a", L"2");
    ini.setValue(L"common", L"B", L"中文");
    ini.setValue(L"QL1", L"c:\\tools\\x.exe", L"C:\\icons\\x.png");
    EXPECT_EQ(ini.text(),
              L"; keep me\r\n[common]\r\na=2\r\nB=中文\r\n\r\n[skin]\r\ndefault=Blue\r\n\r\n"
              L"[QL1]\r\nc:\\tools\\x.exe=C:\\icons\\x.png\r\n");
    EXPECT_EQ(IniText(ini.text()).value(L"ql1", L"C:\\TOOLS\\X.EXE"), L"C:\\icons\\x.png");
}

TEST(IniText, StartsAnEmptyFile) {
    IniText ini;
    ini.setValue(L"skin", L"default", L"XBlue");
    EXPECT_EQ(ini.text(), L"[skin]\r\ndefault=XBlue\r\n");
}

TEST(IniText, RefusesWhatCannotStandOnOneLine) {
    struct Case { std::wstring section, key, value; };
    const Case cases[] = {
        {L"common", L"k", L"two\r\nlines"}, {L"common", L"k=v", L"x"}, {L"a]b", L"k", L"x"},
        {L"common", L"", L"x"},             {L"common", L"[k]", L"x"}, {L"com\nmon", L"k", L"x"},
    };
    for (const auto& c : cases) {
        IniText ini(L"[common]\r\nk=old\r\n");
        EXPECT_THROW(ini.setValue(c.section, c.key, c.value), std::invalid_argument) << testing::PrintToString(c.key);
        EXPECT_EQ(ini.text(), L"[common]\r\nk=old\r\n");
    }
}
