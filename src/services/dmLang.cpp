/*
 * Holds the Chinese wording of the interface and creates the font it is shown in. The texts are
 * fixed literals, apart from the web site, which is looked up in the settings through dmConfig,
 * and the long title, which is put together from it. DataModuleCreate turns the point size and
 * face name given here into a font that uiFont() lends out. The texts can be used before that
 * call, the font cannot. Strings with %s or %d are returned as they are, for the caller to fill
 * in.
 */
#include "services/dmLang.h"

#include "services/dmConfig.h"

TdmLang* dmLang = nullptr;

// Creates the font once, at the screen's resolution at this moment. A later change of resolution
// doesn't reach it unless this runs again, and a second run replaces the handle that windows may
// still be using.
void TdmLang::DataModuleCreate() {
    // A null window gives the device context of the whole screen, so no window has to exist yet.
    HDC screen = GetDC(nullptr);
    // A point is 1/72 inch: size 9 at 96 dpi gives 9 * 96 / 72 = 12, and at 144 dpi 18. The minus
    // sign makes CreateFontW match the height of the characters; a positive value would mean the
    // cell height, which includes internal leading, and give smaller letters.
    const int height = -MulDiv(uiFontSize(), GetDeviceCaps(screen, LOGPIXELSY), 72);
    // Only the number was needed, so the screen context goes back before the font is made; each
    // GetDC needs its ReleaseDC.
    ReleaseDC(nullptr, screen);
    // The temporary string from uiFontName() lives until the whole expression ends, so its c_str()
    // is valid during the call. If CreateFontW fails it returns null, and uiFont() then has no
    // font to give.
    font_.reset(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, uiFontName().c_str()));
}

// Put together on every call, so a changed site shows in the next title fetched. With no setting
// the title ends in "- tidewren.example".
std::wstring TdmLang::txtAppTitleWithSite() const { return L"潮鹪资源管理器 - " + txtWebSite(); }

std::wstring TdmLang::txtWebSite() const {
    // Works without a configuration store as well: a null dmConfig, a missing key and an empty
    // value can all end in the empty string that selects the default below. The setting is read
    // again on each call.
    const std::wstring configured = dmConfig ? dmConfig->readCommon(L"WebSite") : std::wstring();
    return configured.empty() ? defaultWebSite : configured;
}

// In points, not pixels; DataModuleCreate does the conversion.
int TdmLang::uiFontSize() const { return 9; }
// Stays owned by font_, so callers must not delete it.
HFONT TdmLang::uiFont() const { return font_.get(); }
double TdmLang::appVersionNumber() const { return 1.0; }

// One text for every count.
std::wstring TdmLang::txtObjectsSummary(int) const { return L"%s\t\r%s个文件\t\r%s"; }

std::wstring TdmLang::txtFirstRunAsk() const {
    // The adjacent literals join into one string. Paragraphs are parted by \r alone, without \n,
    // which matters to code that looks for \r\n.
    return L"欢迎使用潮鹪资源管理器,这是您安装后的第一次运行.\r\r强烈建议您现在花两分钟浏览一下“潮鹪十大技巧”！"
           L"这些窍门将会为您节约更多的时间、同时带来更棒的文件管理体验！"
           L"\r\r"
           L"您现在要打开\"潮鹪十大技巧\"吗?";
}

std::wstring TdmLang::txtNewFolder() const { return L"新建文件夹"; }
std::wstring TdmLang::txtNewTextFile() const { return L"新建文本文档"; }
std::wstring TdmLang::txtFree() const { return L"空余:"; }
std::wstring TdmLang::txtNoDisk() const { return L"无光盘"; }
std::wstring TdmLang::txtAppTitle() const { return L"潮鹪资源管理器"; }
std::wstring TdmLang::txtConfirm() const { return L"确认"; }
std::wstring TdmLang::txtInformation() const { return L"信息"; }
std::wstring TdmLang::txtView() const { return L"视图"; }
std::wstring TdmLang::txtNewTab() const { return L"新建标签页"; }
std::wstring TdmLang::txtNewTabFromHere() const { return L"从当前位置创建新标签页"; }
std::wstring TdmLang::txtHelp() const { return L"帮助"; }
std::wstring TdmLang::txtCheckUpdates() const { return L"检查更新"; }
std::wstring TdmLang::txtAbout() const { return L"关于"; }
std::wstring TdmLang::txtUp() const { return L"向上一级"; }
std::wstring TdmLang::txtDisconnectNetworkDrive() const { return L"断开网络驱动器"; }
std::wstring TdmLang::txtMapNetworkDrive() const { return L"映射网络驱动器"; }
std::wstring TdmLang::txtCommandHere() const { return L"命令行"; }
std::wstring TdmLang::txtExplorer() const { return L"资源管理器"; }
std::wstring TdmLang::txtNotepad() const { return L"写字板"; }
std::wstring TdmLang::txtDetail() const { return L"详细"; }
std::wstring TdmLang::txtIcon() const { return L"图标"; }
std::wstring TdmLang::txtList() const { return L"列表"; }
std::wstring TdmLang::txtSmallIcon() const { return L"小图标"; }
std::wstring TdmLang::txtThumbnails() const { return L"缩略图"; }
std::wstring TdmLang::txtSortBy() const { return L"排序"; }
std::wstring TdmLang::txtName() const { return L"名称"; }
std::wstring TdmLang::txtSize() const { return L"大小"; }
std::wstring TdmLang::txtModified() const { return L"修改时间"; }
std::wstring TdmLang::txtType() const { return L"类型"; }
std::wstring TdmLang::txtProperty() const { return L"属性"; }
std::wstring TdmLang::txtRefresh() const { return L"刷新"; }
std::wstring TdmLang::txtVisitHomepage() const { return L"访问潮鹪的网站"; }
std::wstring TdmLang::txtCancel() const { return L"取消"; }
std::wstring TdmLang::txtOK() const { return L"确定"; }
// A face name for CreateFontW. If it isn't installed, GDI chooses the nearest match instead of
// failing.
std::wstring TdmLang::uiFontName() const { return L"Tahoma"; }
std::wstring TdmLang::txtFilterAll() const { return L"全部"; }
std::wstring TdmLang::txtFilterModified() const { return L"修改时间"; }
std::wstring TdmLang::txtIn1Day() const { return L"1天之内"; }
std::wstring TdmLang::txtIn7Days() const { return L"7天内"; }
std::wstring TdmLang::txtIn30Days() const { return L"一个月内"; }
std::wstring TdmLang::txtBefore30Days() const { return L"一个月前"; }
std::wstring TdmLang::txtMore() const { return L"更多..."; }
std::wstring TdmLang::txtFilterName() const { return L"名称"; }
std::wstring TdmLang::txtFilterSize() const { return L"大小"; }
std::wstring TdmLang::txtSizeEmpty() const { return L"空"; }
std::wstring TdmLang::txtSizeEmptyRange() const { return L"0KB"; }
std::wstring TdmLang::txtSizeTiny() const { return L"微"; }
// Neighbouring ranges share their bound: 100KB ends this label and begins the next. The labels
// therefore don't tell which group a file of exactly that size belongs to.
std::wstring TdmLang::txtSizeTinyRange() const { return L"0~100KB"; }
std::wstring TdmLang::txtSizeSmall() const { return L"小"; }
std::wstring TdmLang::txtSizeSmallRange() const { return L"100KB~1MB"; }
std::wstring TdmLang::txtSizeMid() const { return L"中"; }
std::wstring TdmLang::txtSizeMidRange() const { return L"1MB~16MB"; }
std::wstring TdmLang::txtSizeLarge() const { return L"大"; }
std::wstring TdmLang::txtSizeLargeRange() const { return L"16MB~100MB"; }
std::wstring TdmLang::txtSizeExtraLarge() const { return L"超大"; }
std::wstring TdmLang::txtSizeExtraLargeRange() const { return L">100MB"; }
std::wstring TdmLang::txtFilterType() const { return L"类型"; }
std::wstring TdmLang::txtFolder() const { return L"文件夹"; }
std::wstring TdmLang::txtQuickFilter() const { return L"快速过滤"; }
std::wstring TdmLang::txtCopy() const { return L"复制"; }
std::wstring TdmLang::txtCut() const { return L"剪切"; }
std::wstring TdmLang::txtDelete() const { return L"删除"; }
std::wstring TdmLang::txtPaste() const { return L"粘贴"; }
std::wstring TdmLang::txtOperation() const { return L"操作"; }
std::wstring TdmLang::txtHideStatusPanel() const { return L"隐藏状态栏"; }
std::wstring TdmLang::txtModifiedFmt() const { return L"修改时间: %s"; }
// Needs an integer for %d, unlike the %s patterns around it, so the argument's type must change
// together with the text.
std::wstring TdmLang::txtFilesSelectedFmt() const { return L"已选择%d个文件对象"; }
std::wstring TdmLang::txtShowStatusPanel() const { return L"显示状态栏"; }
// Takes four strings in this order: total, used, free, file system. Swapping two labels without
// swapping the arguments would show wrong figures without any error.
std::wstring TdmLang::txtDiskSpaceFmt() const { return L"总容量: %s\t\r已使用空间: %s\t\r剩余空间: %s\t\r文件系统: %s"; }
std::wstring TdmLang::txtClosedFolders() const { return L"上次关闭时的目录"; }
std::wstring TdmLang::txtNewTabAtCurrentFolder() const { return L"新建标签页时打开当前目录"; }
std::wstring TdmLang::txtLoadAtStartup() const { return L"启动时加载"; }
std::wstring TdmLang::txtTopTips() const { return L"潮鹪十大使用技巧！"; }
// The space at the end is part of the text, so a comparison with the trimmed caption fails.
std::wstring TdmLang::txtIntelligentNavigation() const { return L"智能目录导航 "; }
std::wstring TdmLang::txtClearNavigationLog() const { return L"清除导航记录"; }
std::wstring TdmLang::txtClearNavigationLogAsk() const { return L"您确定要清除当前目录的智能导航记录吗?"; }
std::wstring TdmLang::txtIntelligentColor() const { return L"智能色彩"; }
std::wstring TdmLang::txtNewWindow() const { return L"新建窗口"; }
std::wstring TdmLang::txtShortcut() const { return L"快捷方式 "; }
// Same wording as txtDelete but a text of its own, so changing one leaves the other as it is.
std::wstring TdmLang::txtShortcutDelete() const { return L"删除"; }
std::wstring TdmLang::txtShortcutDeleteAll() const { return L"删除所有"; }
std::wstring TdmLang::txtShortcutDeleteAllAsk() const { return L"删除所有快捷方式吗?"; }
std::wstring TdmLang::txtDropHereForShortcut() const { return L"拖放文件/目录到这里创建快捷方式."; }
std::wstring TdmLang::txtGetMoreIcons() const { return L"获取更多图标"; }
std::wstring TdmLang::txtMouseMoveSwitchGroups() const { return L"鼠标滑动切换快捷方式群组"; }
std::wstring TdmLang::txtRename() const { return L"重命名"; }
std::wstring TdmLang::txtResetIcon() const { return L"重置图标"; }
std::wstring TdmLang::txtSaveFolderAsShortcut() const { return L"保存当前目录到快捷方式"; }
std::wstring TdmLang::txtCustomizeIcon() const { return L"更改图标"; }
std::wstring TdmLang::txtSearchFilesHere() const { return L"在此搜索文件..."; }
std::wstring TdmLang::txtOpenInMainList() const { return L"在主文件列表打开"; }
std::wstring TdmLang::txtOpenInSideList() const { return L"在简单文件列表打开"; }
std::wstring TdmLang::txtSideList() const { return L"简单文件列表"; }
std::wstring TdmLang::txtSkin() const { return L"皮肤和外观"; }
std::wstring TdmLang::txtShiftDeleteNoConfirm() const { return L"Shift+Delete直接删除文件"; }
// The count goes in as text, so the caller converts the number first.
std::wstring TdmLang::txtObjectsInsideFmt() const { return L"包含%s个对象"; }
std::wstring TdmLang::txtTooltip() const { return L"浮动提示"; }
std::wstring TdmLang::txtMainFileList() const { return L"主文件列表"; }
// Three strings: "photo", "640" and "480" give "photo (640*480)".
std::wstring TdmLang::txtImageSizeFmt() const { return L"%s (%s*%s)"; }
std::wstring TdmLang::txtQuickLaunchList() const { return L"快捷方式列表"; }
std::wstring TdmLang::txtSideFileList() const { return L"简单文件列表"; }
std::wstring TdmLang::txtFolderTree() const { return L"目录树"; }
std::wstring TdmLang::txtDownloadNowAsk() const { return L"您现在要下载新版本吗？"; }
std::wstring TdmLang::txtFoundNewVersion() const { return L"发现新版本"; }
std::wstring TdmLang::txtNoNewVersion() const { return L"未发现新版本！"; }
