/*
 * Pins down the texts, numbers and font that TdmLang hands out, reached through dmLang on top of
 * ServicesFixture. Plain texts stand in one table of names, member pointers and expected strings,
 * and one loop calls them all. The seven entries left over have tests of their own: the site and
 * the title built with it, the objects summary, the first-run question, the font size, the version
 * number and the font handle. The sum of both groups is checked too, so a row lost from the table
 * does not go unnoticed.
 */
#include "services/dmLang.h"

#include <gtest/gtest.h>

#include "services/dmConfig.h"
#include "support/ServicesFixture.h"

using LangTest = ServicesFixture;

namespace {
// One row of the table below. It sits in the unnamed namespace because TextTableTest.cpp has a
// struct of the same name with another member type; with external linkage the two would clash once
// linked into one program.
struct Entry {
    // Printed when a comparison fails, as the member pointer alone would not tell which text was
    // wrong.
    const char* name;
    // Fits const methods without parameters that return a std::wstring, so txtObjectsSummary(int)
    // and the numeric entries cannot be rows here.
    std::wstring (TdmLang::*text)() const;
    const wchar_t* expected;
};

// Every plain text entry in table order, with its Chinese text.
const Entry plainEntries[] = {
        {"txtNewFolder", &TdmLang::txtNewFolder, L"新建文件夹"},
        {"txtNewTextFile", &TdmLang::txtNewTextFile, L"新建文本文档"},
        {"txtFree", &TdmLang::txtFree, L"空余:"},
        {"txtNoDisk", &TdmLang::txtNoDisk, L"无光盘"},
        {"txtAppTitle", &TdmLang::txtAppTitle, L"潮鹪资源管理器"},
        {"txtConfirm", &TdmLang::txtConfirm, L"确认"},
        {"txtInformation", &TdmLang::txtInformation, L"信息"},
        {"txtView", &TdmLang::txtView, L"视图"},
        {"txtNewTab", &TdmLang::txtNewTab, L"新建标签页"},
        {"txtNewTabFromHere", &TdmLang::txtNewTabFromHere, L"从当前位置创建新标签页"},
        {"txtHelp", &TdmLang::txtHelp, L"帮助"},
        {"txtCheckUpdates", &TdmLang::txtCheckUpdates, L"检查更新"},
        {"txtAbout", &TdmLang::txtAbout, L"关于"},
        {"txtUp", &TdmLang::txtUp, L"向上一级"},
        {"txtDisconnectNetworkDrive", &TdmLang::txtDisconnectNetworkDrive, L"断开网络驱动器"},
        {"txtMapNetworkDrive", &TdmLang::txtMapNetworkDrive, L"映射网络驱动器"},
        {"txtCommandHere", &TdmLang::txtCommandHere, L"命令行"},
        {"txtExplorer", &TdmLang::txtExplorer, L"资源管理器"},
        {"txtNotepad", &TdmLang::txtNotepad, L"写字板"},
        {"txtDetail", &TdmLang::txtDetail, L"详细"},
        {"txtIcon", &TdmLang::txtIcon, L"图标"},
        {"txtList", &TdmLang::txtList, L"列表"},
        {"txtSmallIcon", &TdmLang::txtSmallIcon, L"小图标"},
        {"txtThumbnails", &TdmLang::txtThumbnails, L"缩略图"},
        {"txtSortBy", &TdmLang::txtSortBy, L"排序"},
        {"txtName", &TdmLang::txtName, L"名称"},
        {"txtSize", &TdmLang::txtSize, L"大小"},
        {"txtModified", &TdmLang::txtModified, L"修改时间"},
        {"txtType", &TdmLang::txtType, L"类型"},
        {"txtProperty", &TdmLang::txtProperty, L"属性"},
        {"txtRefresh", &TdmLang::txtRefresh, L"刷新"},
        {"txtVisitHomepage", &TdmLang::txtVisitHomepage, L"访问潮鹪的网站"},
        {"txtCancel", &TdmLang::txtCancel, L"取消"},
        {"txtOK", &TdmLang::txtOK, L"确定"},
        {"uiFontName", &TdmLang::uiFontName, L"Tahoma"},
        {"txtFilterAll", &TdmLang::txtFilterAll, L"全部"},
        {"txtFilterModified", &TdmLang::txtFilterModified, L"修改时间"},
        {"txtIn1Day", &TdmLang::txtIn1Day, L"1天之内"},
        {"txtIn7Days", &TdmLang::txtIn7Days, L"7天内"},
        {"txtIn30Days", &TdmLang::txtIn30Days, L"一个月内"},
        {"txtBefore30Days", &TdmLang::txtBefore30Days, L"一个月前"},
        {"txtMore", &TdmLang::txtMore, L"更多..."},
        {"txtFilterName", &TdmLang::txtFilterName, L"名称"},
        {"txtFilterSize", &TdmLang::txtFilterSize, L"大小"},
        {"txtSizeEmpty", &TdmLang::txtSizeEmpty, L"空"},
        {"txtSizeEmptyRange", &TdmLang::txtSizeEmptyRange, L"0KB"},
        {"txtSizeTiny", &TdmLang::txtSizeTiny, L"微"},
        {"txtSizeTinyRange", &TdmLang::txtSizeTinyRange, L"0~100KB"},
        {"txtSizeSmall", &TdmLang::txtSizeSmall, L"小"},
        {"txtSizeSmallRange", &TdmLang::txtSizeSmallRange, L"100KB~1MB"},
        {"txtSizeMid", &TdmLang::txtSizeMid, L"中"},
        {"txtSizeMidRange", &TdmLang::txtSizeMidRange, L"1MB~16MB"},
        {"txtSizeLarge", &TdmLang::txtSizeLarge, L"大"},
        {"txtSizeLargeRange", &TdmLang::txtSizeLargeRange, L"16MB~100MB"},
        {"txtSizeExtraLarge", &TdmLang::txtSizeExtraLarge, L"超大"},
        {"txtSizeExtraLargeRange", &TdmLang::txtSizeExtraLargeRange, L">100MB"},
        {"txtFilterType", &TdmLang::txtFilterType, L"类型"},
        {"txtFolder", &TdmLang::txtFolder, L"文件夹"},
        {"txtQuickFilter", &TdmLang::txtQuickFilter, L"快速过滤"},
        {"txtCopy", &TdmLang::txtCopy, L"复制"},
        {"txtCut", &TdmLang::txtCut, L"剪切"},
        {"txtDelete", &TdmLang::txtDelete, L"删除"},
        {"txtPaste", &TdmLang::txtPaste, L"粘贴"},
        {"txtOperation", &TdmLang::txtOperation, L"操作"},
        {"txtHideStatusPanel", &TdmLang::txtHideStatusPanel, L"隐藏状态栏"},
        {"txtModifiedFmt", &TdmLang::txtModifiedFmt, L"修改时间: %s"},
        {"txtFilesSelectedFmt", &TdmLang::txtFilesSelectedFmt, L"已选择%d个文件对象"},
        {"txtShowStatusPanel", &TdmLang::txtShowStatusPanel, L"显示状态栏"},
        {"txtDiskSpaceFmt", &TdmLang::txtDiskSpaceFmt, L"总容量: %s\t\r已使用空间: %s\t\r剩余空间: %s\t\r文件系统: %s"},
        {"txtClosedFolders", &TdmLang::txtClosedFolders, L"上次关闭时的目录"},
        {"txtNewTabAtCurrentFolder", &TdmLang::txtNewTabAtCurrentFolder, L"新建标签页时打开当前目录"},
        {"txtLoadAtStartup", &TdmLang::txtLoadAtStartup, L"启动时加载"},
        {"txtTopTips", &TdmLang::txtTopTips, L"潮鹪十大使用技巧！"},
        {"txtIntelligentNavigation", &TdmLang::txtIntelligentNavigation, L"智能目录导航 "},
        {"txtClearNavigationLog", &TdmLang::txtClearNavigationLog, L"清除导航记录"},
        {"txtClearNavigationLogAsk", &TdmLang::txtClearNavigationLogAsk, L"您确定要清除当前目录的智能导航记录吗?"},
        {"txtIntelligentColor", &TdmLang::txtIntelligentColor, L"智能色彩"},
        {"txtNewWindow", &TdmLang::txtNewWindow, L"新建窗口"},
        {"txtShortcut", &TdmLang::txtShortcut, L"快捷方式 "},
        {"txtShortcutDelete", &TdmLang::txtShortcutDelete, L"删除"},
        {"txtShortcutDeleteAll", &TdmLang::txtShortcutDeleteAll, L"删除所有"},
        {"txtShortcutDeleteAllAsk", &TdmLang::txtShortcutDeleteAllAsk, L"删除所有快捷方式吗?"},
        {"txtDropHereForShortcut", &TdmLang::txtDropHereForShortcut, L"拖放文件/目录到这里创建快捷方式."},
        {"txtGetMoreIcons", &TdmLang::txtGetMoreIcons, L"获取更多图标"},
        {"txtMouseMoveSwitchGroups", &TdmLang::txtMouseMoveSwitchGroups, L"鼠标滑动切换快捷方式群组"},
        {"txtRename", &TdmLang::txtRename, L"重命名"},
        {"txtResetIcon", &TdmLang::txtResetIcon, L"重置图标"},
        {"txtSaveFolderAsShortcut", &TdmLang::txtSaveFolderAsShortcut, L"保存当前目录到快捷方式"},
        {"txtCustomizeIcon", &TdmLang::txtCustomizeIcon, L"更改图标"},
        {"txtSearchFilesHere", &TdmLang::txtSearchFilesHere, L"在此搜索文件..."},
        {"txtOpenInMainList", &TdmLang::txtOpenInMainList, L"在主文件列表打开"},
        {"txtOpenInSideList", &TdmLang::txtOpenInSideList, L"在简单文件列表打开"},
        {"txtSideList", &TdmLang::txtSideList, L"简单文件列表"},
        {"txtSkin", &TdmLang::txtSkin, L"皮肤和外观"},
        {"txtShiftDeleteNoConfirm", &TdmLang::txtShiftDeleteNoConfirm, L"Shift+Delete直接删除文件"},
        {"txtObjectsInsideFmt", &TdmLang::txtObjectsInsideFmt, L"包含%s个对象"},
        {"txtTooltip", &TdmLang::txtTooltip, L"浮动提示"},
        {"txtMainFileList", &TdmLang::txtMainFileList, L"主文件列表"},
        {"txtImageSizeFmt", &TdmLang::txtImageSizeFmt, L"%s (%s*%s)"},
        {"txtQuickLaunchList", &TdmLang::txtQuickLaunchList, L"快捷方式列表"},
        {"txtSideFileList", &TdmLang::txtSideFileList, L"简单文件列表"},
        {"txtFolderTree", &TdmLang::txtFolderTree, L"目录树"},
        {"txtDownloadNowAsk", &TdmLang::txtDownloadNowAsk, L"您现在要下载新版本吗？"},
        {"txtFoundNewVersion", &TdmLang::txtFoundNewVersion, L"发现新版本"},
        {"txtNoNewVersion", &TdmLang::txtNoNewVersion, L"未发现新版本！"},
};
// The entries with rules of their own, tested one by one below.
constexpr int ruledEntries = 7;
}  // namespace

TEST_F(LangTest, EveryPlainEntryReturnsItsChineseText) {
    // 105 rows and the 7 ruled entries make 112. The sum looks at this file's table, not at the
    // class, so a text added to TdmLang needs a row here, or a test of its own and a higher
    // ruledEntries, and then a new total.
    EXPECT_EQ(std::size(plainEntries) + ruledEntries, 112u);
    // The brackets around dmLang->*e.text are needed: a call binds tighter than ->*, so the line
    // would not compile without them.
    for (const Entry& e : plainEntries) EXPECT_EQ((dmLang->*e.text)(), e.expected) << e.name;
}

// The table expects the same trailing spaces. Naming the two entries again shows that the space is
// part of the text, so trimming it fails two tests.
TEST_F(LangTest, EntriesThatEndInASpace) {
    EXPECT_EQ(dmLang->txtIntelligentNavigation().back(), L' ');
    EXPECT_EQ(dmLang->txtShortcut().back(), L' ');
}

// With nothing stored the site is the built-in one. After the write both texts give the new site
// without a restart, so neither may keep a copy made at the start.
TEST_F(LangTest, WebSiteIsASetting) {
    EXPECT_EQ(dmLang->txtWebSite(), L"tidewren.example");
    EXPECT_EQ(dmLang->txtAppTitleWithSite(), L"潮鹪资源管理器 - tidewren.example");
    dmConfig->writeCommon(L"WebSite", L"127.0.0.1:8123");
    EXPECT_EQ(dmLang->txtWebSite(), L"127.0.0.1:8123");
    EXPECT_EQ(dmLang->txtAppTitleWithSite(), L"潮鹪资源管理器 - 127.0.0.1:8123");
}

// The count changes nothing: there is no singular form and no special text for 0. The three %s
// come back unfilled, with a tab and a CR between the parts.
TEST_F(LangTest, ObjectsSummaryIsTheSameForEveryCount) {
    for (int count : {0, 1, 2, 1000}) EXPECT_EQ(dmLang->txtObjectsSummary(count), L"%s\t\r%s个文件\t\r%s") << count;
}

// The adjacent literals join into one string, and the comparison is exact: the bare \r pairs, the
// curly quotes in the first literal and the straight ones in the second must all stay as they are.
TEST_F(LangTest, FirstRunQuestionIsItsFourPieces) {
    EXPECT_EQ(dmLang->txtFirstRunAsk(),
              L"欢迎使用潮鹪资源管理器,这是您安装后的第一次运行.\r\r强烈建议您现在花两分钟浏览一下“潮鹪十大技巧”！"
              L"这些窍门将会为您节约更多的时间、同时带来更棒的文件管理体验！\r\r您现在要打开\"潮鹪十大技巧\"吗?");
}

TEST_F(LangTest, NumbersAndFont) {
    EXPECT_EQ(dmLang->uiFontSize(), 9);
    // Compares floating point numbers exactly, which works for 1.0 as it has an exact binary form.
    // A version such as 1.1 has none and would match only if both sides were rounded alike.
    EXPECT_EQ(dmLang->appVersionNumber(), 1.0);
    LOGFONTW font{};
    // GetObjectW returns 0 on failure, and the ASSERT then ends the test before the zeroed struct
    // is compared. It reports the font as it was asked for, not the one Windows picks for drawing,
    // so the face name does not depend on the fonts installed.
    ASSERT_TRUE(GetObjectW(dmLang->uiFont(), sizeof font, &font));
    EXPECT_STREQ(font.lfFaceName, L"Tahoma");
    HDC screen = GetDC(nullptr);
    // A negative lfHeight means character height, not cell height. Nine points of 1/72 inch give
    // -12 at 96 dpi and -15 at 120 dpi, so the expected value is worked out from the screen's own
    // dpi.
    EXPECT_EQ(font.lfHeight, -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72));
    // A failed EXPECT does not leave the test, so the DC is released either way; an ASSERT after
    // GetDC could skip this line.
    ReleaseDC(nullptr, screen);
}
