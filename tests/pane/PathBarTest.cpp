#include "pane/PathBar.h"

#include <gtest/gtest.h>

#include "pane/FakePaneHost.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/ToolBar.h"

using namespace std::chrono_literals;
using PathBarTest = PaneTest;

namespace {
std::vector<int> shownSegments(const PathBar& bar) {
    std::vector<int> shown;
    for (int i = 0; i < PathBar::maxPathSegments; ++i)
        if (bar.segment(i).visible) shown.push_back(i);
    return shown;
}
}  // namespace

// As a breadcrumb does: when the bar is too narrow the first folders make room for the last,
// and they come back when it is wide again.
TEST_F(PathBarTest, ANarrowBarDropsTheFirstFoldersFirst) {
    const std::wstring deep = folder.makeFolder(L"一\\二\\三\\四\\五");
    FolderPane& p = make();
    p.open(FolderTarget::atPath(deep));
    waitListed(p.list());
    MoveWindow(sheet.handle(), 0, 0, 1440, 700, TRUE);
    p.fitToParent();
    const PathBar& bar = p.pathBar();
    int used = 0;
    while (used < PathBar::maxPathSegments && !bar.segmentTarget(used).empty()) ++used;
    ASSERT_GT(used, 5);
    const std::vector<int> wide = shownSegments(bar);
    ASSERT_EQ(int(wide.size()), used) << "all fit";

    MoveWindow(sheet.handle(), 0, 0, 450, 500, TRUE);
    p.fitToParent();
    const std::vector<int> narrow = shownSegments(bar);
    ASSERT_FALSE(narrow.empty());
    EXPECT_LT(narrow.size(), wide.size());
    EXPECT_EQ(narrow.back(), used - 1) << "the folder shown stays";
    for (std::size_t k = 1; k < narrow.size(); ++k) EXPECT_EQ(narrow[k], narrow[k - 1] + 1) << "no gaps";

    MoveWindow(sheet.handle(), 0, 0, 1440, 700, TRUE);
    p.fitToParent();
    EXPECT_EQ(shownSegments(bar), wide);
}

// The folders that find no room go behind "«" at the left, no more of them than the room asks
// for; its drop-down lists them in the path's order and opens the one chosen. A path that fits
// has no "«".
TEST_F(PathBarTest, FoldersWithoutRoomGoBehindTheMenuAtTheLeft) {
    const std::wstring deep = folder.makeFolder(L"第一层\\second\\第三层\\fourth\\第五层");
    FolderPane& p = make();
    p.open(FolderTarget::atPath(deep));
    waitListed(p.list());
    const PathBar& bar = p.pathBar();
    ToolBar& toolBar = *ToolBar::fromHandle(bar.barHandle());
    MoveWindow(sheet.handle(), 0, 0, 1440, 700, TRUE);
    p.fitToParent();
    int used = 0;
    while (used < PathBar::maxPathSegments && !bar.segmentTarget(used).empty()) ++used;
    ASSERT_EQ(int(shownSegments(bar).size()), used) << "all fit";
    EXPECT_FALSE(bar.hiddenFoldersButton().visible);

    MoveWindow(sheet.handle(), 0, 0, 800, 700, TRUE);
    p.fitToParent();
    const std::vector<int> shown = shownSegments(bar);
    ASSERT_FALSE(shown.empty());
    const int hidden = shown.front();
    ASSERT_GT(hidden, 0);
    EXPECT_EQ(shown.back(), used - 1);
    ASSERT_TRUE(bar.hiddenFoldersButton().visible);
    EXPECT_EQ(bar.hiddenFoldersButton().caption, L"\u00AB");
    const RECT more = bar.hiddenFoldersRect(), firstShown = bar.segmentRect(hidden);
    EXPECT_FALSE(IsRectEmpty(&more));
    EXPECT_LT(more.right, firstShown.left) << "at the left of the folders";
    const RECT chevron = toolBar.chevronRect();
    EXPECT_TRUE(IsRectEmpty(&chevron)) << "nothing went to the bar's own chevron";
    RECT client;
    GetClientRect(bar.barHandle(), &client);
    EXPECT_LE(toolBar.preferredWidth(), client.right);
    // The free room is less than the last hidden folder needs, "«" gone with it or not.
    const auto barIndexOf = [&](const BarItem& item) {
        for (int k = 0; k < toolBar.itemCount(); ++k)
            if (&toolBar.item(k) == &item) return k;
        return -1;
    };
    const int needed = toolBar.itemWidth(barIndexOf(bar.segment(hidden - 1))) -
                       (hidden == 1 ? toolBar.itemWidth(barIndexOf(bar.hiddenFoldersButton())) : 0);
    EXPECT_LT(client.right - toolBar.preferredWidth(), needed);

    guitest::clickAt(bar.barHandle(), guitest::centreOf(more));
    const PopupMenu& menu = bar.hiddenFoldersMenu();
    ASSERT_TRUE(menu.isShown());
    std::vector<std::wstring> listed, expected;
    for (int i = 0; i < menu.itemCount(); ++i) listed.push_back(menu.item(i).hint);
    for (int i = 0; i < hidden; ++i) expected.push_back(bar.segmentTarget(i));
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(menu.item(hidden - 1).caption, bar.segment(hidden - 1).caption);
    guitest::pumpQueue();
    guitest::saveScreenshot(GetDesktopWindow(), L"path-bar-hidden-folders");
    const std::wstring chosen = expected.back();
    guitest::clickAt(menu.handle(), guitest::centreOf(menu.itemRect(hidden - 1)));
    waitListed(p.list());
    EXPECT_EQ(withTrailingBackslash(p.list().path()), chosen);

    p.open(FolderTarget::atPath(L"C:\\"));
    waitListed(p.list());
    EXPECT_FALSE(bar.hiddenFoldersButton().visible) << "a path that fits";
    EXPECT_EQ(shownSegments(bar), std::vector<int>{0});
}

// A virtual folder has no path to split: the tree's node is the root, and no folder follows.
TEST_F(PathBarTest, AVirtualFolderIsItsOwnRoot) {
    FolderPane& p = make();
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    p.list().setIdList(computer.get());
    waitListed(p.list());
    const PathBar& bar = p.pathBar();
    EXPECT_EQ(bar.rootNode(), p.folderTree().computerNode());
    EXPECT_EQ(bar.rootButton().caption, fileutil::specialFolderDisplayName(CSIDL_DRIVES));
    EXPECT_TRUE(shownSegments(bar).empty());
    EXPECT_TRUE(bar.pathFolders().empty());
}

namespace {
// The user types into the path box and presses Enter.
void typePath(FolderPane& p, const std::wstring& typed) {
    p.beginPathEdit();
    SetWindowTextW(p.pathBar().pathEdit(), typed.c_str());
    SendMessageW(p.pathBar().pathEdit(), WM_KEYDOWN, VK_RETURN, 0);
}

std::wstring forwardSlashes(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'\\') c = L'/';
    return path;
}
}  // namespace

// What Windows Explorer's address box takes: forward slashes, quotes, blanks around, variables;
// a file opens its folder with the file selected.
TEST_F(PathBarTest, ATypedPathIsTakenAsWindowsExplorerTakesIt) {
    const std::wstring work = folder.makeFolder(L"work\\项目 一");
    folder.writeFile(L"work\\项目 一\\notes.txt", "n");
    folder.writeFile(L"work\\项目 一\\other.txt", "o");
    SetEnvironmentVariableW(L"TIDEWREN_TYPED_ROOT", withoutTrailingBackslash(folder.path()).c_str());
    FolderPane& p = make();
    struct Case { std::wstring typed, selected; };
    const Case cases[] = {
        {forwardSlashes(work) + L"/", L""},
        {L"  \"" + work + L"\\\"  ", L""},
        {work + L"   ", L""},
        {L"%TIDEWREN_TYPED_ROOT%\\work\\项目 一", L""},
        {work + L"\\notes.txt", L"notes.txt"},
        {L"\"" + forwardSlashes(work) + L"/other.txt\"", L"other.txt"},
    };
    for (const Case& c : cases) {
        p.open(FolderTarget::atPath(folder.path()));
        waitListed(p.list());
        typePath(p, c.typed);
        waitListed(p.list());
        EXPECT_EQ(p.list().path(), work) << testing::PrintToString(c.typed);
        const int row = p.list().selectedIndex();
        EXPECT_EQ(row < 0 ? L"" : p.list().displayName(row), c.selected) << testing::PrintToString(c.typed);
        EXPECT_EQ(p.list().selectedCount(), c.selected.empty() ? 0 : 1);
    }
    EXPECT_TRUE(host.messages.empty());
    SetEnvironmentVariableW(L"TIDEWREN_TYPED_ROOT", nullptr);
}

// "." and ".." lead from the folder shown, as in a command prompt.
TEST_F(PathBarTest, ADotPathIsTakenFromTheShownFolder) {
    const std::wstring b = folder.makeFolder(L"work\\甲\\b");
    const std::wstring a = getParentFolder(b);
    const std::wstring other = folder.makeFolder(L"work\\other");
    folder.writeFile(L"work\\other\\file.txt", "f");
    FolderPane& p = make();
    struct Case { std::wstring shown, typed, opened, selected; };
    const Case cases[] = {
        {b, L"..", withoutTrailingBackslash(a), L""},
        {b, L"..\\..\\other", other, L""},
        {b, L"../../other/file.txt", other, L"file.txt"},
        {withoutTrailingBackslash(a), L".\\b", b, L""},
        {b, L".", b, L""},
    };
    for (const Case& c : cases) {
        p.open(FolderTarget::atPath(c.shown));
        waitListed(p.list());
        typePath(p, c.typed);
        waitListed(p.list());
        EXPECT_EQ(p.list().path(), c.opened) << testing::PrintToString(c.typed);
        const int row = p.list().selectedIndex();
        EXPECT_EQ(row < 0 ? L"" : p.list().displayName(row), c.selected) << testing::PrintToString(c.typed);
    }
    EXPECT_TRUE(host.messages.empty());
}

// A place that is not there is named in the program's own message; the pane stays, and the box
// keeps what was typed to be corrected, also while the message has the focus. Nothing typed
// is no place: the box just closes.
TEST_F(PathBarTest, AMissingPlaceIsNamedAndThePaneStaysWithTheTypedText) {
    const std::wstring work = folder.makeFolder(L"work");
    FolderPane& p = make();
    p.open(FolderTarget::atPath(work));
    waitListed(p.list());
    const auto history = p.navigation().history().entries();
    const std::wstring missing = folder.path() + L"gone\\没有";
    // The message box takes the focus while it is up.
    host.onMessage = [&] { SetFocus(p.list().listView()); };
    struct Case { std::wstring typed, named; };
    const Case cases[] = {
        {missing, missing},
        {L" \"" + forwardSlashes(missing) + L"/\" ", missing},
        {L"%TIDEWREN_NO_SUCH_VARIABLE%\\x", L"%TIDEWREN_NO_SUCH_VARIABLE%\\x"},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        typePath(p, c.typed);
        ASSERT_EQ(host.messages.size(), 1u) << testing::PrintToString(c.typed);
        EXPECT_EQ(host.messages[0], L"找不到“" + c.named + L"”，请检查路径是否正确。");
        guitest::pumpFor(std::chrono::milliseconds(200));  // longer than the box takes to close
        EXPECT_EQ(p.list().path(), work);
        EXPECT_EQ(p.navigation().history().entries(), history);
        EXPECT_TRUE(p.pathBar().editing());
        EXPECT_TRUE(IsWindowVisible(p.pathBar().pathEdit()));
        EXPECT_EQ(guitest::windowText(p.pathBar().pathEdit()), c.typed);
    }
    host.onMessage = nullptr;
    host.messages.clear();
    for (const std::wstring& typed : {std::wstring(), std::wstring(L"  \"\" ")}) {
        typePath(p, typed);
        EXPECT_TRUE(guitest::pumpUntil([&] { return !p.pathBar().editing(); })) << testing::PrintToString(typed);
        EXPECT_EQ(p.list().path(), work);
    }
    EXPECT_TRUE(host.messages.empty());
}
