#pragma once

// The keys of the settings in section common of config\system.ini. The stored names are the
// file's format and stay as they are, misspellings included; the constants say what they hold.
namespace settingkeys {
inline constexpr const wchar_t* treeTips = L"Tootip_Tree";
inline constexpr const wchar_t* listTips = L"Tootip_List";
inline constexpr const wchar_t* quickLaunchTips = L"Tootip_QLaunch";
inline constexpr const wchar_t* sideListTips = L"Tootip_SideList";
inline constexpr const wchar_t* reopenTabs = L"Startup_LoadHistory";
inline constexpr const wchar_t* newTabAtCurrentFolder = L"New_tab_at_current_folder";
inline constexpr const wchar_t* deleteWithoutAsking = L"List_DelFileNoConfirm";
inline constexpr const wchar_t* hoverSwitchesGroup = L"QuickLaunch_MouseEnterChange";
inline constexpr const wchar_t* easyFilterBarShown = L"File_List_Quick_Filter";
inline constexpr const wchar_t* statusPanelShown = L"List_StatusBar_Visible";
inline constexpr const wchar_t* paneSplitterPosition = L"Startup_SPMain_Position";
inline constexpr const wchar_t* tabAreaPercent = L"Startup_MainALL_Position";
inline constexpr const wchar_t* sideListHeight = L"Startup_MainRight_Position";
inline constexpr const wchar_t* skinLoadFailure = L"log_002";
inline constexpr const wchar_t* webSite = L"WebSite";
// The hosts of the search box's web searches; empty for the compiled-in ones.
inline constexpr const wchar_t* baiduHost = L"BaiduHost";
inline constexpr const wchar_t* googleHost = L"GoogleHost";
inline constexpr const wchar_t* firstRun = L"Application_FirstRun";
}  // namespace settingkeys
