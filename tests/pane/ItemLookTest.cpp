#include "pane/ItemLook.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/AsciiCase.h"
#include "core/StringUtil.h"
#include "pane/FakePaneHost.h"
#include "platform/win/TextFile.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "support/ListProbes.h"

using namespace std::chrono_literals;

using ItemLookTest = PaneTest;

namespace {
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
    showFolder(list, work);
    ASSERT_EQ(list.count(), 3);

    const auto file = linesOf(infoTipOf(list, rowOf(list, L"笔记 notes.txt")));
    ASSERT_EQ(file.size(), 3u) << testing::PrintToString(file);
    EXPECT_EQ(file[0], L"笔记 notes.txt");
    EXPECT_FALSE(file[1].empty()) << "the type's name";
    EXPECT_EQ(file[2], fileutil::localFileSizeText(2000));

    EXPECT_EQ(infoTipOf(list, rowOf(list, L"photos.txt")), L"photos.txt") << "a folder";
    // What the listing says, without asking the disk: a file gone shows as listed until the list follows.
    list.setWatching(false);
    ASSERT_TRUE(DeleteFileW((folder / L"work\\gone.txt").c_str()));
    EXPECT_EQ(linesOf(infoTipOf(list, rowOf(list, L"gone.txt"))).back(), fileutil::localFileSizeText(9));
    list.setWatching(true);
    EXPECT_LT(rowOf(list, L"gone.txt"), 0);

    // A folder without a path: the drives of My Computer.
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives), S_OK);
    list.setIdList(drives);
    waitListed(list);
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
        if (c.tipStays)
            guitest::pumpFor(1700ms);  // longer than a tick of the timer, which must leave it
        else
            EXPECT_TRUE(guitest::pumpUntil([&] { return !IsWindowVisible(tip); }, 3s)) << c.what;
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, c.tipStays) << c.what;
        SendMessageW(tip, TTM_POP, 0, 0);
    }
    EXPECT_TRUE(reportedErrors.empty());
}


// With the colouring on, visited items are bold on a background warming with their count, and
// items modified or read today (or created: Wine cannot set that date) are green whatever their count; off, nothing is marked.
TEST_F(ItemLookTest, VisitedItemsAndThoseTouchedTodayAreMarked) {
    using Switch = OptionSwitches::Switch;
    const std::wstring work = folder.makeFolder(L"work");
    folder.makeFolder(L"cache\\intelinav\\m");
    folder.makeFolder(L"cache\\intelinav\\t");
    struct Case { const wchar_t* name; int visits; int writtenDaysAgo, createdDaysAgo, readDaysAgo; COLORREF background; };
    const Case cases[] = {
        {L"never", 0, 3, 3, 3, CLR_DEFAULT},
        {L"once", 1, 3, 3, 3, RGB(207, 237, 254)},
        {L"five", 5, 3, 3, 3, RGB(153, 223, 185)},
        {L"nine", 9, 3, 3, 3, RGB(177, 170, 247)},
        {L"twelve", 12, 3, 3, 3, RGB(255, 207, 45)},
        {L"sixteen", 16, 3, 3, 3, RGB(255, 129, 68)},
        {L"sixteen written today", 16, 0, 3, 3, RGB(113, 255, 113)},
        {L"read today", 0, 3, 3, 0, RGB(113, 255, 113)},
        {L"yesterday", 0, 1, 1, 1, CLR_DEFAULT},
    };
    std::wstring log;
    for (const Case& c : cases) {
        // Files: the tree reads folders, which would make them read today.
        const std::wstring path = folder.writeFile(L"work\\" + std::wstring(c.name), "x");
        if (c.visits) log += padLeftFromTemplate(std::to_wstring(c.visits), L"0000") + L"|" + lowerAscii(path) + L"\r\n";
    }
    writeTextFile(folder / (L"cache\\intelinav\\m\\" + pathToCacheName(withTrailingBackslash(work)) + L".dat"), log);
    // The times as the listing finds them: drawing asks the disk nothing.
    for (const Case& c : cases)
        setFileTimes(work + L"\\" + c.name, daysAgo(c.writtenDaysAgo), daysAgo(c.createdDaysAgo), daysAgo(c.readDaysAgo));
    FolderPane& p = make();
    ShellList& list = p.list();
    showFolder(list, work);
    ASSERT_EQ(p.visitCountOf(work + L"\\once"), 1);

    switches().set(Switch::VisitColouring, true);
    for (const Case& c : cases) {
        const Drawn drawn = drawnLook(list, rowOf(list, c.name));
        EXPECT_EQ(drawn.background, c.background) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(drawn.newFont, c.visits > 0) << testing::PrintToString(std::wstring(c.name));
    }
    InvalidateRect(list.listView(), nullptr, TRUE);
    guitest::pumpQueue();
    guitest::saveScreenshot(sheet.handle(), L"coloured-list");

    switches().set(Switch::VisitColouring, false);
    for (const Case& c : cases) {
        const Drawn drawn = drawnLook(list, rowOf(list, c.name));
        EXPECT_EQ(drawn.background, CLR_DEFAULT) << testing::PrintToString(std::wstring(c.name));
        EXPECT_FALSE(drawn.newFont);
    }
    EXPECT_TRUE(reportedErrors.empty());
}

namespace {
std::uint32_t rgbOf(std::uint32_t bgr) { return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | bgr >> 16; }

// The names of the list's items drawn with the changed mark, in name order.
std::vector<std::wstring> markedAsChanged(ShellList& list) {
    std::vector<std::wstring> names;
    for (int row = 0; row < list.count(); ++row)
        if (pixelsDrawnAfterItem(list, row, rgbOf(changedMarkColour)) > 0) names.push_back(list.displayName(row));
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

// Entering a folder visited before, each item written or created since that visit has a dot on
// its icon; the first visit marks nothing, nor does a visit after a damaged time, nor the
// colouring switched off.
TEST_F(ItemLookTest, ItemsChangedSinceTheLastVisitAreMarked) {
    using Names = std::vector<std::wstring>;
    folder.makeFolder(L"cache\\intelinav\\m");
    folder.makeFolder(L"cache\\intelinav\\t");
    const std::wstring work = folder.makeFolder(L"work");
    const std::wstring other = folder.makeFolder(L"other");
    folder.makeFolder(L"work\\sub");
    for (const wchar_t* name : {L"kept.txt", L"touched.txt"}) folder.writeFile(L"work\\" + std::wstring(name), "x");
    for (const wchar_t* name : {L"kept.txt", L"touched.txt", L"sub"})
        setFileTimes(work + L"\\" + name, daysAgo(1), daysAgo(1), daysAgo(1));
    const std::wstring lastVisitFile =
        folder / (L"cache\\intelinav\\lastvisit\\" + pathToCacheName(withTrailingBackslash(work)) + L".dat");
    // The time the entering wrote, on the background work.
    std::string lastVisit;
    const auto visitKept = [&] {
        return guitest::pumpUntil([&] {
            const auto now = readFileBytes(lastVisitFile);
            return now && *now != std::exchange(lastVisit, *now);
        }, 5s);
    };
    switches().set(OptionSwitches::Switch::VisitColouring, true);
    FolderPane& p = make();
    ShellList& list = p.list();

    showFolder(list, work);
    EXPECT_EQ(markedAsChanged(list), Names{}) << "the first visit";
    ASSERT_TRUE(visitKept());
    showFolder(list, other);
    folder.writeFile(L"work\\touched.txt", "written while away");
    folder.writeFile(L"work\\added.txt", "added while away");
    showFolder(list, work);
    EXPECT_EQ(markedAsChanged(list), (Names{L"added.txt", L"touched.txt"}));
    ASSERT_TRUE(visitKept());
    InvalidateRect(list.listView(), nullptr, TRUE);
    guitest::pumpQueue();
    guitest::saveScreenshot(sheet.handle(), L"changed-marks");
    host.colours = {RGB(0x3A, 0x3D, 0x42), RGB(0x2B, 0x2E, 0x32), RGB(0x4A, 0x4E, 0x54),
                    RGB(0xE8, 0xEA, 0xED), RGB(0x5E, 0x9E, 0xE8), RGB(0x5B, 0x60, 0x68)};  // the dark skin
    p.applySkinColours(host.colours);
    list.selectName(L"touched.txt");
    InvalidateRect(list.listView(), nullptr, TRUE);
    guitest::pumpQueue();
    guitest::saveScreenshot(sheet.handle(), L"changed-marks-dark-skin");

    switches().set(OptionSwitches::Switch::VisitColouring, false);
    EXPECT_EQ(markedAsChanged(list), Names{}) << "colouring off";
    switches().set(OptionSwitches::Switch::VisitColouring, true);

    showFolder(list, other);
    showFolder(list, work);
    EXPECT_EQ(markedAsChanged(list), Names{}) << "nothing changed since the visit before";
    ASSERT_TRUE(visitKept());

    showFolder(list, other);
    folder.writeFile(L"work\\touched.txt", "written again");
    lastVisit = "damaged";
    folder.writeFile(lastVisitFile.substr(folder.path().size()), lastVisit);
    showFolder(list, work);
    EXPECT_EQ(markedAsChanged(list), Names{}) << "a damaged time is no visit";
    EXPECT_TRUE(visitKept()) << "and is replaced";
    EXPECT_TRUE(parseLastVisit(lastVisit));
    EXPECT_TRUE(reportedErrors.empty());
}
