/*
 * Gives the program one object to ask for its interface wording, so that callers hold method names
 * instead of literals. The same object answers for the font, by name, size and ready handle, and
 * that handle is its one piece of state. The methods ending in Fmt take no values, so filling in a
 * pattern is left to the caller. defaultWebSite stands outside the class, where other code can
 * fall back on it too, as TdmLang::txtWebSite does when the setting reads empty.
 */
#pragma once
#include <string>

#include "platform/win/Handles.h"

// The text table: every caption, hint, message and format the program shows, and the font
// it is shown in.
class TextTable {
public:
    // Takes no arguments, so a table can be made without handing it a window or a settings object.
    TextTable();

    // Returned by value, like the other texts: the string is the caller's own, but a c_str() taken
    // straight from the call is good only until the end of that full expression. Keep the string
    // in a variable if an API holds on to the pointer.
    std::wstring txtAppTitleWithSite() const;
    std::wstring txtWebSite() const;
    std::wstring txtNewFolder() const;
    std::wstring txtNewTextFile() const;
    std::wstring txtNew() const;
    std::wstring txtFree() const;
    std::wstring txtNoDisk() const;
    std::wstring txtAppTitle() const;
    std::wstring txtConfirm() const;
    std::wstring txtInformation() const;
    std::wstring txtView() const;
    std::wstring txtNewTab() const;
    std::wstring txtNewTabFromHere() const;
    std::wstring txtHelp() const;
    std::wstring txtCheckUpdates() const;
    std::wstring txtAbout() const;
    std::wstring txtUp() const;
    std::wstring txtDisconnectNetworkDrive() const;
    std::wstring txtMapNetworkDrive() const;
    std::wstring txtTools() const;
    std::wstring txtCommandHere() const;
    std::wstring txtExplorer() const;
    std::wstring txtNotepad() const;
    std::wstring txtDetail() const;
    std::wstring txtIcon() const;
    std::wstring txtList() const;
    std::wstring txtSmallIcon() const;
    std::wstring txtThumbnails() const;
    std::wstring txtSortBy() const;
    std::wstring txtName() const;
    std::wstring txtSize() const;
    std::wstring txtModified() const;
    std::wstring txtType() const;
    std::wstring txtProperty() const;
    std::wstring txtRefresh() const;
    std::wstring txtVisitHomepage() const;
    std::wstring txtCancel() const;
    std::wstring txtOK() const;
    // The type carries no unit. TdmLang treats its own value as points and converts it to pixels
    // before it creates a font.
    int uiFontSize() const;
    std::wstring uiFontName() const;
    // Lends the raw handle while font_ keeps it, so a caller must not pass it to DeleteObject. A
    // control given it with WM_SETFONT does not take ownership either.
    HFONT uiFont() const;
    std::wstring txtFilterAll() const;
    std::wstring txtFilterModified() const;
    std::wstring txtIn1Day() const;
    std::wstring txtIn7Days() const;
    std::wstring txtIn30Days() const;
    std::wstring txtBefore30Days() const;
    std::wstring txtMore() const;
    std::wstring txtFilterName() const;
    std::wstring txtFilterSize() const;
    std::wstring txtSizeEmpty() const;
    // The ranges come back as text for display; code that sorts files into size groups needs its
    // bounds as numbers from elsewhere, and the two must be kept in step.
    std::wstring txtSizeEmptyRange() const;
    std::wstring txtSizeTiny() const;
    std::wstring txtSizeTinyRange() const;
    std::wstring txtSizeSmall() const;
    std::wstring txtSizeSmallRange() const;
    std::wstring txtSizeMid() const;
    std::wstring txtSizeMidRange() const;
    std::wstring txtSizeLarge() const;
    std::wstring txtSizeLargeRange() const;
    std::wstring txtSizeExtraLarge() const;
    std::wstring txtSizeExtraLargeRange() const;
    std::wstring txtFilterType() const;
    std::wstring txtFolder() const;
    // The count goes in but the result may still hold placeholders: TdmLang's method of this name
    // ignores the number and returns a pattern with three %s.
    std::wstring txtObjectsSummary(int count) const;
    std::wstring txtQuickFilter() const;
    std::wstring txtCopy() const;
    std::wstring txtCut() const;
    std::wstring txtDelete() const;
    std::wstring txtPaste() const;
    std::wstring txtOperation() const;
    std::wstring txtHideStatusPanel() const;
    std::wstring txtModifiedFmt() const;
    // A pattern's placeholders are a contract with its callers. TdmLang's text for this name has
    // %d, while its txtObjectsInsideFmt takes its count through %s.
    std::wstring txtFilesSelectedFmt() const;
    std::wstring txtShowStatusPanel() const;
    std::wstring txtDiskSpaceFmt() const;
    std::wstring txtClosedFolders() const;
    std::wstring txtNewTabAtCurrentFolder() const;
    std::wstring txtLoadAtStartup() const;
    std::wstring txtTopTips() const;
    std::wstring txtIntelligentNavigation() const;
    std::wstring txtClearNavigationLog() const;
    std::wstring txtClearNavigationLogAsk() const;
    std::wstring txtIntelligentColor() const;
    std::wstring txtNewWindow() const;
    std::wstring txtShortcut() const;
    std::wstring txtShortcutDelete() const;
    std::wstring txtShortcutDeleteAll() const;
    std::wstring txtShortcutDeleteAllAsk() const;
    std::wstring txtDropHereForShortcut() const;
    std::wstring txtGetMoreIcons() const;
    std::wstring txtMouseMoveSwitchGroups() const;
    std::wstring txtRename() const;
    std::wstring txtResetIcon() const;
    std::wstring txtSaveFolderAsShortcut() const;
    std::wstring txtCustomizeIcon() const;
    std::wstring txtSearchFilesHere() const;
    std::wstring txtBaiduSearch() const;
    std::wstring txtGoogleSearch() const;
    std::wstring txtOpenInMainList() const;
    std::wstring txtOpenInSideList() const;
    std::wstring txtSideList() const;
    std::wstring txtSkin() const;
    std::wstring txtShiftDeleteNoConfirm() const;
    std::wstring txtObjectsInsideFmt() const;
    std::wstring txtTooltip() const;
    std::wstring txtMainFileList() const;
    std::wstring txtImageSizeFmt() const;
    std::wstring txtQuickLaunchList() const;
    std::wstring txtSideFileList() const;
    std::wstring txtFolderTree() const;
    std::wstring txtDownloadNowAsk() const;
    // As a double, 1.10 is the same number as 1.1 and ranks below 1.9, so versions can't be
    // numbered as dotted parts.
    double appVersionNumber() const;
    std::wstring txtFirstRunAsk() const;
    std::wstring txtFoundNewVersion() const;
    std::wstring txtNoNewVersion() const;
    std::wstring txtUpdateCheckFailed() const;
    std::wstring txtPathNotFoundFmt() const;
    std::wstring txtFolderUnreadableFmt() const;
    std::wstring txtReadingFolder() const;
    std::wstring txtRenameNoName() const;
    std::wstring txtRenameBadCharacters() const;
    std::wstring txtRenameNameTakenFmt() const;
    std::wstring txtRenameFailedFmt() const;
    std::wstring txtSearchTabFmt() const;
    std::wstring txtSearchFoundFmt() const;
    std::wstring txtSearchWalkingFmt() const;
    std::wstring txtSearchNeedsFolder() const;
    std::wstring txtInFolder() const;
    std::wstring txtOpenContainingFolder() const;
    std::wstring txtRecentlyClosedTabs() const;

private:
    // Holds the font behind uiFont(). The table has to outlive the windows that draw with it,
    // since they keep only the bare handle.
    GdiObject<HFONT> font_;
};

// The product host compiled in; the setting common/WebSite replaces it.
inline constexpr const wchar_t* defaultWebSite = L"tidewren.example";
