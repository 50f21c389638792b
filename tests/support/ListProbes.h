#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls/Paint.h"
#include "platform/shell/ShellList.h"
#include "support/GuiTest.h"

// Asking a shell list what the user would see of an item, as its list view asks.

// The list's reading of its folder is done, the messages pumped meanwhile.
inline void waitListed(const ShellList& list) {
    EXPECT_TRUE(guitest::pumpUntil([&] { return !list.listing(); }, std::chrono::seconds(10))) << "still reading";
}
// The list shows the folder with its items.
inline void showFolder(ShellList& list, const std::wstring& path) {
    list.setPath(path);
    waitListed(list);
}

// The row showing that name, or -1.
inline int rowOf(const ShellList& list, const std::wstring& name) {
    for (int row = 0; row < list.count(); ++row)
        if (list.displayName(row) == name) return row;
    return -1;
}

// The tip the list view asks for when the pointer rests on the item.
inline std::wstring infoTipOf(ShellList& list, int row) {
    wchar_t buffer[INFOTIPSIZE] = L"";
    NMLVGETINFOTIPW tip{};
    tip.hdr.hwndFrom = list.listView();
    tip.hdr.code = LVN_GETINFOTIPW;
    tip.pszText = buffer;
    tip.cchTextMax = INFOTIPSIZE;
    tip.iItem = row;
    SendMessageW(list.handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    return buffer;
}

// The notice the list view sends its owner to draw one item at one stage.
inline NMLVCUSTOMDRAW itemDrawNotice(ShellList& list, DWORD stage, int row, HDC dc) {
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = list.listView();
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.dwItemSpec = DWORD_PTR(row);
    draw.nmcd.hdc = dc;
    return draw;
}

// What the list's drawing makes of the item: its background and whether a bold font was chosen.
struct Drawn {
    COLORREF background;
    bool newFont;
};
inline Drawn drawnLook(ShellList& list, int row) {
    const HDC dc = GetDC(list.listView());
    NMLVCUSTOMDRAW draw = itemDrawNotice(list, CDDS_ITEMPREPAINT, row, dc);
    draw.clrTextBk = CLR_DEFAULT;
    const LRESULT result = SendMessageW(list.handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw));
    ReleaseDC(list.listView(), dc);
    return {draw.clrTextBk, (result & CDRF_NEWFONT) != 0};
}

// How many pixels of the colour (0xRRGGBB) the list's drawing after the item puts on a white
// picture of the list.
inline int pixelsDrawnAfterItem(ShellList& list, int row, std::uint32_t colour) {
    RECT client;
    GetClientRect(list.listView(), &client);
    const HDC screen = GetDC(list.listView());
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    fillSolid(memory, client, RGB(255, 255, 255));
    NMLVCUSTOMDRAW draw = itemDrawNotice(list, CDDS_ITEMPOSTPAINT, row, memory);
    SendMessageW(list.handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw));
    const std::vector<std::uint32_t> pixels = pixelsOf(memory, client);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(list.listView(), screen);
    return int(std::count(pixels.begin(), pixels.end(), colour));
}

inline void setFileTimes(const std::wstring& path, const FILETIME& written, const FILETIME& created, const FILETIME& read) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileTime(file, &created, &read, &written);
    CloseHandle(file);
}

inline FILETIME daysAgo(int days) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= std::uint64_t(days) * 24 * 3600 * 10'000'000ULL;
    return {t.LowPart, t.HighPart};
}

// What a right click on the list's empty space shows: the menu's entries and those of its first
// two sub-menus (视图, 排序), read while it is up, after the keys and a screenshot of the screen.
struct EmptySpaceMenuSeen {
    std::vector<std::wstring> top, views, sorts;
};
inline EmptySpaceMenuSeen rightClickEmptySpace(ShellList& list, std::vector<WPARAM> keys, const wchar_t* screenshot) {
    const HWND lv = list.listView();
    RECT r;
    GetClientRect(lv, &r);
    POINT at{r.right - 30, r.bottom - 30};
    ClientToScreen(lv, &at);
    EmptySpaceMenuSeen seen;
    guitest::whenMenuUp(
        [&](HMENU menu) {
            seen.top = guitest::menuEntries(menu);
            seen.views = guitest::menuEntries(GetSubMenu(menu, 0));
            seen.sorts = guitest::menuEntries(GetSubMenu(menu, 1));
            guitest::saveScreenshot(GetDesktopWindow(), screenshot);
        },
        std::move(keys));
    SendMessageW(list.handle(), WM_CONTEXTMENU, WPARAM(lv), MAKELPARAM(at.x, at.y));
    return seen;
}
