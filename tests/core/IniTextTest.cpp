#include "core/IniText.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {
// The text of an IniText made from text.
std::wstring textOf(const IniText& ini) {
    const std::string bytes = ini.bytes();
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

// Bytes above 0x7F are no text, as a lead byte without its trail byte is none in GBK.
LineEncoding ascii() {
    return {[](std::string_view bytes) {
                std::wstring text;
                for (const char c : bytes) text += (c & 0x80) ? L'\xFFFD' : wchar_t(c);
                return text;
            },
            [](std::wstring_view text) -> std::optional<std::string> {
                std::string bytes;
                for (const wchar_t c : text) {
                    if (c > 0x7F) return std::nullopt;
                    bytes += char(c);
                }
                return bytes;
            }};
}

// Two bytes a unit, low byte first.
LineEncoding utf16() {
    return {[](std::string_view bytes) {
                std::wstring text;
                for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
                    text += wchar_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
                return text;
            },
            [](std::wstring_view text) -> std::optional<std::string> {
                std::string bytes;
                for (const wchar_t c : text) {
                    bytes += char(c & 0xFF);
                    bytes += char((c >> 8) & 0xFF);
                }
                return bytes;
            },
            2};
}

std::string utf16Bytes(std::wstring_view text) { return *utf16().encode(text); }

std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
    return bytes.replace(bytes.find(from), from.size(), to);
}
}  // namespace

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
    EXPECT_EQ(textOf(ini),
              L"; keep me\r\n[common]\r\na=2\r\nB=中文\r\n\r\n[skin]\r\ndefault=Blue\r\n\r\n"
              L"[QL1]\r\nc:\\tools\\x.exe=C:\\icons\\x.png\r\n");
    EXPECT_EQ(IniText(textOf(ini)).value(L"ql1", L"C:\\TOOLS\\X.EXE"), L"C:\\icons\\x.png");
}

TEST(IniText, StartsAnEmptyFile) {
    IniText ini(std::string_view(), ascii());
    EXPECT_TRUE(ini.setValue(L"skin", L"default", L"XBlue"));
    EXPECT_EQ(ini.bytes(), "[skin]\r\ndefault=XBlue\r\n");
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
        EXPECT_EQ(textOf(ini), L"[common]\r\nk=old\r\n");
    }
}

// Whatever the file holds around it, setting k rewrites k's own line alone.
TEST(IniText, EveryOtherLineKeepsItsBytes) {
    using namespace std::string_literals;
    struct Case { std::string bytes, line; };
    const Case cases[] = {
        {"[common]\r\nname=\xB3\xFF\x80\r\nk=old\r\n\xFE\r\n", "k=old"},  // bytes that are no text
        {"[common]\nx=1\nk=old\n", "k=old"},                                // LF ends
        {"[common]\r\nx=1\nk=old\r\nlast=1", "k=old"},                      // mixed ends, none at the end
        {"[common]\r\nk=old", "k=old"},                                     // the line itself without an end
        {"; \0zero\r\r\n[common]\r\n  k =old\r\n\r\nbare\rcr\n[x\x81\n\xFF\xFF"s, "  k =old"},  // damaged
    };
    for (const auto& c : cases) {
        IniText ini(c.bytes, ascii());
        ASSERT_TRUE(ini.setValue(L"common", L"k", L"new")) << testing::PrintToString(c.bytes);
        EXPECT_EQ(ini.bytes(), replaced(c.bytes, c.line, "k=new")) << testing::PrintToString(c.bytes);
        EXPECT_EQ(IniText(ini.bytes(), ascii()).value(L"common", L"k"), L"new");
    }
}

// A new line takes the file's own line end; a last line without one gets it when a line follows.
TEST(IniText, NewLinesEndAsTheFilesLinesDo) {
    struct Case { std::string before, after; };
    const Case cases[] = {
        {"[common]\nx=1\n\n[skin]\n", "[common]\nx=1\nk=v\n\n[skin]\n"},
        {"[common]\r\nx=1", "[common]\r\nx=1\r\nk=v\r\n"},
        {"[other]\nx=1", "[other]\nx=1\n\n[common]\nk=v\n"},
        {"x", "x\r\n\r\n[common]\r\nk=v\r\n"},
    };
    for (const auto& c : cases) {
        IniText ini(c.before, ascii());
        ASSERT_TRUE(ini.setValue(L"common", L"k", L"v"));
        EXPECT_EQ(ini.bytes(), c.after) << testing::PrintToString(c.before);
    }
}

// In UTF-16 a line ends only at a whole unit: 上 is the bytes 0A 4E.
TEST(IniText, SixteenBitUnitsEndLinesOnlyWhole) {
    const std::string bytes = utf16Bytes(L"[common]\r\nk=old\r\nup=上\r\n") + '\x7F';  // and a half unit
    IniText ini(bytes, utf16());
    EXPECT_EQ(ini.value(L"common", L"up"), L"上");
    ASSERT_TRUE(ini.setValue(L"common", L"k", L"new"));
    EXPECT_EQ(ini.bytes(), replaced(bytes, utf16Bytes(L"k=old"), utf16Bytes(L"k=new")));
    ASSERT_TRUE(ini.setValue(L"common", L"added", L"1"));
    EXPECT_EQ(ini.bytes(), utf16Bytes(L"[common]\r\nk=new\r\nup=上\r\nadded=1\r\n") + '\x7F');
}

// A value the encoding cannot hold changes nothing; moved to one that can, the lines that were
// text are written anew and the rest keep their bytes.
TEST(IniText, AnotherEncodingForWhatTheFileCannotHold) {
    const std::string bytes = "[common]\nbad=\xB3\nk=old\n";
    IniText ini(bytes, ascii());
    EXPECT_FALSE(ini.setValue(L"common", L"k", L"é"));
    EXPECT_FALSE(ini.setValue(L"é", L"k", L"v"));
    EXPECT_EQ(ini.bytes(), bytes);

    ini.reencode(utf16());
    ASSERT_TRUE(ini.setValue(L"common", L"k", L"é"));
    EXPECT_EQ(ini.bytes(), utf16Bytes(L"[common]\n") + "bad=\xB3" + utf16Bytes(L"\nk=é\n"));
    EXPECT_EQ(ini.value(L"common", L"k"), L"é");
}
