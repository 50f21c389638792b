#include "pane/EasyFilter.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "pane/FakePaneHost.h"
#include "platform/shell/FolderListing.h"
#include "platform/win/Handles.h"
#include "services/TextTable.h"

using namespace std::chrono_literals;
using Row = EasyFilter::Row;

namespace {
constexpr std::uint64_t hourTicks = 36'000'000'000ULL;
constexpr COLORREF rest = RGB(255, 255, 255), chosen = RGB(192, 220, 192), hovered = RGB(187, 255, 187);

class EasyFilterTest : public PaneTest {
protected:
    // A file of that size without writing it (the file system leaves the gap empty).
    std::wstring sizedFile(const std::wstring& relative, std::int64_t size) {
        const std::wstring path = folder.writeFile(relative, "");
        FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER end;
        end.QuadPart = size;
        EXPECT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.get()));
        return path;
    }
    void modifiedHoursAgo(const std::wstring& path, std::uint64_t hours) {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        const std::uint64_t then = fileTimeTicks(now) - hours * hourTicks;
        const FILETIME time{DWORD(then), DWORD(then >> 32)};
        FileHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        EXPECT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &time));
    }
    FolderPane& open(const std::wstring& dir) {
        FolderPane& p = make();
        p.open(FolderTarget::atPath(dir));
        waitListed(p.list());
        EXPECT_TRUE(shows(dir));
        return p;
    }
    const EasyFilter& bar() { return pane->easyFilter(); }
    std::vector<std::wstring> captions(Row row) {
        std::vector<std::wstring> all;
        for (int i = 0; i < bar().labelCount(row); ++i) all.push_back(bar().label(row, i).caption());
        return all;
    }
    int indexOf(Row row, const std::wstring& caption) {
        const auto all = captions(row);
        const auto it = std::find(all.begin(), all.end(), caption);
        EXPECT_NE(it, all.end()) << testing::PrintToString(caption);
        return int(it - all.begin());
    }
    // As the user clicks it.
    void click(Row row, const std::wstring& caption) { click(bar().label(row, indexOf(row, caption)).handle()); }
    void clickAll(Row row) { click(bar().label(row, EasyFilter::all).handle()); }
    static void click(HWND label) {
        SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }
    // As typed over the box's whole text, and taken in.
    void type(const std::wstring& text) {
        const HWND box = pane->quickFilter().box();
        SendMessageW(box, EM_SETSEL, 0, -1);
        SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        EXPECT_TRUE(guitest::pumpUntil([&] { return !pane->quickFilter().pending(); }, 5s));
    }
    std::vector<std::wstring> shown() {
        std::vector<std::wstring> names;
        for (int row = 0; row < pane->list().count(); ++row) names.push_back(pane->list().displayName(row));
        std::sort(names.begin(), names.end());
        return names;
    }
    // Initials and types enough to wrap the name and type rows on narrow bars.
    std::wstring manyGroups() {
        const std::wstring dir = folder.makeFolder(L"many");
        const wchar_t* types[] = {L"txt", L"jpg", L"png", L"doc", L"xlsx", L"mp3", L"zip", L"exe", L"pdf", L"ini"};
        for (std::size_t i = 0; i < manyInitials.size(); ++i)
            sizedFile(L"many\\" + std::wstring(1, manyInitials[i]) + L"file." + types[i % 10], std::int64_t(i) * 40000);
        folder.makeFolder(L"many\\Folder");
        return dir;
    }
    static inline const std::wstring manyInitials = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789中文資料夾照片音乐视频";
    // The window as wide as given; the pane follows it as the tab manager has it follow.
    void resizeWindow(int width, int height = 700) {
        MoveWindow(sheet.handle(), 0, 0, width, height, TRUE);
        pane->fitToParent();
    }
    // The bar, the list area it stands in and the list's pages under it.
    HWND barWindow() { return GetParent(GetParent(bar().rowWindow(0))); }
    HWND listColumn() { return GetParent(barWindow()); }
    HWND listPages() {
        HWND window = pane->controls().columnHeader().handle();
        while (GetParent(window) != listColumn()) window = GetParent(window);
        return window;
    }
    // Counts the fills from now on.
    int& countFills() {
        auto inner = pane->list().onFillComplete;
        pane->list().onFillComplete = [this, inner] {
            ++fills;
            inner();
        };
        return fills;
    }
    int fills = 0;
};

using Names = std::vector<std::wstring>;
}  // namespace

// Five files of one type in two letter cases make one type label with the first three named;
// a name without extension and a name starting with a double-byte character find their rows.
TEST_F(EasyFilterTest, TheBarSumsUpTheFolderByInitialAndType) {
    const std::wstring dir = folder.makeFolder(L"mixed");
    for (const wchar_t* name : {L"a.txt", L"b.TXT", L"c.txt", L"d.txt", L"e.txt", L"中文.doc", L"abc"})
        folder.writeFile(L"mixed\\" + std::wstring(name), "x");
    folder.makeFolder(L"mixed\\sub");
    open(dir);

    EXPECT_EQ(captions(Row::Names), (Names{L"A ", L"B ", L"C ", L"D ", L"E ", L"S ", L"中 "}));
    EXPECT_EQ(captions(Row::Types), (Names{L"doc (1)", L"txt (5)", L"文件夹 (1)"})) << "abc has no type";
    const std::wstring typeName = pane->list().typeNameOf(L"a.txt", false);
    EXPECT_EQ(bar().label(Row::Types, 1).hint(),
              typeName + L"\t\r5个文件\t\r1. a.txt\t\r2. b.TXT\t\r3. c.txt\t\r更多...");
    EXPECT_EQ(captions(Row::Size), (Names{L"空", L"微", L"小", L"中", L"大", L"超大"}));
    EXPECT_EQ(bar().label(Row::Size, 5).hint(), L">100MB");
    EXPECT_EQ(captions(Row::Age), (Names{L"1天之内", L"7天内", L"一个月内", L"一个月前"}));
    for (Row row : {Row::Names, Row::Types, Row::Size, Row::Age}) {
        EXPECT_EQ(bar().selectedIndex(row), EasyFilter::all);
        EXPECT_EQ(bar().label(row, EasyFilter::all).colour(), chosen);
        EXPECT_EQ(bar().label(row, 0).colour(), rest);
    }

    click(Row::Names, L"中 ");
    EXPECT_EQ(shown(), (Names{L"中文.doc"}));
    click(Row::Names, L"A ");
    EXPECT_EQ(shown(), (Names{L"a.txt", L"abc"}));
    click(Row::Types, L"doc (1)");
    EXPECT_EQ(shown(), (Names{L"abc"})) << "a name without extension passes every type";
    click(Row::Types, L"txt (5)");
    EXPECT_EQ(shown(), (Names{L"a.txt", L"abc"}));
    EXPECT_EQ(captions(Row::Types).size(), 3u) << "while filtering the bar stays as it was";

    // "全部" removes its own row's condition only.
    clickAll(Row::Names);
    EXPECT_EQ(shown(), (Names{L"a.txt", L"abc", L"b.TXT", L"c.txt", L"d.txt", L"e.txt"}));
    EXPECT_EQ(bar().label(Row::Names, EasyFilter::all).colour(), chosen);
    EXPECT_EQ(bar().label(Row::Names, indexOf(Row::Names, L"A ")).colour(), rest);
    EXPECT_EQ(bar().label(Row::Types, indexOf(Row::Types, L"txt (5)")).colour(), chosen);
}

TEST_F(EasyFilterTest, SizeClassesTakeTheirUpperBoundAndLeaveFoldersShown) {
    const std::wstring dir = folder.makeFolder(L"sizes");
    struct File { const wchar_t* name; std::int64_t size; };
    const File files[] = {{L"0.bin", 0},
                          {L"100k.bin", 102400},          {L"100k+1.bin", 102401},
                          {L"1m.bin", 1048576},           {L"1m+1.bin", 1048577},
                          {L"16m.bin", 16777216},         {L"16m+1.bin", 16777217},
                          {L"100m.bin", 104857600},       {L"100m+1.bin", 104857601}};
    for (const File& f : files) sizedFile(L"sizes\\" + std::wstring(f.name), f.size);
    folder.makeFolder(L"sizes\\folder");
    open(dir);

    const std::pair<const wchar_t*, Names> classes[] = {
        {L"空", {L"0.bin", L"folder"}},
        {L"微", {L"100k.bin", L"folder"}},
        {L"小", {L"100k+1.bin", L"1m.bin", L"folder"}},
        {L"中", {L"16m.bin", L"1m+1.bin", L"folder"}},
        {L"大", {L"100m.bin", L"16m+1.bin", L"folder"}},
        {L"超大", {L"100m+1.bin", L"folder"}},
    };
    for (const auto& [caption, names] : classes) {
        click(Row::Size, caption);
        EXPECT_EQ(shown(), names) << testing::PrintToString(std::wstring(caption));
    }
}

TEST_F(EasyFilterTest, AgeClassesCountWholeDays) {
    const std::wstring dir = folder.makeFolder(L"ages");
    modifiedHoursAgo(folder.writeFile(L"ages\\47h.txt", "x"), 47);
    modifiedHoursAgo(folder.writeFile(L"ages\\49h.txt", "x"), 49);
    modifiedHoursAgo(folder.writeFile(L"ages\\30d.txt", "x"), 30 * 24);
    modifiedHoursAgo(folder.writeFile(L"ages\\31d.txt", "x"), 31 * 24);
    open(dir);

    const std::pair<const wchar_t*, Names> classes[] = {
        {L"1天之内", {L"47h.txt"}},
        {L"7天内", {L"47h.txt", L"49h.txt"}},
        {L"一个月内", {L"30d.txt", L"47h.txt", L"49h.txt"}},
        {L"一个月前", {L"31d.txt"}},
    };
    for (const auto& [caption, names] : classes) {
        click(Row::Age, caption);
        EXPECT_EQ(shown(), names) << testing::PrintToString(std::wstring(caption));
    }
}

// Only a click on another label lists the folder again; the pointer colours a label it is
// over unless the label is chosen.
TEST_F(EasyFilterTest, ClicksAndHoverColours) {
    const std::wstring dir = folder.makeFolder(L"clicks");
    for (const wchar_t* name : {L"apple.txt", L"berry.txt"}) folder.writeFile(L"clicks\\" + std::wstring(name), "x");
    open(dir);
    int& count = countFills();

    clickAll(Row::Names);
    EXPECT_EQ(count, 0) << "the chosen All";
    EXPECT_FALSE(bar().filtering());
    click(Row::Names, L"B ");
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(bar().filtering());
    click(Row::Names, L"B ");
    EXPECT_EQ(count, 1) << "the chosen label again";

    const LinkLabel& apple = bar().label(Row::Names, indexOf(Row::Names, L"A "));
    const LinkLabel& berry = bar().label(Row::Names, indexOf(Row::Names, L"B "));
    SendMessageW(apple.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(apple.colour(), hovered);
    SendMessageW(apple.handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(apple.colour(), rest);
    SendMessageW(berry.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    SendMessageW(berry.handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(berry.colour(), chosen);
}

// The quick filter narrows what the easy filter lets through, at every change of its text.
TEST_F(EasyFilterTest, QuickFilterCombinesWithTheChosenLabels) {
    const std::wstring dir = folder.makeFolder(L"quick");
    for (const wchar_t* name : {L"aq.txt", L"aQ.log", L"ab.txt", L"bq.txt", L"qa.txt", L"aq-dir"})
        folder.writeFile(L"quick\\" + std::wstring(name), "x");
    open(dir);

    type(L"q");
    EXPECT_EQ(shown(), (Names{L"aQ.log", L"aq-dir", L"aq.txt", L"bq.txt", L"qa.txt"}));
    EXPECT_FALSE(bar().filtering()) << "the quick filter alone";
    EXPECT_EQ(captions(Row::Names).size(), 3u) << "the bar stays";

    click(Row::Names, L"A ");
    EXPECT_EQ(shown(), (Names{L"aQ.log", L"aq-dir", L"aq.txt"})) << "A and q";
    click(Row::Types, L"txt (4)");
    EXPECT_EQ(shown(), (Names{L"aq-dir", L"aq.txt"}));
    type(L"Q.");
    EXPECT_EQ(shown(), (Names{L"aq.txt"})) << "typing keeps the type";
    type(L"");
    EXPECT_EQ(shown(), (Names{L"ab.txt", L"aq-dir", L"aq.txt"}));
}

// Chinese names are found by their pinyin, typed key by key: by the first letters of their
// readings or whole readings, any reading of a polyphonic character, mixed with the name's digits.
// The easy filter's Latin letter lets them through by their first character's pinyin, its
// labels as they were.
TEST_F(EasyFilterTest, ChineseNamesAreFoundByTheirPinyin) {
    const std::wstring dir = folder.makeFolder(L"pinyin");
    for (const wchar_t* name : {L"下载.txt", L"照片2024.jpg", L"重庆.txt", L"xml.txt"})
        folder.writeFile(L"pinyin\\" + std::wstring(name), "x");
    open(dir);
    const HWND box = pane->quickFilter().box();
    auto typeKeys = [&](const std::wstring& keys) {
        SetWindowTextW(box, L"");
        for (wchar_t key : keys) PostMessageW(box, WM_CHAR, key, 1);
        EXPECT_TRUE(guitest::pumpUntil([&] { return pane->quickFilter().text() == keys && !pane->quickFilter().pending(); }, 5s));
    };

    typeKeys(L"xz");
    EXPECT_EQ(shown(), (Names{L"下载.txt"}));
    typeKeys(L"zp2024");
    EXPECT_EQ(shown(), (Names{L"照片2024.jpg"}));
    typeKeys(L"cq");
    EXPECT_EQ(shown(), (Names{L"重庆.txt"})) << "重 read chong";
    typeKeys(L"ZHONGQ");
    EXPECT_EQ(shown(), (Names{L"重庆.txt"})) << "and zhong";
    typeKeys(L"q");
    EXPECT_EQ(shown(), (Names{L"重庆.txt"})) << "from any character on";
    typeKeys(L"xz");
    guitest::pumpQueue();
    guitest::saveScreenshot(sheet.handle(), L"quick-filter-pinyin");
    typeKeys(L"");

    const Names labels{L"X ", L"下 ", L"照 ", L"重 "};
    Names found = captions(Row::Names);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, labels) << "the labels stay the names' first characters";
    click(Row::Names, L"X ");
    EXPECT_EQ(shown(), (Names{L"xml.txt", L"下载.txt"}));
    click(Row::Names, L"下 ");
    EXPECT_EQ(shown(), (Names{L"下载.txt"}));
}

// A folder changed on disk behind a filter keeps showing the items held until the watcher's
// change comes, which the bar counts too; the refresh links and F5 end the filtering and read
// the folder again; a new folder starts unfiltered, its box empty, with its own bar.
TEST_F(EasyFilterTest, ChangesRefreshAndANewFolderCountAfresh) {
    const std::wstring dir = folder.makeFolder(L"one");
    const std::wstring other = folder.makeFolder(L"two");
    folder.writeFile(L"one\\a.txt", "x");
    folder.writeFile(L"one\\b.log", "x");
    folder.writeFile(L"two\\z.md", "x");
    open(dir);

    click(Row::Names, L"B ");
    folder.writeFile(L"one\\c.txt", "x");
    click(Row::Names, L"A ");
    EXPECT_EQ(shown(), (Names{L"a.txt"})) << "the items held, nothing read";
    clickAll(Row::Names);
    EXPECT_EQ(shown(), (Names{L"a.txt", L"b.log"}));
    EXPECT_EQ(captions(Row::Names), (Names{L"A ", L"B "}));
    click(Row::Names, L"A ");
    ASSERT_TRUE(guitest::pumpUntil([&] { return captions(Row::Names).size() == 3; }, 5s)) << "the watcher's change";
    EXPECT_EQ(captions(Row::Types), (Names{L"log (1)", L"txt (2)"}));
    EXPECT_EQ(bar().label(Row::Names, bar().selectedIndex(Row::Names)).caption(), L"A ") << "still chosen";
    EXPECT_EQ(shown(), (Names{L"a.txt"}));

    click(bar().refreshLink(Row::Types).handle());
    ASSERT_TRUE(listed());
    EXPECT_FALSE(bar().filtering());
    EXPECT_EQ(bar().selectedIndex(Row::Names), EasyFilter::all);
    EXPECT_EQ(captions(Row::Names), (Names{L"A ", L"B ", L"C "}));
    EXPECT_EQ(shown(), (Names{L"a.txt", L"b.log", L"c.txt"}));

    click(Row::Types, L"txt (2)");
    pane->list().setWatching(false);  // F5 alone brings the new file in
    folder.writeFile(L"one\\d.txt", "x");
    pane->preTranslateMessage(guitest::keyMessage(pane->list().listView(), WM_KEYDOWN, VK_F5));
    ASSERT_TRUE(listed());
    EXPECT_EQ(captions(Row::Types), (Names{L"log (1)", L"txt (3)"}));
    EXPECT_EQ(shown().size(), 4u);
    pane->list().setWatching(true);

    // Quick filtered and chosen, then off to another folder by a double-click's road.
    type(L"a");
    click(Row::Names, L"A ");
    showFolder(pane->list(), other);
    ASSERT_TRUE(listed());
    EXPECT_FALSE(bar().filtering());
    EXPECT_EQ(guitest::windowText(pane->quickFilter().box()), L"") << "the box and the list agree";
    EXPECT_EQ(shown(), (Names{L"z.md"}));
    EXPECT_EQ(captions(Row::Names), (Names{L"Z "}));
    // And up again by the path's road.
    type(L"z");
    pane->list().goUp();
    ASSERT_TRUE(listed());
    EXPECT_EQ(guitest::windowText(pane->quickFilter().box()), L"");
    const Names up = shown();
    EXPECT_TRUE(std::find(up.begin(), up.end(), L"one") != up.end() && std::find(up.begin(), up.end(), L"two") != up.end())
        << "unfiltered";
}

// More initials than one line holds: the name row wraps and the bar grows by one line each time.
TEST_F(EasyFilterTest, ManyInitialsWrapTheNameRow) {
    const std::wstring initials = manyInitials;
    open(manyGroups());

    auto heightOf = [](HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return int(r.bottom - r.top);
    };
    const int names = bar().labelCount(Row::Names);
    ASSERT_EQ(names, int(initials.size()));
    const LinkLabel& firstLabel = bar().label(Row::Names, 0);
    const LinkLabel& lastLabel = bar().label(Row::Names, names - 1);
    EXPECT_GT(lastLabel.top(), firstLabel.top()) << "wrapped";
    const int lines = (lastLabel.top() - firstLabel.top()) / 25 + 1;

    EXPECT_EQ(heightOf(bar().rowWindow(0)), 25 * lines);
    const int typeCount = bar().labelCount(Row::Types);
    const int typeLines = (bar().label(Row::Types, typeCount - 1).top() - bar().label(Row::Types, 0).top()) / 25 + 1;
    EXPECT_EQ(heightOf(bar().rowWindow(1)), 25 * typeLines);
    EXPECT_EQ(heightOf(bar().rowWindow(2)), 25);
    RECT rows;
    GetClientRect(GetParent(bar().rowWindow(0)), &rows);
    EXPECT_EQ(rows.bottom, 25 * (lines + typeLines + 1)) << "the bar grows with its rows";
    for (int i = 0; i < names; ++i) EXPECT_LT(bar().label(Row::Names, i).left(), rows.right) << i;
    guitest::pumpQueue();
    guitest::saveScreenshot(sheet.handle(), L"easy-filter-wrapped");

    click(Row::Types, L"jpg (5)");
    click(Row::Size, L"小");
    EXPECT_EQ(shown(), (Names{L"Lfile.jpg", L"Vfile.jpg"}));
    guitest::pumpQueue();
    guitest::saveScreenshot(sheet.handle(), L"easy-filter-filtered");
}

namespace {
RECT screenRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}
int heightOf(HWND window) {
    const RECT r = screenRect(window);
    return int(r.bottom - r.top);
}
}  // namespace

// A window 640 px wide with the list at its least width beside the tree, as the main window
// leaves it: the rows put several labels on a line, the bar takes at most half the list's
// column and scrolls the rest, and the list's header stands right under the bar.
TEST_F(EasyFilterTest, ANarrowWindowKeepsTheBarToHalfTheColumnAndScrollsTheRest) {
    open(manyGroups());
    pane->setViewMode(ViewMode::Detail);
    resizeWindow(640, 560);
    pane->treeListSplitter().setPosition(640);
    ASSERT_TRUE(pane->easyFilterBarShown());

    std::map<int, int> perLine;
    for (int i = 0; i < bar().labelCount(Row::Names); ++i) ++perLine[bar().label(Row::Names, i).top()];
    EXPECT_GT(std::max_element(perLine.begin(), perLine.end(), [](auto& a, auto& b) { return a.second < b.second; })->second, 1)
        << "not one label a line";
    EXPECT_LE(heightOf(barWindow()), heightOf(listColumn()) / 2);
    EXPECT_TRUE(IsWindowVisible(bar().scrollBar())) << "the rest scrolls";
    const HWND header = pane->controls().columnHeader().handle();
    ASSERT_TRUE(IsWindowVisible(header));
    EXPECT_EQ(screenRect(listPages()).top, screenRect(barWindow()).bottom);
    EXPECT_LT(screenRect(header).bottom, screenRect(listColumn()).bottom);
    guitest::pumpQueue();
    guitest::saveScreenshot(sheet.handle(), L"easy-filter-640");

    // Scrolled to the end, the class row stands at the bar's foot; back at the top, the names.
    const HWND rows = GetParent(bar().rowWindow(0));
    SendMessageW(rows, WM_VSCROLL, SB_BOTTOM, LPARAM(bar().scrollBar()));
    EXPECT_EQ(screenRect(bar().rowWindow(2)).bottom, screenRect(rows).bottom);
    SendMessageW(rows, WM_VSCROLL, SB_TOP, LPARAM(bar().scrollBar()));
    EXPECT_EQ(screenRect(bar().rowWindow(0)).top, screenRect(rows).top);
}

// However the window is narrowed and widened, the list starts right under the bar, which
// takes the height of its rows at each width.
TEST_F(EasyFilterTest, NarrowingAndWideningKeepTheListRightUnderTheBar) {
    open(manyGroups());
    std::map<int, int> barHeights;
    for (const int width : {1440, 1000, 640, 1000, 1440}) {
        SCOPED_TRACE(width);
        resizeWindow(width);
        const RECT barRect = screenRect(barWindow());
        EXPECT_EQ(screenRect(listPages()).top, barRect.bottom);
        const auto [kept, fresh] = barHeights.emplace(width, heightOf(barWindow()));
        EXPECT_EQ(kept->second, heightOf(barWindow())) << "the same width, the same bar";
        EXPECT_EQ(screenRect(bar().rowWindow(0)).top, barRect.top);
        EXPECT_EQ(screenRect(bar().rowWindow(2)).bottom, barRect.bottom) << "the rows fill the bar";
    }
    EXPECT_LT(barHeights[1440], barHeights[1000]) << "the rows wrap more when narrower";
    guitest::pumpQueue();
    guitest::saveScreenshot(sheet.handle(), L"easy-filter-widened");
}
