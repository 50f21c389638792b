#include <algorithm>

#include <gtest/gtest.h>

#include "pane/PaneSelection.h"
#include "platform/shell/ShellMenu.h"
#include "services/Services.h"
#include "services/TextTable.h"

using namespace std::chrono_literals;

namespace {
// A pane showing a search of a small tree:
//   Tree\readme.txt  Tree\Docs\README.md  Tree\Docs\Old\read me first.doc  Tree\Docs\notes.txt
//   Tree\Pics\photo1.jpg  Tree\Pics\photo22.jpg  Tree\Pics\Readings\  (a folder whose name matches)
class SearchTabTest : public SelectionTest {
protected:
    SearchTabTest() {
        root = folder.makeFolder(L"Tree");
        for (const wchar_t* file : {L"Tree\\readme.txt", L"Tree\\Docs\\README.md", L"Tree\\Docs\\Old\\read me first.doc",
                                    L"Tree\\Docs\\notes.txt", L"Tree\\Pics\\photo1.jpg", L"Tree\\Pics\\photo22.jpg"}) {
            folder.makeFolder(getParentFolder(file));
            folder.writeFile(file, "x");
        }
        folder.makeFolder(L"Tree\\Pics\\Readings");
    }

    void search(const std::wstring& text) {
        FolderPane& p = pane ? *pane : make();
        p.open(FolderTarget::searchIn(root, text));
    }
    bool walked() {
        return guitest::pumpUntil([&] { return !pane->list().searching(); }, 20s);
    }
    // Each find as its path below the tree, in name order.
    std::vector<std::wstring> found() const {
        std::vector<std::wstring> paths;
        const ShellList& list = pane->list();
        for (int row = 0; row < list.count(); ++row) paths.push_back(list.itemPath(row).substr(root.size() + 1));
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    std::wstring cellText(int row, int column) const {
        wchar_t text[MAX_PATH] = L"";
        ListView_GetItemText(pane->list().listView(), row, column, text, MAX_PATH);
        return text;
    }

    std::wstring root;
};

std::vector<std::wstring> paths(std::initializer_list<const wchar_t*> list) { return {list.begin(), list.end()}; }
}  // namespace

// What the user types finds names anywhere below the folder: a part of the name in any letter
// case, wildcards over the whole name, several words that all must match.
TEST_F(SearchTabTest, FindsMatchingNamesBelowTheFolder) {
    const struct Case {
        const wchar_t* text;
        std::vector<std::wstring> expected;
    } cases[] = {
        {L"readme", paths({L"Docs\\README.md", L"readme.txt"})},
        {L"READ", paths({L"Docs\\Old\\read me first.doc", L"Docs\\README.md", L"Pics\\Readings", L"readme.txt"})},
        {L"*.txt", paths({L"Docs\\notes.txt", L"readme.txt"})},
        {L"photo?.jpg", paths({L"Pics\\photo1.jpg"})},
        {L"read first", paths({L"Docs\\Old\\read me first.doc"})},
        {L"nothing-like-it", {}},
    };
    for (const Case& c : cases) {
        search(c.text);
        ASSERT_TRUE(walked()) << testing::PrintToString(c.text);
        EXPECT_EQ(found(), c.expected) << testing::PrintToString(c.text);
        EXPECT_TRUE(pane->list().isSearch());
    }
    EXPECT_TRUE(reportedErrors.empty());
}

// The tab is named after the text, the finds show their folder in a column of their own, the
// status panel counts them, and nothing of a visit is recorded for the searched folder.
TEST_F(SearchTabTest, TheTabShowsTheTextTheFoldersAndTheCount) {
    search(L"readme");
    ASSERT_TRUE(walked());
    EXPECT_EQ(host.captions.back(), L"搜索: readme");
    pane->setViewMode(ViewMode::Detail);
    const ShellList& list = pane->list();
    ASSERT_EQ(list.columnCount(), 5);
    EXPECT_EQ(list.columnCaption(4), L"所在文件夹");
    for (int row = 0; row < list.count(); ++row)
        EXPECT_EQ(cellText(row, 4) + L"\\" + cellText(row, 0), list.itemPath(row));
    EXPECT_TRUE(guitest::pumpUntil([&] { return pane->statusPanel().searchLabel().caption == L"找到2项"; }))
        << testing::PrintToString(pane->statusPanel().searchLabel().caption);
    EXPECT_TRUE(pane->navigation().history().entries().empty()) << "a search is no place to go back to";

    // Leaving the search for a folder takes the column away again.
    pane->open(FolderTarget::atPath(root));
    ASSERT_TRUE(shows(root));
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_FALSE(list.isSearch());
    EXPECT_TRUE(guitest::pumpUntil([&] { return !pane->statusPanel().searchLabel().visible; }));
    EXPECT_TRUE(reportedErrors.empty());
}

// F5 searches again and finds what came since; a find deleted from the tab leaves it.
TEST_F(SearchTabTest, F5SearchesAgainAndDeletedFindsGo) {
    search(L"notes");
    ASSERT_TRUE(walked());
    ASSERT_EQ(found(), paths({L"Docs\\notes.txt"}));
    folder.writeFile(L"Tree\\Pics\\notes 2.txt", "y");
    EXPECT_FALSE(guitest::pumpUntil([&] { return pane->list().count() == 2; }, 600ms)) << "finds are not watched";
    pressKey(VK_F5);
    ASSERT_TRUE(walked());
    ASSERT_EQ(found(), paths({L"Docs\\notes.txt", L"Pics\\notes 2.txt"}));

    // As the Shift+Delete key does it.
    for (const int answer : {IDNO, IDYES}) {
        selectOnly({L"notes 2.txt"});
        guitest::ShellQuestionAnswerer answerer(pane->list().handle(), answer);
        pressKey(VK_DELETE, {VK_SHIFT});
        EXPECT_GE(answerer.asked(), 1);
        EXPECT_EQ(folder.exists(L"Tree\\Pics\\notes 2.txt"), answer == IDNO);
        EXPECT_EQ(found().size(), answer == IDNO ? 2u : 1u) << "a find still there stays";
    }
    EXPECT_EQ(found(), paths({L"Docs\\notes.txt"}));
    EXPECT_FALSE(pane->fileOperations().canPaste()) << "nowhere to paste";
    EXPECT_TRUE(reportedErrors.empty());
}

// A find renamed in the tab is renamed in its own folder, not the searched one.
TEST_F(SearchTabTest, RenamingAFindRenamesItInItsFolder) {
    search(L"photo1");
    ASSERT_TRUE(walked());
    ASSERT_EQ(pane->list().count(), 1);
    pane->list().editName(0);
    HWND editor = ListView_GetEditControl(pane->list().listView());
    ASSERT_NE(editor, nullptr);
    SetWindowTextW(editor, L"photo1-renamed.jpg");
    SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !ListView_GetEditControl(pane->list().listView()); }));
    EXPECT_TRUE(folder.exists(L"Tree\\Pics\\photo1-renamed.jpg"));
    EXPECT_FALSE(folder.exists(L"Tree\\photo1-renamed.jpg"));
    EXPECT_EQ(pane->list().itemPath(0), root + L"\\Pics\\photo1-renamed.jpg");
    EXPECT_TRUE(reportedErrors.empty());
}

// The finds' menu opens the folder a find lies in, in a tab of its own, with the find selected.
TEST_F(SearchTabTest, OpenContainingFolderShowsTheFindSelected) {
    search(L"README.md");
    ASSERT_TRUE(walked());
    ASSERT_EQ(pane->list().count(), 1);
    selectOnly({L"README.md"});
    ShellMenu menu = pane->list().selectionMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu.invoke(L"tidewren.showinfolder"));
    ASSERT_EQ(host.opened.size(), 1u);
    const FolderTarget target = host.opened[0];
    EXPECT_FALSE(target.isSearch());

    // The tab that target makes shows the folder with the find selected.
    pane->open(target);
    ASSERT_TRUE(shows(root + L"\\Docs"));
    EXPECT_TRUE(guitest::pumpUntil([&] { return pane->list().selectedCount() == 1; }));
    EXPECT_EQ(pane->list().displayName(pane->list().selectedIndex()), L"README.md");

    // In a folder, the menu has no such entry.
    selectOnly({L"README.md"});
    ShellMenu folderMenu = pane->list().selectionMenu();
    EXPECT_FALSE(folderMenu.invoke(L"tidewren.showinfolder"));
    EXPECT_TRUE(reportedErrors.empty());
}

// Finds from several folders share one menu that acts on all of them.
TEST_F(SearchTabTest, FindsFromSeveralFoldersShareOneMenu) {
    search(L"*.txt");
    ASSERT_TRUE(walked());
    ASSERT_EQ(pane->list().count(), 2);
    selectOnly({L"readme.txt", L"notes.txt"});
    ShellMenu menu = pane->list().selectionMenu();
    ASSERT_TRUE(menu);
    const auto verbs = menu.verbs();
    EXPECT_NE(std::find(verbs.begin(), verbs.end(), L"delete"), verbs.end()) << testing::PrintToString(verbs);
    ASSERT_TRUE(menu.invoke(L"copy"));
    EXPECT_TRUE(reportedErrors.empty());
}

// Esc ends the walk where it is and what was found stays; closing the tab mid-walk delivers
// nothing to a pane that is gone.
TEST_F(SearchTabTest, EscStopsTheWalkAndClosingTheTabEndsIt) {
    // Enough folders that the walk is still going when the keys come.
    for (int i = 0; i < 400; ++i) folder.makeFolder(L"Tree\\Deep\\" + std::to_wstring(i) + L"\\a\\b");
    search(L"b");
    ASSERT_TRUE(pane->list().searching());
    EXPECT_TRUE(pressKey(VK_ESCAPE));
    EXPECT_FALSE(pane->list().searching());
    const int shown = pane->list().count();
    // The stretch under way when Esc came must not land.
    guitest::pumpFor(300ms);
    EXPECT_EQ(pane->list().count(), shown);
    EXPECT_EQ(found().size(), std::size_t(shown));

    search(L"b");
    ASSERT_TRUE(pane->list().searching());
    pane.reset();
    guitest::pumpFor(300ms);  // a stretch that lands now has nowhere to go
    EXPECT_TRUE(reportedErrors.empty());
}

// A link to a folder is found but not entered: a link back up would never end.
TEST_F(SearchTabTest, LinkedFoldersAreNotEntered) {
    const std::wstring elsewhere = folder.makeFolder(L"Elsewhere");
    folder.writeFile(L"Elsewhere\\readme elsewhere.txt", "x");
    const std::wstring link = root + L"\\Docs\\readme link";
    if (!CreateSymbolicLinkW(link.c_str(), elsewhere.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY))
        GTEST_SKIP() << "no symbolic links here: " << GetLastError();
    // Wine 8 makes the link but neither follows it nor lists it.
    if (!folder.exists(L"Tree\\Docs\\readme link\\readme elsewhere.txt"))
        GTEST_SKIP() << "links are not followed here";
    search(L"readme");
    ASSERT_TRUE(walked());
    EXPECT_EQ(found(), paths({L"Docs\\README.md", L"Docs\\readme link", L"readme.txt"}));
    RemoveDirectoryW(link.c_str());
}

// Chinese names are found by their pinyin, initials or whole, as well as by their characters.
TEST_F(SearchTabTest, ChineseNamesAreFoundByPinyin) {
    folder.writeFile(L"Tree\\Docs\\下载说明.txt", "z");
    folder.makeFolder(L"Tree\\下载");
    folder.writeFile(L"Tree\\下载\\照片2024.jpg", "z");
    const struct Case {
        const wchar_t* text;
        std::vector<std::wstring> expected;
    } cases[] = {
        {L"xz", paths({L"Docs\\下载说明.txt", L"下载"})},
        {L"xiazai", paths({L"Docs\\下载说明.txt", L"下载"})},
        {L"zp2024", paths({L"下载\\照片2024.jpg"})},
        {L"下载", paths({L"Docs\\下载说明.txt", L"下载"})},
    };
    for (const Case& c : cases) {
        search(c.text);
        ASSERT_TRUE(walked());
        EXPECT_EQ(found(), c.expected) << testing::PrintToString(c.text);
    }
    search(L"xz");
    ASSERT_TRUE(walked());
    pane->setViewMode(ViewMode::Detail);
    guitest::pumpQueue();
    guitest::saveScreenshot(pane->handle(), L"search-tab-pinyin");
    EXPECT_TRUE(reportedErrors.empty());
}
