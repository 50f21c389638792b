#include "core/NameQuery.h"

#include <gtest/gtest.h>

namespace {
struct Case {
    std::wstring text, name;
    bool matches;
};

void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(NameQuery(c.text).matches(c.name), c.matches) << testing::PrintToString(c.text + L" / " + c.name);
}
}  // namespace

TEST(NameQuery, BlankTextIsEmptyAndMatchesEveryName) {
    for (const wchar_t* text : {L"", L" ", L"  \t ", L"\u3000"}) {
        const NameQuery query(text);
        EXPECT_TRUE(query.empty()) << testing::PrintToString(std::wstring(text));
        EXPECT_TRUE(query.matches(L"下载")) << testing::PrintToString(std::wstring(text));
        EXPECT_TRUE(query.matches(L"")) << testing::PrintToString(std::wstring(text));
    }
    EXPECT_FALSE(NameQuery(L" a ").empty());
}

TEST(NameQuery, WordIsAPartOfTheNameWithCaseAndFullWidthFormsIgnored) {
    expectAll({
        {L"read", L"README.md", true},
        {L"ME.M", L"readme.md", true},
        {L"readme.txt", L"readme.md", false},
        {L"ＲＥＡＤ", L"readme", true},          // full-width letters typed
        {L"abc123", L"ＡＢＣ１２３.txt", true},  // full-width letters and digits in the name
        {L"ａｂｃ", L"xAbCx", true},
        {L"报告", L"年度报告.doc", true},
        {L"报表", L"年度报告.doc", false},
        {L"ä", L"Ä.txt", false},                 // only ASCII letters have case here
    });
}

TEST(NameQuery, EveryWordMustMatch) {
    expectAll({
        {L"zp 2024", L"照片2024.jpg", true},
        {L"2024  zp", L"照片2024.jpg", true},
        {L"zp 2023", L"照片2024.jpg", false},
        {L"xz\u3000*.exe", L"下载器.exe", true},  // an ideographic space parts words too
        {L"xz *.exe", L"下载器.msi", false},
        {L"report doc", L"report1.doc", true},
    });
}

TEST(NameQuery, WordWithWildcardsMatchesTheWholeName) {
    expectAll({
        {L"*.txt", L"a.TXT", true},
        {L"*.txt", L"a.txt.bak", false},
        {L"*.TXT", L"说明.txt", true},
        {L"report?.doc", L"report1.doc", true},
        {L"report?.doc", L"Report1.DOC", true},
        {L"report?.doc", L"report12.doc", false},
        {L"report?.doc", L"report.doc", false},
        {L"rep*", L"my report", false},          // a pattern is not a part of the name
        {L"*", L"anything", true},
        {L"a*b*c", L"aXbYbZc", true},
        {L"a*b*c", L"aXbYbZ", false},
        {L"下*", L"下载", true},
        {L"?载", L"下载", true},
        {L"?.txt", L"\U00020000.txt", true},     // one character, even when it takes two units
        {L"＊.ｔｘｔ", L"a.txt", true},           // full-width wildcards
        {L"x*", L"下载", false},                 // no pinyin in patterns
    });
}

TEST(NameQuery, LatinWordMatchesThePinyinOfChineseCharacters) {
    expectAll({
        {L"xz", L"下载", true},
        {L"xiazai", L"下载", true},
        {L"xiaz", L"下载", true},
        {L"xzai", L"下载", true},
        {L"XiaZai", L"下载", true},
        {L"xza", L"下载", true},         // the last character typed part way
        {L"xia", L"下载", true},
        {L"xi", L"下载", true},
        {L"xzq", L"下载器", true},
        {L"zq", L"下载器", true},        // from any character on
        {L"xq", L"下载器", false},       // characters in a row
        {L"xzz", L"下载", false},
        {L"iazai", L"下载", false},      // a reading is typed from its start
        {L"xiazhai", L"下载", false},
        {L"xizai", L"下载", false},      // part way only at the end
        {L"zhpian", L"照片", false},
        {L"zp", L"照片2024", true},
        {L"zp2024", L"照片2024", true},
        {L"zp2024", L"照片２０２４", true},
        {L"p20", L"照片2024", true},
        {L"zp2025", L"照片2024", false},
        {L"zhaopian", L"照片2024", true},
        {L"zhaop2", L"照片2024", true},
    });
}

TEST(NameQuery, PolyphonicCharacterMatchesByAnyReading) {
    expectAll({
        {L"cq", L"重庆", true},
        {L"zq", L"重庆", true},
        {L"chongqing", L"重庆", true},
        {L"zhongqing", L"重庆", true},
        {L"chongq", L"重庆", true},
        {L"xq", L"重庆", false},
        {L"cs", L"长沙", true},  // chang
        {L"zs", L"长沙", true},  // zhang
        {L"yy", L"音乐.mp3", true},
        {L"yinle", L"音乐.mp3", true},
        {L"yinyue", L"音乐.mp3", true},
    });
}

TEST(NameQuery, UmlautIsTypedVOrU) {
    expectAll({
        {L"lvse", L"绿色", true},
        {L"luse", L"绿色", true},
        {L"ls", L"绿色", true},
        {L"cle", L"策略", false},
        {L"clve", L"策略", true},
        {L"clue", L"策略", true},
    });
}

TEST(NameQuery, LatinLettersAndDigitsOfTheNameMixWithThePinyin) {
    expectAll({
        {L"reportbg", L"report报告2024", true},
        {L"tbg20", L"report报告2024", true},
        {L"bg2024", L"report报告2024", true},
        {L"rbg", L"report报告2024", false},  // the Latin letters count as they are
        {L"cxz", L"ABC下载", true},
        {L"CXZ", L"abc下载", true},
        {L"c下z", L"abc下载", true},          // Chinese characters typed as they are
        {L"v1.2az", L"v1.2安装", true},
        {L"v1.2.az", L"v1.2安装", false},
    });
}

TEST(NameQuery, CharactersWithoutAReadingMatchOnlyThemselves) {
    expectAll({
        {L"xz", L"写真の本", true},
        {L"xzb", L"写真の本", false},
        {L"xzのb", L"写真の本", true},
        {L"n", L"写真の本", false},
        {L"a", L"\u3402a", true},
        {L"xa", L"\u3402a", false},
        {L"\u3402", L"\u3402a", true},
        {L"h", L"\U00020000", true},  // beyond the basic plane, with a reading
        {L"hx", L"\U00020000下", true},
    });
}

TEST(NameQuery, PinyinContainsIsTheQuickFiltersWayIn) {
    struct PinyinCase { std::wstring name, text; bool contains; };
    const PinyinCase cases[] = {
        {L"下载", L"xz", true},    {L"下载", L"XZ", true},       {L"下载", L"x z", false},  // a blank is a character here
        {L"下载", L"", true},      {L"照片2024", L"zp2024", true}, {L"readme", L"ead", true},
        {L"readme", L"eax", false}, {L"下载", L"载", true},       {L"下载", L"zx", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pinyinContains(c.name, c.text), c.contains) << testing::PrintToString(c.name + L" / " + c.text);
}

// The pinyin walk keeps every way the text may have been read so far: a first letter that is
// also a whole reading, or a Latin letter of the name, must not end the other ways.
TEST(NameQuery, PinyinKeepsEveryWayOfReadingAtOnce) {
    expectAll({
        {L"aan", L"啊安", true},     // a (啊) then an (安)
        {L"aa", L"啊安", true},
        {L"anan", L"安安", true},
        {L"aan", L"安安", true},     // a then an
        {L"ana", L"安安", true},     // an then a
        {L"ananan", L"安安", false},
        {L"eran", L"二安", true},
        {L"ean", L"e二安", true},    // 二 by its first letter, then 安
        {L"eeran", L"e二安", true},
    });
}
