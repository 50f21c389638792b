#include "pane/ItemLook.h"

#include <gtest/gtest.h>

#include "pane/FakePaneHost.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"

using namespace std::chrono_literals;

using ItemLookTest = PaneTest;

namespace {
int rowOf(const ShellList& list, const std::wstring& name) {
    for (int row = 0; row < list.count(); ++row)
        if (list.displayName(row) == name) return row;
    return -1;
}

// The tip the list view asks for when the pointer rests on the item.
std::wstring infoTipOf(ShellList& list, int row) {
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

std::vector<std::wstring> linesOf(const std::wstring& tip) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = tip.find(L"\t\r", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(tip.substr(start, end - start));
    lines.push_back(tip.substr(start));
    return lines;
}
}  // namespace

// A file's tip tells its type and size below its name; anything else shows its name alone.
TEST_F(ItemLookTest, AFilesInfoTipAddsItsTypeAndSize) {
    const std::wstring work = folder.makeFolder(L"work");
    folder.writeFile(L"work\\笔记 notes.txt", std::string(2000, 'x'));
    folder.writeFile(L"work\\gone.txt", "soon gone");
    folder.makeFolder(L"work\\photos.txt");
    FolderPane& p = make();
    ShellList& list = p.list();
    list.setPath(work);
    ASSERT_EQ(list.count(), 3);

    const auto file = linesOf(infoTipOf(list, rowOf(list, L"笔记 notes.txt")));
    ASSERT_EQ(file.size(), 3u) << testing::PrintToString(file);
    EXPECT_EQ(file[0], L"笔记 notes.txt");
    EXPECT_FALSE(file[1].empty()) << "the type's name";
    EXPECT_EQ(file[2], fileutil::localFileSizeText(2000));

    EXPECT_EQ(infoTipOf(list, rowOf(list, L"photos.txt")), L"photos.txt") << "a folder";
    const int gone = rowOf(list, L"gone.txt");
    ASSERT_TRUE(DeleteFileW((folder / L"work\\gone.txt").c_str()));
    EXPECT_EQ(infoTipOf(list, gone), L"gone.txt") << "no longer on disk, still in the list";

    // A folder without a path: the drives of My Computer.
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives), S_OK);
    list.setIdList(drives);
    CoTaskMemFree(drives);
    ASSERT_GT(list.count(), 0);
    EXPECT_EQ(infoTipOf(list, 0), list.displayName(0));
    EXPECT_TRUE(reportedErrors.empty());
}

// Every tick of the pane's tooltip timer hides the list's tip while the list tips switch is
// off or the pane's window is not the active one; with the switch on, in the active window and
// the pointer on the list, the tip stays.
TEST_F(ItemLookTest, TheTooltipTimerHidesTheListsTipWhereItIsNotWanted) {
    using Switch = OptionSwitches::Switch;
    struct Case { const char* what; bool switchOn; bool active; bool tipStays; };
    const Case cases[] = {
        {"switch on, active", true, true, true},
        {"switch off", false, true, false},
        {"another window active", true, false, false},
    };
    guitest::TestWindow other(L"other");
    SetWindowPos(other.handle(), nullptr, 0, 720, 200, 100, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FolderPane& p = make();
    ShellList& list = p.list();
    const HWND tip = ListView_GetToolTips(list.listView());
    ASSERT_TRUE(tip);
    // A tip of the list's own tooltip window, shown at once when the pointer moves over the
    // list and up until it is told to go.
    TTTOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = list.listView();
    tool.uId = reinterpret_cast<UINT_PTR>(list.listView());
    tool.lpszText = const_cast<wchar_t*>(L"a tip");
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(0, 0));
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(30000, 0));
    RECT client;
    GetClientRect(list.listView(), &client);
    const POINT middle{client.right / 2, client.bottom / 2};
    POINT screen = middle;
    ClientToScreen(list.listView(), &screen);

    for (const Case& c : cases) {
        switches().set(Switch::ListTips, true);
        SetActiveWindow(sheet.handle());
        SetCursorPos(screen.x, screen.y);
        SendMessageW(list.listView(), WM_MOUSEMOVE, 0, MAKELPARAM(middle.x, middle.y));
        ASSERT_TRUE(guitest::pumpUntil([&] { return IsWindowVisible(tip) != FALSE; }, 2s)) << c.what;
        switches().set(Switch::ListTips, c.switchOn);
        if (!c.active) SetActiveWindow(other.handle());
        // Two ticks of the timer, whenever the first comes.
        guitest::pumpFor(3500ms);
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, c.tipStays) << c.what;
        SendMessageW(tip, TTM_POP, 0, 0);
    }
    EXPECT_TRUE(reportedErrors.empty());
}
