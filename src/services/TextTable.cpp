/*
 * Supplies the Chinese texts of the user interface and the one font made for them at construction.
 * The texts are literals, built as new strings at each call; the web site alone is looked up in
 * the settings, which must be published before it is asked for. Texts with %s or %d are patterns
 * handed out unfilled: whoever fills one must pass as many arguments as it has placeholders, of
 * the same kinds and in the same order. Inside a text, parts are separated by \r, in some after a
 * \t.
 */
#include "services/TextTable.h"

#include "services/Services.h"
#include "services/SettingKeys.h"
#include "services/Settings.h"

// Uses no service, only the constants uiFontSize() and uiFontName(), so the table can be made
// before the settings are published. The screen's resolution is read here once, and the font keeps
// the height worked out from it.
TextTable::TextTable() {
    HDC screen = GetDC(nullptr);
    // Points are 1/72 inch, so 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels, and at
    // 120 they are 15. MulDiv rounds to the nearest: 110 gives 14, not 13. The minus sign makes
    // CreateFontW take the number as the height of the characters, without the internal leading a
    // positive one would include.
    const int height = -MulDiv(uiFontSize(), GetDeviceCaps(screen, LOGPIXELSY), 72);
    // The screen's device context is borrowed from the system and has to be given back; the height
    // is already worked out, so it is no longer needed.
    ReleaseDC(nullptr, screen);
    font_.reset(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, uiFontName().c_str()));
}

// The program's name is spelled out here again, not taken from txtAppTitle(), so a new name has to
// be entered in both.
std::wstring TextTable::txtAppTitleWithSite() const { return L"潮鹪资源管理器 - " + txtWebSite(); }

std::wstring TextTable::txtWebSite() const {
    // Looked up at each call, so a changed setting shows the next time the text is asked for. A
    // missing key and an empty one both read as "" and give the default.
    const std::wstring configured = settings().common(settingkeys::webSite);
    return configured.empty() ? defaultWebSite : configured;
}

// In points, not pixels; the constructor turns it into a height for the screen.
int TextTable::uiFontSize() const { return 9; }
// font_ keeps ownership: callers must not delete the handle, nor use it after the table is gone.
HFONT TextTable::uiFont() const { return font_.get(); }
double TextTable::appVersionNumber() const { return 1.0; }

// One text for every count.
std::wstring TextTable::txtObjectsSummary(int) const { return L"%s\t\r%s个文件\t\r%s"; }

// The adjacent literals join into one string with nothing between them, so the breaks are just the
// \r\r written out. The quotes round the name in the last line are plain ones and need the
// backslash; the curly ones above do not.
std::wstring TextTable::txtFirstRunAsk() const {
    return L"欢迎使用潮鹪资源管理器,这是您安装后的第一次运行.\r\r强烈建议您现在花两分钟浏览一下“潮鹪十大技巧”！"
           L"这些窍门将会为您节约更多的时间、同时带来更棒的文件管理体验！"
           L"\r\r"
           L"您现在要打开\"潮鹪十大技巧\"吗?";
}

std::wstring TextTable::txtNewFolder() const { return L"新建文件夹"; }
std::wstring TextTable::txtNewTextFile() const { return L"新建文本文档"; }
std::wstring TextTable::txtNew() const { return L"新建"; }
std::wstring TextTable::txtFree() const { return L"空余:"; }
std::wstring TextTable::txtNoDisk() const { return L"无光盘"; }
std::wstring TextTable::txtAppTitle() const { return L"潮鹪资源管理器"; }
std::wstring TextTable::txtConfirm() const { return L"确认"; }
std::wstring TextTable::txtInformation() const { return L"信息"; }
std::wstring TextTable::txtView() const { return L"视图"; }
std::wstring TextTable::txtNewTab() const { return L"新建标签页"; }
std::wstring TextTable::txtNewTabFromHere() const { return L"从当前位置创建新标签页"; }
std::wstring TextTable::txtHelp() const { return L"帮助"; }
std::wstring TextTable::txtCheckUpdates() const { return L"检查更新"; }
std::wstring TextTable::txtAbout() const { return L"关于"; }
std::wstring TextTable::txtUp() const { return L"向上一级"; }
std::wstring TextTable::txtDisconnectNetworkDrive() const { return L"断开网络驱动器"; }
std::wstring TextTable::txtMapNetworkDrive() const { return L"映射网络驱动器"; }
std::wstring TextTable::txtTools() const { return L"工具"; }
std::wstring TextTable::txtCommandHere() const { return L"命令行"; }
std::wstring TextTable::txtExplorer() const { return L"资源管理器"; }
std::wstring TextTable::txtNotepad() const { return L"写字板"; }
std::wstring TextTable::txtDetail() const { return L"详细"; }
std::wstring TextTable::txtIcon() const { return L"图标"; }
std::wstring TextTable::txtList() const { return L"列表"; }
std::wstring TextTable::txtSmallIcon() const { return L"小图标"; }
std::wstring TextTable::txtThumbnails() const { return L"缩略图"; }
std::wstring TextTable::txtSortBy() const { return L"排序"; }
std::wstring TextTable::txtName() const { return L"名称"; }
std::wstring TextTable::txtSize() const { return L"大小"; }
std::wstring TextTable::txtModified() const { return L"修改时间"; }
std::wstring TextTable::txtType() const { return L"类型"; }
std::wstring TextTable::txtProperty() const { return L"属性"; }
std::wstring TextTable::txtRefresh() const { return L"刷新"; }
std::wstring TextTable::txtVisitHomepage() const { return L"访问潮鹪的网站"; }
std::wstring TextTable::txtCancel() const { return L"取消"; }
std::wstring TextTable::txtOK() const { return L"确定"; }
std::wstring TextTable::uiFontName() const { return L"Tahoma"; }
std::wstring TextTable::txtFilterAll() const { return L"全部"; }
// Same words as txtModified(), but a text of its own, so the two can be reworded separately;
// txtFilterName, txtFilterSize and txtFilterType repeat their counterparts in the same way.
std::wstring TextTable::txtFilterModified() const { return L"修改时间"; }
std::wstring TextTable::txtIn1Day() const { return L"1天之内"; }
std::wstring TextTable::txtIn7Days() const { return L"7天内"; }
// Says "within a month" where the name says 30 days; txtBefore30Days() uses the month too, so the
// two should be reworded together.
std::wstring TextTable::txtIn30Days() const { return L"一个月内"; }
std::wstring TextTable::txtBefore30Days() const { return L"一个月前"; }
std::wstring TextTable::txtMore() const { return L"更多..."; }
std::wstring TextTable::txtFilterName() const { return L"名称"; }
std::wstring TextTable::txtFilterSize() const { return L"大小"; }
std::wstring TextTable::txtSizeEmpty() const { return L"空"; }
std::wstring TextTable::txtSizeEmptyRange() const { return L"0KB"; }
std::wstring TextTable::txtSizeTiny() const { return L"微"; }
// These ranges are only labels, and changing one moves no file to another group. Neighbours share
// their limit: 100KB ends this one and begins the next, so the text does not tell where a file of
// just that size belongs.
std::wstring TextTable::txtSizeTinyRange() const { return L"0~100KB"; }
std::wstring TextTable::txtSizeSmall() const { return L"小"; }
std::wstring TextTable::txtSizeSmallRange() const { return L"100KB~1MB"; }
std::wstring TextTable::txtSizeMid() const { return L"中"; }
std::wstring TextTable::txtSizeMidRange() const { return L"1MB~16MB"; }
std::wstring TextTable::txtSizeLarge() const { return L"大"; }
std::wstring TextTable::txtSizeLargeRange() const { return L"16MB~100MB"; }
std::wstring TextTable::txtSizeExtraLarge() const { return L"超大"; }
// The last range is open and written with a sign, where the four before it give two limits.
std::wstring TextTable::txtSizeExtraLargeRange() const { return L">100MB"; }
std::wstring TextTable::txtFilterType() const { return L"类型"; }
std::wstring TextTable::txtFolder() const { return L"文件夹"; }
std::wstring TextTable::txtQuickFilter() const { return L"快速过滤"; }
std::wstring TextTable::txtCopy() const { return L"复制"; }
std::wstring TextTable::txtCut() const { return L"剪切"; }
std::wstring TextTable::txtDelete() const { return L"删除"; }
std::wstring TextTable::txtPaste() const { return L"粘贴"; }
std::wstring TextTable::txtOperation() const { return L"操作"; }
std::wstring TextTable::txtHideStatusPanel() const { return L"隐藏状态栏"; }
std::wstring TextTable::txtModifiedFmt() const { return L"修改时间: %s"; }
// Takes the count as an int, unlike txtObjectsInsideFmt(), whose %s needs the number already made
// into text.
std::wstring TextTable::txtFilesSelectedFmt() const { return L"已选择%d个文件对象"; }
std::wstring TextTable::txtShowStatusPanel() const { return L"显示状态栏"; }
// Four texts, in this order: total, used and free space, then the file system. Placeholders are
// matched by position alone, so swapping two labels means swapping the arguments as well.
std::wstring TextTable::txtDiskSpaceFmt() const { return L"总容量: %s\t\r已使用空间: %s\t\r剩余空间: %s\t\r文件系统: %s"; }
std::wstring TextTable::txtClosedFolders() const { return L"上次关闭时的目录"; }
std::wstring TextTable::txtNewTabAtCurrentFolder() const { return L"新建标签页时打开当前目录"; }
std::wstring TextTable::txtLoadAtStartup() const { return L"启动时加载"; }
std::wstring TextTable::txtTopTips() const { return L"潮鹪十大使用技巧！"; }
// The space at the end belongs to the text, as in txtShortcut(); a comparison with the trimmed
// words would fail.
std::wstring TextTable::txtIntelligentNavigation() const { return L"智能目录导航 "; }
std::wstring TextTable::txtClearNavigationLog() const { return L"清除导航记录"; }
std::wstring TextTable::txtClearNavigationLogAsk() const { return L"您确定要清除当前目录的智能导航记录吗?"; }
std::wstring TextTable::txtIntelligentColor() const { return L"智能色彩"; }
std::wstring TextTable::txtNewWindow() const { return L"新建窗口"; }
std::wstring TextTable::txtShortcut() const { return L"快捷方式 "; }
std::wstring TextTable::txtShortcutDelete() const { return L"删除"; }
std::wstring TextTable::txtShortcutDeleteAll() const { return L"删除所有"; }
std::wstring TextTable::txtShortcutDeleteAllAsk() const { return L"删除所有快捷方式吗?"; }
std::wstring TextTable::txtDropHereForShortcut() const { return L"拖放文件/目录到这里创建快捷方式."; }
std::wstring TextTable::txtGetMoreIcons() const { return L"获取更多图标"; }
std::wstring TextTable::txtMouseMoveSwitchGroups() const { return L"鼠标滑动切换快捷方式群组"; }
std::wstring TextTable::txtRename() const { return L"重命名"; }
std::wstring TextTable::txtResetIcon() const { return L"重置图标"; }
std::wstring TextTable::txtSaveFolderAsShortcut() const { return L"保存当前目录到快捷方式"; }
std::wstring TextTable::txtCustomizeIcon() const { return L"更改图标"; }
std::wstring TextTable::txtSearchFilesHere() const { return L"在此搜索文件..."; }
std::wstring TextTable::txtBaiduSearch() const { return L"百度搜索"; }
std::wstring TextTable::txtGoogleSearch() const { return L"Google 搜索"; }
std::wstring TextTable::txtOpenInMainList() const { return L"在主文件列表打开"; }
std::wstring TextTable::txtOpenInSideList() const { return L"在简单文件列表打开"; }
std::wstring TextTable::txtSideList() const { return L"简单文件列表"; }
std::wstring TextTable::txtSkin() const { return L"皮肤和外观"; }
std::wstring TextTable::txtShiftDeleteNoConfirm() const { return L"Shift+Delete直接删除文件"; }
std::wstring TextTable::txtObjectsInsideFmt() const { return L"包含%s个对象"; }
std::wstring TextTable::txtTooltip() const { return L"浮动提示"; }
std::wstring TextTable::txtMainFileList() const { return L"主文件列表"; }
// Three texts: one in front, then two in the brackets joined by *. The numbers have to be turned
// into text first.
std::wstring TextTable::txtImageSizeFmt() const { return L"%s (%s*%s)"; }
std::wstring TextTable::txtQuickLaunchList() const { return L"快捷方式列表"; }
std::wstring TextTable::txtSideFileList() const { return L"简单文件列表"; }
std::wstring TextTable::txtFolderTree() const { return L"目录树"; }
std::wstring TextTable::txtDownloadNowAsk() const { return L"您现在要下载新版本吗？"; }
std::wstring TextTable::txtFoundNewVersion() const { return L"发现新版本"; }
std::wstring TextTable::txtNoNewVersion() const { return L"未发现新版本！"; }
std::wstring TextTable::txtUpdateCheckFailed() const { return L"无法连接到更新服务器，请稍后再试。"; }
std::wstring TextTable::txtPathNotFoundFmt() const { return L"找不到“%s”，请检查路径是否正确。"; }
std::wstring TextTable::txtFolderUnreadableFmt() const { return L"无法读取“%s”：没有访问权限，或它正被其他程序占用。"; }
std::wstring TextTable::txtReadingFolder() const { return L"正在读取文件夹..."; }
std::wstring TextTable::txtRenameNoName() const { return L"必须键入文件名。"; }
// The doubled backslash and the escaped quote are one character each in the text shown. This is
// only the message; the check of a name is not made here.
std::wstring TextTable::txtRenameBadCharacters() const { return L"文件名不能包含下列任何字符: \\ / : * ? \" < > |"; }
std::wstring TextTable::txtRenameNameTakenFmt() const { return L"此位置已有名为“%s”的文件或文件夹，请换一个名称。"; }
// Two texts: the first goes between the quotes, the second into the brackets after them.
// txtRenameNameTakenFmt() takes just one.
std::wstring TextTable::txtRenameFailedFmt() const { return L"无法重命名“%s”（%s）"; }
std::wstring TextTable::txtSearchTabFmt() const { return L"搜索: %s"; }
// Takes an int, while the search texts on either side of it take a string.
std::wstring TextTable::txtSearchFoundFmt() const { return L"找到%d项"; }
std::wstring TextTable::txtSearchWalkingFmt() const { return L"正在搜索 %s"; }
std::wstring TextTable::txtSearchNeedsFolder() const { return L"这里没有可以搜索的文件夹，请先打开一个磁盘或文件夹。"; }
std::wstring TextTable::txtInFolder() const { return L"所在文件夹"; }
std::wstring TextTable::txtOpenContainingFolder() const { return L"打开所在文件夹"; }
std::wstring TextTable::txtRecentlyClosedTabs() const { return L"最近关闭的标签页"; }
