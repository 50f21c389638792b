#include "app/VisitLogSheet.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "pane/FolderPane.h"
#include "platform/win/TextFile.h"
#include "support/GuiTest.h"
#include "support/ListProbes.h"
#include "support/ServicesFixture.h"

using namespace std::chrono_literals;
using Lines = std::vector<std::wstring>;

namespace {
// A program folder whose visit logs know a folder "work": its sub-folders a, b and c entered 5,
// 2 and 1 times, a file opened 4 times, and a sub-folder entered 9 times that is gone since; and
// a folder "other" whose "deep" was entered 3 times. The main window starts with a tab on "work".
class VisitLogSheetTest : public ServicesFixture {
protected:
    VisitLogSheetTest() {
        keepShownWindowsQuiet();
        work = folder.makeFolder(L"work");
        other = folder.makeFolder(L"other");
        for (const wchar_t* name : {L"a", L"b", L"c"}) folder.makeFolder(L"work\\" + std::wstring(name));
        folder.writeFile(L"work\\notes.txt", "n");
        folder.makeFolder(L"other\\deep");
        folder.makeFolder(L"cache\\intelinav\\m");
        folder.makeFolder(L"cache\\intelinav\\t");
        // In no order: the sheet ranks them.
        writeLog(L"m", work, {L"0002|" + lowerAscii(work) + L"\\b", L"0009|" + lowerAscii(work) + L"\\gone",
                              L"0001|" + lowerAscii(work) + L"\\c", L"0005|" + lowerAscii(work) + L"\\a",
                              L"0004|" + lowerAscii(work) + L"\\notes.txt"});
        writeLog(L"t", work, {work + L"\\c", work + L"\\gone", work + L"\\a"});
        writeLog(L"m", other, {L"0003|" + lowerAscii(other) + L"\\deep"});
        window = std::make_unique<MainWindow>(std::vector<std::wstring>{work});
        MoveWindow(window->handle(), 0, 0, 1280, 800, TRUE);
        window->show(SW_SHOWNORMAL);
        EXPECT_TRUE(shows(work));
    }
    ~VisitLogSheetTest() override { window.reset(); }

    void writeLog(const wchar_t* kind, const std::wstring& ofFolder, const Lines& lines) {
        std::wstring text;
        for (const std::wstring& line : lines) text += line + L"\r\n";
        writeTextFile(folder / (L"cache\\intelinav\\" + std::wstring(kind) + L"\\" +
                                pathToCacheName(withTrailingBackslash(ofFolder)) + L".dat"),
                      text);
    }
    VisitLogSheet& sheet() { return window->visitLogSheet(); }
    FolderPane& pane() { return *window->tabs().activePane(); }
    // The active pane shows the folder with its items, and the sheet has read the logs since.
    bool shows(const std::wstring& path) {
        return guitest::pumpUntil(
            [&] {
                const FolderPane* p = window->tabs().activePane();
                return p && equalsIgnoreCaseAscii(withTrailingBackslash(p->list().path()), withTrailingBackslash(path)) &&
                       !p->list().listing() && !sheet().reading();
            },
            10s);
    }
    void showSheet() {
        const PageControl& pages = window->sidePages();
        guitest::clickAt(pages.handle(), guitest::centreOf(pages.tabRect(window->sidePageIndex().visitLog)));
        ASSERT_EQ(pages.activeSheet(), window->sidePageIndex().visitLog);
        ASSERT_TRUE(guitest::pumpUntil([&] { return !sheet().reading(); }, 10s));
    }
    // What the sheet shows, row by row: the text, and after a tab the count where there is one.
    // The spare tab made in the background shows the Desktop, which counts a visit of it: places
    // outside the test's folder are left out.
    Lines shownRows() {
        Lines rows;
        const HWND list = sheet().listView();
        for (int row = 0; row < ListView_GetItemCount(list); ++row) {
            wchar_t text[MAX_PATH] = L"", count[32] = L"";
            ListView_GetItemText(list, row, 0, text, MAX_PATH);
            ListView_GetItemText(list, row, 1, count, 32);
            const std::wstring shown = text;
            if (shown.find(L'\\') != std::wstring::npos && lowerAscii(shown).rfind(lowerAscii(folder.path()), 0) != 0)
                continue;
            rows.push_back(*count ? shown + L"\t" + count : shown);
        }
        return rows;
    }
    int rowShowing(const std::wstring& text) {
        const Lines rows = shownRows();
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const std::wstring& row) { return row.substr(0, row.find(L'\t')) == text; });
        return found == rows.end() ? -1 : int(found - rows.begin());
    }
    void clickRow(int row) {
        ASSERT_GE(row, 0);
        RECT r{};
        ListView_GetItemRect(sheet().listView(), row, &r, LVIR_LABEL);
        guitest::clickAt(sheet().listView(), guitest::centreOf(r));
    }

    std::wstring work, other;
    std::unique_ptr<MainWindow> window;
};
}  // namespace

// The sheet shows the active folder's places, most visited first with their counts, its recent
// places, and the folders visited most across every log; what is gone is left out.
TEST_F(VisitLogSheetTest, ShowsTheFoldersPlacesAndTheMostVisitedFolders) {
    showSheet();
    const std::wstring w = withTrailingBackslash(work), o = withTrailingBackslash(other);
    EXPECT_EQ(shownRows(), (Lines{
                               L"常去的位置",
                               L"a\t5 次",
                               L"notes.txt\t4 次",
                               L"b\t2 次",
                               L"c\t1 次",
                               L"最近访问",
                               L"c",
                               L"a",
                               L"全部记录中最常去",
                               lowerAscii(w) + L"a\t5 次",
                               lowerAscii(o) + L"deep\t3 次",
                               lowerAscii(w) + L"b\t2 次",
                               lowerAscii(work) + L"\t1 次",  // by opening the tab; the last part
                               lowerAscii(w) + L"c\t1 次",
                           }))
        << "the file is no folder; the gone one is nowhere";
    guitest::saveScreenshot(window->handle(), L"visit-log-sheet");

    // In the skin's colours, as the side list.
    std::filesystem::copy(std::filesystem::absolute(TIDEWREN_DIST_RELATIVE) / "Skin",
                          std::filesystem::path(folder.path()) / "Skin",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    window->applySkin(L"Graphite");
    ASSERT_TRUE(window->skin().hasSkin());
    EXPECT_EQ(ListView_GetBkColor(sheet().listView()), window->skin().colours().content);
    EXPECT_EQ(ListView_GetTextColor(sheet().listView()), window->skin().colours().text);
    guitest::pumpQueue();
    guitest::saveScreenshot(window->handle(), L"visit-log-sheet-dark-skin");
    EXPECT_TRUE(reportedErrors.empty());
}

// A click opens a place in the active tab, and the sheet follows the folder it shows; Enter
// opens the selected place, a file's folder with the file selected.
TEST_F(VisitLogSheetTest, AClickOrEnterOpensThePlaceInTheActiveTab) {
    showSheet();
    clickRow(rowShowing(L"b"));
    ASSERT_TRUE(shows(work + L"\\b"));
    EXPECT_EQ(shownRows(), (Lines{L"常去的位置", L"最近访问", L"全部记录中最常去", lowerAscii(work) + L"\\a\t5 次",
                                  lowerAscii(other) + L"\\deep\t3 次", lowerAscii(work) + L"\\b\t3 次",
                                  lowerAscii(work) + L"\t1 次", lowerAscii(work) + L"\\c\t1 次"}))
        << "b's own log is empty; its visit counted";

    pane().open(FolderTarget::atPath(work));
    ASSERT_TRUE(shows(work));
    const int notes = rowShowing(L"notes.txt");
    ASSERT_GE(notes, 0);
    SetFocus(sheet().listView());
    ListView_SetItemState(sheet().listView(), notes, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SendMessageW(sheet().listView(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return pane().list().selectedCount() == 1; }, 5s));
    EXPECT_EQ(pane().list().displayName(pane().list().selectedIndex()), L"notes.txt");
    EXPECT_TRUE(equalsIgnoreCaseAscii(pane().list().path(), work));

    clickRow(rowShowing(L"最近访问"));
    guitest::pumpQueue();
    EXPECT_TRUE(equalsIgnoreCaseAscii(pane().list().path(), work)) << "a caption opens nothing";
    EXPECT_TRUE(reportedErrors.empty());
}

// A place gone since the sheet was made is not opened: the sheet is made again without it.
TEST_F(VisitLogSheetTest, APlaceGoneSinceIsNotOpened) {
    showSheet();
    const int c = rowShowing(L"c");
    ASSERT_GE(c, 0);
    ASSERT_TRUE(RemoveDirectoryW((work + L"\\c").c_str()));
    clickRow(c);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !sheet().reading(); }, 10s));
    EXPECT_EQ(rowShowing(L"c"), -1);
    EXPECT_TRUE(equalsIgnoreCaseAscii(pane().list().path(), work));
    EXPECT_TRUE(window->tabs().activePane() == &pane());
    EXPECT_TRUE(reportedErrors.empty());
}

// The sheet shows the active tab's folder: a new tab's, then the first one's again.
TEST_F(VisitLogSheetTest, FollowsTheActiveTab) {
    showSheet();
    const Lines ofWork = shownRows();
    window->tabs().openTab(FolderTarget::atPath(other));
    ASSERT_TRUE(shows(other));
    const Lines ofOther = shownRows();
    ASSERT_GE(ofOther.size(), 3u);
    EXPECT_EQ(ofOther[1], L"deep\t3 次");
    EXPECT_EQ(ofOther[2], L"最近访问");

    window->tabStrip().setActiveSheet(0);
    ASSERT_TRUE(shows(work));
    const Lines again = shownRows();
    EXPECT_EQ(Lines(again.begin(), again.begin() + 8), Lines(ofWork.begin(), ofWork.begin() + 8))
        << "the folder's own groups as before";
    EXPECT_TRUE(reportedErrors.empty());
}
