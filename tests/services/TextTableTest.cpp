/*
 * Pins down what TextTable returns through texts(): its Chinese texts, the font and two numbers.
 * The bulk is a table that pairs a member pointer with the expected string, walked by a single
 * loop. Entries that take an argument, follow a setting, return something other than text or are
 * long enough to be spelled out apart have tests below, and ruledEntries says how many those are.
 * The site test also goes through settings(), since a stored WebSite value replaces the built-in
 * address. A change of wording in the table class therefore has to be made here too, character for
 * character.
 */
#include "services/TextTable.h"

#include <gtest/gtest.h>

#include "services/Services.h"
#include "services/Settings.h"
#include "support/ServicesFixture.h"

using TextTableTest = ServicesFixture;

namespace {
// Ties a text's name to the method that returns it and to the string expected from it.
// LangTest.cpp has an Entry as well, with pointers into TdmLang; the unnamed namespace keeps each
// type private to its file, so both can be linked into one test program.
struct Entry {
    // Repeats the method's name as a string because C++ cannot print a member pointer as a name.
    // It serves the failure message alone, and nothing checks that it agrees with the pointer
    // beside it.
    const char* name;
    // The type admits const methods that take nothing and return a std::wstring by value. A method
    // that gains a parameter, even one with a default, no longer fits and has to move to a test of
    // its own.
    std::wstring (TextTable::*text)() const;
    // Compared with the returned std::wstring by content, not by address, and to the last
    // character, so trailing spaces, full-width punctuation and the %s and %d of the format texts
    // all count.
    const wchar_t* expected;
};

// Every plain text entry in table order, with its Chinese text.
const Entry plainEntries[] = {
        {"txtNewFolder", &TextTable::txtNewFolder, L"新建文件夹"},
        {"txtNewTextFile", &TextTable::txtNewTextFile, L"新建文本文档"},
        {"txtNew", &TextTable::txtNew, L"新建"},
        {"txtFree", &TextTable::txtFree, L"空余:"},
        {"txtNoDisk", &TextTable::txtNoDisk, L"无光盘"},
        {"txtAppTitle", &TextTable::txtAppTitle, L"潮鹪资源管理器"},
        {"txtConfirm", &TextTable::txtConfirm, L"确认"},
        {"txtInformation", &TextTable::txtInformation, L"信息"},
        {"txtView", &TextTable::txtView, L"视图"},
        {"txtNewTab", &TextTable::txtNewTab, L"新建标签页"},
        {"txtNewTabFromHere", &TextTable::txtNewTabFromHere, L"从当前位置创建新标签页"},
        {"txtHelp", &TextTable::txtHelp, L"帮助"},
        {"txtCheckUpdates", &TextTable::txtCheckUpdates, L"检查更新"},
        {"txtAbout", &TextTable::txtAbout, L"关于"},
        {"txtUp", &TextTable::txtUp, L"向上一级"},
        {"txtDisconnectNetworkDrive", &TextTable::txtDisconnectNetworkDrive, L"断开网络驱动器"},
        {"txtMapNetworkDrive", &TextTable::txtMapNetworkDrive, L"映射网络驱动器"},
        {"txtTools", &TextTable::txtTools, L"工具"},
        {"txtCommandHere", &TextTable::txtCommandHere, L"命令行"},
        {"txtExplorer", &TextTable::txtExplorer, L"资源管理器"},
        {"txtNotepad", &TextTable::txtNotepad, L"写字板"},
        {"txtDetail", &TextTable::txtDetail, L"详细"},
        {"txtIcon", &TextTable::txtIcon, L"图标"},
        {"txtList", &TextTable::txtList, L"列表"},
        {"txtSmallIcon", &TextTable::txtSmallIcon, L"小图标"},
        {"txtThumbnails", &TextTable::txtThumbnails, L"缩略图"},
        {"txtSortBy", &TextTable::txtSortBy, L"排序"},
        {"txtName", &TextTable::txtName, L"名称"},
        {"txtSize", &TextTable::txtSize, L"大小"},
        {"txtModified", &TextTable::txtModified, L"修改时间"},
        {"txtType", &TextTable::txtType, L"类型"},
        {"txtProperty", &TextTable::txtProperty, L"属性"},
        {"txtRefresh", &TextTable::txtRefresh, L"刷新"},
        {"txtVisitHomepage", &TextTable::txtVisitHomepage, L"访问潮鹪的网站"},
        {"txtCancel", &TextTable::txtCancel, L"取消"},
        {"txtOK", &TextTable::txtOK, L"确定"},
        {"uiFontName", &TextTable::uiFontName, L"Tahoma"},
        {"txtFilterAll", &TextTable::txtFilterAll, L"全部"},
        {"txtFilterModified", &TextTable::txtFilterModified, L"修改时间"},
        {"txtIn1Day", &TextTable::txtIn1Day, L"1天之内"},
        {"txtIn7Days", &TextTable::txtIn7Days, L"7天内"},
        {"txtIn30Days", &TextTable::txtIn30Days, L"一个月内"},
        {"txtBefore30Days", &TextTable::txtBefore30Days, L"一个月前"},
        {"txtMore", &TextTable::txtMore, L"更多..."},
        {"txtFilterName", &TextTable::txtFilterName, L"名称"},
        {"txtFilterSize", &TextTable::txtFilterSize, L"大小"},
        {"txtSizeEmpty", &TextTable::txtSizeEmpty, L"空"},
        {"txtSizeEmptyRange", &TextTable::txtSizeEmptyRange, L"0KB"},
        {"txtSizeTiny", &TextTable::txtSizeTiny, L"微"},
        {"txtSizeTinyRange", &TextTable::txtSizeTinyRange, L"0~100KB"},
        {"txtSizeSmall", &TextTable::txtSizeSmall, L"小"},
        {"txtSizeSmallRange", &TextTable::txtSizeSmallRange, L"100KB~1MB"},
        {"txtSizeMid", &TextTable::txtSizeMid, L"中"},
        {"txtSizeMidRange", &TextTable::txtSizeMidRange, L"1MB~16MB"},
        {"txtSizeLarge", &TextTable::txtSizeLarge, L"大"},
        {"txtSizeLargeRange", &TextTable::txtSizeLargeRange, L"16MB~100MB"},
        {"txtSizeExtraLarge", &TextTable::txtSizeExtraLarge, L"超大"},
        {"txtSizeExtraLargeRange", &TextTable::txtSizeExtraLargeRange, L">100MB"},
        {"txtFilterType", &TextTable::txtFilterType, L"类型"},
        {"txtFolder", &TextTable::txtFolder, L"文件夹"},
        {"txtQuickFilter", &TextTable::txtQuickFilter, L"快速过滤"},
        {"txtCopy", &TextTable::txtCopy, L"复制"},
        {"txtCut", &TextTable::txtCut, L"剪切"},
        {"txtDelete", &TextTable::txtDelete, L"删除"},
        {"txtPaste", &TextTable::txtPaste, L"粘贴"},
        {"txtOperation", &TextTable::txtOperation, L"操作"},
        {"txtHideStatusPanel", &TextTable::txtHideStatusPanel, L"隐藏状态栏"},
        {"txtModifiedFmt", &TextTable::txtModifiedFmt, L"修改时间: %s"},
        {"txtFilesSelectedFmt", &TextTable::txtFilesSelectedFmt, L"已选择%d个文件对象"},
        {"txtShowStatusPanel", &TextTable::txtShowStatusPanel, L"显示状态栏"},
        {"txtDiskSpaceFmt", &TextTable::txtDiskSpaceFmt, L"总容量: %s\t\r已使用空间: %s\t\r剩余空间: %s\t\r文件系统: %s"},
        {"txtClosedFolders", &TextTable::txtClosedFolders, L"上次关闭时的目录"},
        {"txtNewTabAtCurrentFolder", &TextTable::txtNewTabAtCurrentFolder, L"新建标签页时打开当前目录"},
        {"txtLoadAtStartup", &TextTable::txtLoadAtStartup, L"启动时加载"},
        {"txtTopTips", &TextTable::txtTopTips, L"潮鹪十大使用技巧！"},
        {"txtIntelligentNavigation", &TextTable::txtIntelligentNavigation, L"智能目录导航 "},
        {"txtClearNavigationLog", &TextTable::txtClearNavigationLog, L"清除导航记录"},
        {"txtClearNavigationLogAsk", &TextTable::txtClearNavigationLogAsk, L"您确定要清除当前目录的智能导航记录吗?"},
        {"txtIntelligentColor", &TextTable::txtIntelligentColor, L"智能色彩"},
        {"txtNewWindow", &TextTable::txtNewWindow, L"新建窗口"},
        {"txtShortcut", &TextTable::txtShortcut, L"快捷方式 "},
        {"txtShortcutDelete", &TextTable::txtShortcutDelete, L"删除"},
        {"txtShortcutDeleteAll", &TextTable::txtShortcutDeleteAll, L"删除所有"},
        {"txtShortcutDeleteAllAsk", &TextTable::txtShortcutDeleteAllAsk, L"删除所有快捷方式吗?"},
        {"txtDropHereForShortcut", &TextTable::txtDropHereForShortcut, L"拖放文件/目录到这里创建快捷方式."},
        {"txtGetMoreIcons", &TextTable::txtGetMoreIcons, L"获取更多图标"},
        {"txtMouseMoveSwitchGroups", &TextTable::txtMouseMoveSwitchGroups, L"鼠标滑动切换快捷方式群组"},
        {"txtRename", &TextTable::txtRename, L"重命名"},
        {"txtResetIcon", &TextTable::txtResetIcon, L"重置图标"},
        {"txtSaveFolderAsShortcut", &TextTable::txtSaveFolderAsShortcut, L"保存当前目录到快捷方式"},
        {"txtCustomizeIcon", &TextTable::txtCustomizeIcon, L"更改图标"},
        {"txtSearchFilesHere", &TextTable::txtSearchFilesHere, L"在此搜索文件..."},
        {"txtOpenInMainList", &TextTable::txtOpenInMainList, L"在主文件列表打开"},
        {"txtOpenInSideList", &TextTable::txtOpenInSideList, L"在简单文件列表打开"},
        {"txtSideList", &TextTable::txtSideList, L"简单文件列表"},
        {"txtSkin", &TextTable::txtSkin, L"皮肤和外观"},
        {"txtShiftDeleteNoConfirm", &TextTable::txtShiftDeleteNoConfirm, L"Shift+Delete直接删除文件"},
        {"txtObjectsInsideFmt", &TextTable::txtObjectsInsideFmt, L"包含%s个对象"},
        {"txtTooltip", &TextTable::txtTooltip, L"浮动提示"},
        {"txtMainFileList", &TextTable::txtMainFileList, L"主文件列表"},
        {"txtImageSizeFmt", &TextTable::txtImageSizeFmt, L"%s (%s*%s)"},
        {"txtQuickLaunchList", &TextTable::txtQuickLaunchList, L"快捷方式列表"},
        {"txtSideFileList", &TextTable::txtSideFileList, L"简单文件列表"},
        {"txtFolderTree", &TextTable::txtFolderTree, L"目录树"},
        {"txtDownloadNowAsk", &TextTable::txtDownloadNowAsk, L"您现在要下载新版本吗？"},
        {"txtFoundNewVersion", &TextTable::txtFoundNewVersion, L"发现新版本"},
        {"txtNoNewVersion", &TextTable::txtNoNewVersion, L"未发现新版本！"},
        {"txtUpdateCheckFailed", &TextTable::txtUpdateCheckFailed, L"无法连接到更新服务器，请稍后再试。"},
        {"txtPathNotFoundFmt", &TextTable::txtPathNotFoundFmt, L"找不到“%s”，请检查路径是否正确。"},
        {"txtFolderUnreadableFmt", &TextTable::txtFolderUnreadableFmt, L"无法读取“%s”：没有访问权限，或它正被其他程序占用。"},
        {"txtRenameNoName", &TextTable::txtRenameNoName, L"必须键入文件名。"},
        {"txtRenameBadCharacters", &TextTable::txtRenameBadCharacters, L"文件名不能包含下列任何字符: \\ / : * ? \" < > |"},
        {"txtRenameNameTakenFmt", &TextTable::txtRenameNameTakenFmt, L"此位置已有名为“%s”的文件或文件夹，请换一个名称。"},
        {"txtRenameFailedFmt", &TextTable::txtRenameFailedFmt, L"无法重命名“%s”（%s）"},
        {"txtRecentlyClosedTabs", &TextTable::txtRecentlyClosedTabs, L"最近关闭的标签页"},
        {"txtSearchTabFmt", &TextTable::txtSearchTabFmt, L"搜索: %s"},
        {"txtSearchFoundFmt", &TextTable::txtSearchFoundFmt, L"找到%d项"},
        {"txtSearchWalkingFmt", &TextTable::txtSearchWalkingFmt, L"正在搜索 %s"},
        {"txtSearchNeedsFolder", &TextTable::txtSearchNeedsFolder, L"这里没有可以搜索的文件夹，请先打开一个磁盘或文件夹。"},
        {"txtInFolder", &TextTable::txtInFolder, L"所在文件夹"},
        {"txtOpenContainingFolder", &TextTable::txtOpenContainingFolder, L"打开所在文件夹"},
};
// The entries with rules of their own, tested one by one below.
constexpr int ruledEntries = 7;
}  // namespace

TEST_F(TextTableTest, EveryPlainEntryReturnsItsChineseText) {
    // 121 rows plus 7 entries tested apart: txtWebSite, txtAppTitleWithSite, txtObjectsSummary,
    // txtFirstRunAsk, uiFontSize, appVersionNumber and uiFont. The class itself is not counted, so
    // whoever adds a text to it must add the row and raise 128 by hand. The u suffix keeps both
    // sides of the comparison unsigned.
    EXPECT_EQ(std::size(plainEntries) + ruledEntries, 128u);
    // EXPECT lets the loop run on after a mismatch, so one run reports every wrong text, each with
    // its name. The inner brackets bind the pointer to the object before the call.
    for (const Entry& e : plainEntries) EXPECT_EQ((texts().*e.text)(), e.expected) << e.name;
}

// Guards the space at the end of these two texts apart from the table, where it is easily
// overlooked and could be dropped from the text and the expected string together.
TEST_F(TextTableTest, EntriesThatEndInASpace) {
    EXPECT_EQ(texts().txtIntelligentNavigation().back(), L' ');
    EXPECT_EQ(texts().txtShortcut().back(), L' ');
}

// Reads both texts before and after the setting is stored. The title is made of txtAppTitle, a
// hyphen between spaces and the site, so it has to change along with txtWebSite.
TEST_F(TextTableTest, WebSiteIsASetting) {
    EXPECT_EQ(texts().txtWebSite(), L"tidewren.example");
    EXPECT_EQ(texts().txtAppTitleWithSite(), L"潮鹪资源管理器 - tidewren.example");
    // The same TextTable is asked again without restart(), so the site has to be looked up at each
    // call or refreshed by the write; a value read once at the start would fail the next two
    // checks.
    settings().setCommon(L"WebSite", L"127.0.0.1:8123");
    EXPECT_EQ(texts().txtWebSite(), L"127.0.0.1:8123");
    EXPECT_EQ(texts().txtAppTitleWithSite(), L"潮鹪资源管理器 - 127.0.0.1:8123");
}

// Tries none, one, a few and many, the counts where a language with plural forms would differ. The
// result is still a format text: its three %s are returned as they are, and the count does not
// appear in it.
TEST_F(TextTableTest, ObjectsSummaryIsTheSameForEveryCount) {
    for (int count : {0, 1, 2, 1000}) EXPECT_EQ(texts().txtObjectsSummary(count), L"%s\t\r%s个文件\t\r%s") << count;
}

// Holds the whole question as one string, since the compiler joins the two literals. Line breaks
// are single \r characters, two in a row leaving an empty line, so turning them into \r\n or \n
// would fail the test.
TEST_F(TextTableTest, FirstRunQuestionIsItsFourPieces) {
    EXPECT_EQ(texts().txtFirstRunAsk(),
              L"欢迎使用潮鹪资源管理器,这是您安装后的第一次运行.\r\r强烈建议您现在花两分钟浏览一下“潮鹪十大技巧”！"
              L"这些窍门将会为您节约更多的时间、同时带来更棒的文件管理体验！\r\r您现在要打开\"潮鹪十大技巧\"吗?");
}

TEST_F(TextTableTest, NumbersAndFont) {
    EXPECT_EQ(texts().uiFontSize(), 9);
    // An exact match is fine here because 1.0 is stored without rounding; most decimal fractions
    // are not, so a version like 1.2 may need a comparison with a tolerance.
    EXPECT_EQ(texts().appVersionNumber(), 1.0);
    LOGFONTW font{};
    // Reads the font's description back from its handle. GetObjectW gives 0 for a handle it cannot
    // read, and the test stops there, as an empty face name and a height of 0 would only add
    // misleading failures.
    ASSERT_TRUE(GetObjectW(texts().uiFont(), sizeof font, &font));
    EXPECT_STREQ(font.lfFaceName, L"Tahoma");
    HDC screen = GetDC(nullptr);
    // Turns points into pixels: 9 * dpi / 72, which is 12 at 96 dpi and 18 at 144 dpi. The minus
    // sign makes Windows take the number as the height of the characters without the internal
    // leading. Using the dpi of the screen keeps the test independent of the display scaling it
    // runs under.
    EXPECT_EQ(font.lfHeight, -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72));
    // Pairs with GetDC(nullptr), whose window argument must be the same null. It is reached even
    // when the height is wrong, since EXPECT does not return.
    ReleaseDC(nullptr, screen);
}
