#include "services/Settings.h"

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "core/SettingValue.h"
#include "platform/Win.h"
#include "platform/TextFile.h"
#include "platform/RunningWindowsVersion.h"
#include "services/IniFile.h"
#include "services/Services.h"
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

TEST_F(SettingsTest, FailingWriteNamesTheFileAndStoresNothing) {
    RemoveDirectoryW((folder / L"config").c_str());
    try {
        settings().setSkinName(L"XBlue");
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_NE(e.message().find(settings().settingsFile()), std::wstring::npos) << e.message();
    }
    EXPECT_FALSE(folder.exists(L"config"));
    EXPECT_EQ(settings().skinName(), L"");
}

TEST_F(SettingsTest, ReadOnlyFileIsNotReplaced) {
    settings().setSkinName(L"XBlue");
    const std::wstring ini = settings().settingsFile();
    ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(settings().setSkinName(L"Jade"), AppError);
    SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(settings().skinName(), L"XBlue");
    EXPECT_EQ(folder.readFile(L"config\\system.ini"), "[skin]\r\ndefault=XBlue\r\n");
}

TEST_F(SettingsTest, SettingThatCannotStandOnOneLineIsRefused) {
    settings().setCommon(L"a", L"1");
    EXPECT_THROW(settings().setCommon(L"b", L"two\r\n[skin]\r\ndefault=evil"), AppError);
    EXPECT_EQ(folder.readFile(L"config\\system.ini"), "[common]\r\na=1\r\n");
}

TEST(IniFile, IntegerRoutines) {
    TempFolder folder;
    const std::wstring file = folder / L"x.ini";
    EXPECT_EQ(iniReadInteger(file, L"s", L"k"), 0);
    iniWriteInteger(file, L"s", L"k", -42);
    EXPECT_EQ(iniReadInteger(file, L"S", L"K"), -42);
    EXPECT_EQ(iniReadString(file, L"s", L"k"), L"-42");
}
