#include "services/Settings.h"

#include <functional>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "core/SettingValue.h"
#include "platform/win/ErrorReport.h"
#include "platform/win/RunningWindowsVersion.h"
#include "platform/win/TextFile.h"
#include "platform/win/Win.h"
#include "services/AppLog.h"
#include "services/IniFile.h"
#include "services/Services.h"
#include "support/ErrorRecorder.h"
#include "support/GuiTest.h"
#include "support/ServicesFixture.h"

using SettingsTest = ServicesFixture;

TEST_F(SettingsTest, ProgramFolderAndFiles) {
    EXPECT_EQ(settings().programFolder(), folder.path());
    EXPECT_EQ(settings().settingsFile(), folder.path() + L"config\\system.ini");
    EXPECT_EQ(settings().windowsVersionKind(), runningWindowsVersionKind());
}

TEST_F(SettingsTest, NoFileReadsAsEmpty) {
    EXPECT_EQ(settings().common(L"Tootip_Tree"), L"");
    EXPECT_EQ(settings().skinName(), L"");
    EXPECT_FALSE(settings().visitColouringOn());
    EXPECT_TRUE(settingToBool(settings().common(L"Tootip_Tree"), true));
    EXPECT_EQ(settingToInt(settings().common(L"Startup_MainALL_Position"), 68), 68);
    EXPECT_FALSE(folder.exists(L"config\\system.ini"));  // reading writes nothing
}

TEST_F(SettingsTest, WritesGoToTheFileAtOnce) {
    settings().setCommon(L"Tootip_List", boolSettingText(true));
    settings().setSkinName(L"XBlue");
    settings().setVisitColouringOn(true);
    settings().setValue(L"QL1", L"c:\\tools\\app.exe", L"C:\\icons\\a.png");
    EXPECT_EQ(folder.readFile(L"config\\system.ini"),
              "[common]\r\nTootip_List=-1\r\n\r\n[skin]\r\ndefault=XBlue\r\n\r\n[FilePreview]\r\nMaxLength=1\r\n\r\n"
              "[QL1]\r\nc:\\tools\\app.exe=C:\\icons\\a.png\r\n");
    restart();
    EXPECT_EQ(settings().common(L"tootip_list"), L"-1");
    EXPECT_EQ(settings().skinName(), L"XBlue");
    EXPECT_TRUE(settings().visitColouringOn());
    EXPECT_EQ(settings().value(L"ql1", L"C:\\Tools\\App.exe"), L"C:\\icons\\a.png");
}

TEST_F(SettingsTest, NothingIsCached) {
    settings().setCommon(L"Startup_SPMain_Position", L"300");
    folder.writeFile(L"config\\system.ini", "[common]\r\nStartup_SPMain_Position=410\r\n");
    EXPECT_EQ(settings().common(L"Startup_SPMain_Position"), L"410");
}

TEST_F(SettingsTest, ValueFormsAsTheReadersTurnThem) {
    struct Case { const char* stored; bool asBoolDefaultFalse; bool asBoolDefaultTrue; int asIntDefault68; };
    const Case cases[] = {
        {"True", true, true, 68},   {"false", false, false, 68}, {"1", true, true, 1},
        {"-1", true, true, -1},     {"2.5", true, true, 68},     {"yes", false, true, 68},
        {"", false, true, 68},      {"  75  ", true, true, 75},
    };
    for (const auto& c : cases) {
        folder.writeFile(L"config\\system.ini", std::string("[common]\r\nk=") + c.stored + "\r\n");
        const std::wstring v = settings().common(L"k");
        EXPECT_EQ(settingToBool(v, false), c.asBoolDefaultFalse) << c.stored;
        EXPECT_EQ(settingToBool(v, true), c.asBoolDefaultTrue) << c.stored;
        EXPECT_EQ(settingToInt(v, 68), c.asIntDefault68) << c.stored;
    }
    folder.writeFile(L"config\\system.ini", "[FilePreview]\r\nMaxLength=on\r\n");
    EXPECT_FALSE(settings().visitColouringOn());
}

TEST_F(SettingsTest, ChineseValuesStayInGbkAndOthersSwitchTheFileToUtf8) {
    settings().setValue(L"QL2", L"d:\\照片", L"D:\\图标\\一.png");
    const std::string gbk = folder.readFile(L"config\\system.ini");
    EXPECT_EQ(gbk, toGbk(L"[QL2]\r\nd:\\照片=D:\\图标\\一.png\r\n"));
    EXPECT_NE(gbk.substr(0, 3), "\xEF\xBB\xBF");

    settings().setValue(L"QL2", L"d:\\ελληνικά 😀", L"x");
    const std::string utf8 = folder.readFile(L"config\\system.ini");
    EXPECT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF");
    restart();
    EXPECT_EQ(settings().value(L"QL2", L"d:\\照片"), L"D:\\图标\\一.png");
    EXPECT_EQ(settings().value(L"QL2", L"d:\\ελληνικά 😀"), L"x");
}

TEST_F(SettingsTest, LongValuesReadBackCut) {
    settings().setCommon(L"long", std::wstring(3000, L'x'));
    EXPECT_EQ(settings().common(L"long"), std::wstring(2047, L'x'));
}

// A settings file that refuses writes stops nothing: the choice holds for this run, the file
// keeps what it had, and the user hears of it once, in the program's words, naming the folder.
TEST_F(SettingsTest, ARefusedWriteIsToldOnceAndHoldsForTheRun) {
    struct Case {
        const char* what;
        std::function<void()> refuse;
        std::optional<std::string> fileAfter;
    } cases[] = {
        {"no config folder", [&] { RemoveDirectoryW((folder / L"config").c_str()); }, std::nullopt},
        {"a read-only file", [&] {
             settings().setSkinName(L"XBlue");
             ASSERT_TRUE(SetFileAttributesW(settings().settingsFile().c_str(), FILE_ATTRIBUTE_READONLY));
         }, "[skin]\r\ndefault=XBlue\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ErrorRecorder errors;  // a reporter of its own: a run of its own
        c.refuse();
        EXPECT_NO_THROW(settings().setSkinName(L"Jade"));
        EXPECT_NO_THROW(settings().setCommon(L"Startup_SPMain_Position", L"300"));
        EXPECT_NO_THROW(settings().setVisitColouringOn(true));
        EXPECT_EQ(settings().skinName(), L"Jade");
        EXPECT_TRUE(settings().visitColouringOn());
        EXPECT_TRUE(errors.messages.empty()) << "told from the message loop, not inside the action";
        ASSERT_TRUE(guitest::pumpUntil([&] { return !errors.messages.empty(); }, std::chrono::seconds(5)));
        guitest::pumpFor(std::chrono::milliseconds(50));  // a second box would be up by now: reports wait for a zero timer
        ASSERT_EQ(errors.messages.size(), 1u);
        EXPECT_EQ(errors.messages[0].rfind(L"无法在文件夹“" + folder.path() + L"config\\”中保存", 0), 0u)
            << testing::PrintToString(errors.messages[0]);
        SetFileAttributesW(settings().settingsFile().c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(folder.exists(L"config\\system.ini") ? std::optional(folder.readFile(L"config\\system.ini")) : std::nullopt,
                  c.fileAfter);
        CreateDirectoryW((folder / L"config").c_str(), nullptr);
        restart();
    }
}

// Closing has begun: a failure then shows no box that would hold the window open.
TEST_F(SettingsTest, ARefusedWriteWhileClosingShowsNothing) {
    const ErrorRecorder errors;
    RemoveDirectoryW((folder / L"config").c_str());
    beginClosing();
    settings().setSkinName(L"Jade");
    guitest::pumpFor(std::chrono::milliseconds(50));  // a box would be up by now: reports wait for a zero timer
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(SettingsTest, SettingThatCannotStandOnOneLineIsRefused) {
    settings().setCommon(L"a", L"1");
    EXPECT_THROW(settings().setCommon(L"b", L"two\r\n[skin]\r\ndefault=evil"), AppError);
    EXPECT_EQ(folder.readFile(L"config\\system.ini"), "[common]\r\na=1\r\n");
}

namespace {
std::string utf16(std::wstring_view text) { return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2); }

std::string replacedOnce(std::string bytes, const std::string& from, const std::string& to) {
    const auto at = bytes.find(from);
    return at == std::string::npos ? "(" + from + " not found)" : bytes.replace(at, from.size(), to);
}

std::string noise(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::mt19937 random(seed);
    for (char& byte : bytes) byte = char(random() % 4 ? random() : 0);  // a quarter NULs
    return bytes;
}
}  // namespace

// Writing one setting rewrites its own line: whatever else the file holds keeps its bytes,
// text or not, and its line ends.
TEST_F(SettingsTest, AWriteLeavesEveryOtherLineByteForByte) {
    struct Case {
        const char* what;
        std::string bytes, line, written;  // the key's line before and after, in the file's encoding
    };
    const std::string gbkLine = "Tootip_Tree=0", gbkWritten = "Tootip_Tree=-1";
    const Case cases[] = {
        {"GBK with bytes that are no GBK",
         "; \xB3\xB1\xF0\xD4 cut \x81\r\n[common]\r\nicon=D:\\\xD5\xD5\xC6\xAC\xFF\x80\xFE\r\nTootip_Tree=0\r\nname=\xC3\r\n",
         gbkLine, gbkWritten},
        {"UTF-8 with bytes that are no UTF-8",
         "\xEF\xBB\xBF[common]\r\nname=\xE4\xB8 \xC3\x28 \xED\xA0\x80 \xF0\x9F\x98\r\nTootip_Tree=0\r\n\xC0\xAF\r\n", gbkLine,
         gbkWritten},
        {"a damaged file", "; \r\n" + noise(300, 1) + "\r\n[common]\r\nTootip_Tree=0\r\n" + noise(300, 2) + "\xB3",
         gbkLine, gbkWritten},
        {"LF ends", "[common]\nTootip_List=-1\nTootip_Tree=0\n\n[skin]\ndefault=XBlue\n", gbkLine, gbkWritten},
        {"mixed ends and none at the end", "[common]\nTootip_List=-1\r\nTootip_Tree=0\n[skin]\r\ndefault=XBlue",
         gbkLine, gbkWritten},
        {"the key's line last, without an end", "[common]\r\nTootip_Tree=0", gbkLine, gbkWritten},
        {"UTF-16", "\xFF\xFE" + utf16(L"[common]\r\nname=上下\r\nTootip_Tree=0\r\n") + "\x7F", utf16(L"Tootip_Tree=0"),
         utf16(L"Tootip_Tree=-1")},
    };
    for (const Case& c : cases) {
        folder.writeFile(L"config\\system.ini", c.bytes);
        settings().setCommon(L"Tootip_Tree", L"-1");
        EXPECT_EQ(folder.readFile(L"config\\system.ini"), replacedOnce(c.bytes, c.line, c.written)) << c.what;
        EXPECT_EQ(settings().common(L"Tootip_Tree"), L"-1") << c.what;
    }
    // A key that is new goes in with the file's own line end.
    folder.writeFile(L"config\\system.ini", cases[3].bytes);
    settings().setCommon(L"Startup_LoadHistory", L"0");
    EXPECT_EQ(folder.readFile(L"config\\system.ini"),
              replacedOnce(cases[3].bytes, "Tootip_Tree=0\n", "Tootip_Tree=0\nStartup_LoadHistory=0\n"));
}

// A GBK file that must become UTF-8 for a new value is written anew in UTF-8, but for the lines
// that were no GBK: they keep their bytes.
TEST_F(SettingsTest, AFileMovedToUtf8KeepsTheLinesThatWereNoText) {
    folder.writeFile(L"config\\system.ini", "[common]\r\nbad=\x81\xFF\r\nname=\xD5\xD5\xC6\xAC\r\n");
    settings().setCommon(L"ok", L"ก");
    EXPECT_EQ(folder.readFile(L"config\\system.ini"),
              "\xEF\xBB\xBF[common]\r\nbad=\x81\xFF\r\nname=\xE7\x85\xA7\xE7\x89\x87\r\nok=\xE0\xB8\x81\r\n");
    restart();
    EXPECT_EQ(settings().common(L"name"), L"照片");
    EXPECT_EQ(settings().common(L"ok"), L"ก");
}

// A settings file over 1 MB is no file of the program's: it is set aside as system.ini.bad, said
// once in the log, and the settings start afresh; up to 1 MB it is read.
TEST_F(SettingsTest, AFileOverOneMegabyteIsSetAside) {
    constexpr std::size_t limit = 1 << 20;
    for (const std::size_t size : {limit - 1, limit, limit + 1}) {
        restart();
        appLog().setEnabled(true);
        std::string bytes = "[common]\r\nTootip_Tree=0\r\n";
        bytes += "; " + std::string(size - bytes.size() - 4, 'x') + "\r\n";
        ASSERT_EQ(bytes.size(), size);
        folder.writeFile(L"config\\system.ini", bytes);
        const bool setAside = size > limit;

        EXPECT_EQ(settings().common(L"Tootip_Tree"), setAside ? L"" : L"0") << size;
        EXPECT_EQ(settings().common(L"Tootip_Tree"), setAside ? L"" : L"0") << size;
        EXPECT_EQ(folder.exists(L"config\\system.ini"), !setAside) << size;
        if (!setAside) {
            EXPECT_FALSE(folder.exists(L"app.log")) << size;
            continue;
        }
        EXPECT_EQ(folder.readFile(L"config\\system.ini.bad"), bytes);
        const std::string log = folder.readFile(L"app.log");
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(toGbk(settings().settingsFile() + L".bad")), std::string::npos) << log;
        settings().setCommon(L"Tootip_Tree", L"-1");
        EXPECT_EQ(folder.readFile(L"config\\system.ini"), "[common]\r\nTootip_Tree=-1\r\n") << "a fresh file";
    }
}

// Two windows of the program, each with its settings: each sees what the other wrote, and a
// write keeps what the other wrote before it, however quick they follow one another.
TEST_F(SettingsTest, TwoWindowsSeeAndKeepEachOthersWrites) {
    const Settings other(programPath);
    for (int i = 0; i < 20; ++i) {
        const std::wstring n = std::to_wstring(i);
        settings().setCommon(L"mine" + n, n);
        EXPECT_EQ(other.common(L"mine" + n), n);
        other.setCommon(L"theirs" + n, n);
        EXPECT_EQ(settings().common(L"theirs" + n), n);
        other.setCommon(L"Startup_SPMain_Position", L"3" + n);
        EXPECT_EQ(settings().common(L"Startup_SPMain_Position"), L"3" + n);
    }
    restart();
    for (int i = 0; i < 20; ++i) {
        const std::wstring n = std::to_wstring(i);
        EXPECT_EQ(settings().common(L"mine" + n), n);
        EXPECT_EQ(settings().common(L"theirs" + n), n);
    }
}

TEST(IniFile, IntegerRoutines) {
    TempFolder folder;
    IniFile file(folder / L"x.ini", 1 << 20);
    EXPECT_EQ(file.readInteger(L"s", L"k"), 0);
    file.writeInteger(L"s", L"k", -42);
    EXPECT_EQ(file.readInteger(L"S", L"K"), -42);
    EXPECT_EQ(file.readString(L"s", L"k"), L"-42");
}
