#include "pane/VisitLog.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/AsciiCase.h"
#include "core/StringUtil.h"
#include "pane/FakePaneHost.h"
#include "platform/win/TextFile.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "support/ErrorRecorder.h"

using namespace std::chrono_literals;

namespace {
class VisitLogTest : public PaneTest {
protected:
    VisitLogTest() {
        folder.makeFolder(L"cache\\intelinav\\m");
        folder.makeFolder(L"cache\\intelinav\\t");
    }
    std::vector<std::wstring> logLines(const wchar_t* kind, const std::wstring& ofFolder) const {
        const auto text = readTextFile(folder / (std::wstring(L"cache\\intelinav\\") + kind + L"\\" +
                                                 pathToCacheName(withTrailingBackslash(ofFolder)) + L".dat"));
        return text ? splitDelimited(*text, L"\r\n") : std::vector<std::wstring>();
    }
    std::vector<std::wstring> counts(const std::wstring& ofFolder) const { return logLines(L"m", ofFolder); }
    std::wstring lastVisitFile(const std::wstring& ofFolder) const {
        return folder / (L"cache\\intelinav\\lastvisit\\" + pathToCacheName(withTrailingBackslash(ofFolder)) + L".dat");
    }
    std::vector<std::wstring> recent(const std::wstring& ofFolder) const { return logLines(L"t", ofFolder); }
};

std::wstring countLine(const wchar_t* count, const std::wstring& path) { return count + (L"|" + lowerAscii(path)); }

// A double click as the user gives it: the first click selects (or clears on empty space).
void doubleClick(ShellList& list, POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageW(list.listView(), WM_LBUTTONDBLCLK, MK_LBUTTON, where);
    SendMessageW(list.listView(), WM_LBUTTONUP, 0, where);
}

POINT centreOf(const ShellList& list, int row) {
    RECT label{};
    ListView_GetItemRect(list.listView(), row, &label, LVIR_LABEL);
    return {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
}

void doubleClickItem(ShellList& list, const std::wstring& name) {
    ASSERT_TRUE(list.selectName(name)) << testing::PrintToString(name);
    doubleClick(list, centreOf(list, list.selectedIndex()));
}

void doubleClickEmptySpace(ShellList& list) {
    list.clearSelection();
    RECT client;
    GetClientRect(list.listView(), &client);
    doubleClick(list, {client.right - 20, client.bottom - 20});
}
}  // namespace

// Entering a folder counts it in its parent's log and puts it first in the parent's recent
// list; the counts then held are the entered folder's (or still the parent's when it has none).
TEST_F(VisitLogTest, EnteringAFolderCountsItInItsParentsLog) {
    const std::wstring work = folder.makeFolder(L"Work");
    const std::wstring tools = folder.makeFolder(L"Work\\Tools");
    FolderPane& p = make();
    ShellList& list = p.list();
    showFolder(list, work);
    showFolder(list, tools);
    EXPECT_EQ(counts(work), (std::vector<std::wstring>{countLine(L"0001", tools)}));
    EXPECT_EQ(recent(work), (std::vector<std::wstring>{tools})) << "as passed";
    EXPECT_EQ(p.visitCountOf(tools), 1) << "the parent's counts stay held";

    for (int i = 2; i <= 10; ++i) {
        showFolder(list, work);
        showFolder(list, tools);
    }
    EXPECT_EQ(counts(work), (std::vector<std::wstring>{countLine(L"0010", tools)}));
    EXPECT_EQ(p.visitCountOf(L"C:\\nowhere"), 0);
    EXPECT_TRUE(reportedErrors.empty());
}

// A log written by hand or by an older program: an unreadable count is 0 and its line stays;
// four digits grow to five.
TEST_F(VisitLogTest, ALogWithOddLinesKeepsThemAndCountsOn) {
    const std::wstring work = folder.makeFolder(L"work");
    const std::wstring a = folder.makeFolder(L"work\\a");
    const std::wstring b = folder.makeFolder(L"work\\b");
    writeTextFile(folder / (L"cache\\intelinav\\m\\" + pathToCacheName(withTrailingBackslash(work)) + L".dat"),
                  countLine(L"9999", a) + L"\r\n" + countLine(L"x1", b) + L"\r\n");
    FolderPane& p = make();
    ShellList& list = p.list();
    showFolder(list, work);
    EXPECT_EQ(p.visitCountOf(a), 9999);
    EXPECT_EQ(p.visitCountOf(b), 0);
    showFolder(list, a);
    showFolder(list, b);
    EXPECT_EQ(counts(work), (std::vector<std::wstring>{countLine(L"10000", a), countLine(L"0001", b)}));
}

// A drive root is its own parent.
TEST_F(VisitLogTest, ADriveRootIsCountedInItsOwnLog) {
    FolderPane& p = make();
    showFolder(p.list(), L"C:\\");
    EXPECT_EQ(counts(L"C:\\"), (std::vector<std::wstring>{L"0001|c:\\"}));
    EXPECT_EQ(p.visitCountOf(L"c:\\"), 1);
}

// A log that cannot be written stops no visit: read-only, it is told once, naming its folder;
// without the cache folders the log is simply not kept, and nothing is said.
TEST_F(VisitLogTest, AVisitThatCannotBeWrittenIsLeftOut) {
    const std::wstring work = folder.makeFolder(L"work");
    const std::wstring sub = folder.makeFolder(L"work\\sub");
    const std::wstring countFile = folder / (L"cache\\intelinav\\m\\" + pathToCacheName(withTrailingBackslash(work)) + L".dat");
    writeTextFile(countFile, countLine(L"0003", sub) + L"\r\n");
    ASSERT_TRUE(SetFileAttributesW(countFile.c_str(), FILE_ATTRIBUTE_READONLY));
    FolderPane& p = make();
    ShellList& list = p.list();
    {
        const ErrorRecorder errors;
        showFolder(list, work);
        showFolder(list, sub);
        EXPECT_EQ(list.path(), sub);
        EXPECT_EQ(counts(work), (std::vector<std::wstring>{countLine(L"0003", sub)})) << "read-only: unchanged";
        guitest::pumpUntil([&] { return !errors.messages.empty(); }, 5s);
        ASSERT_EQ(errors.messages.size(), 1u);
        EXPECT_EQ(errors.messages[0].rfind(L"无法在文件夹“" + folder.path() + L"cache\\intelinav\\m\\”", 0), 0u)
            << testing::PrintToString(errors.messages[0]);
    }
    SetFileAttributesW(countFile.c_str(), FILE_ATTRIBUTE_NORMAL);

    const ErrorRecorder errors;
    std::filesystem::remove_all(folder / L"cache");
    showFolder(list, work);
    showFolder(list, sub);
    EXPECT_EQ(list.path(), sub);
    EXPECT_FALSE(folder.exists(L"cache"));
    guitest::pumpFor(50ms);  // a box would be up by now: reports wait for a zero timer
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_TRUE(host.messages.empty());
}

// A visit log over 4 MB is no log of the program's: it is set aside as name.bad and a fresh one
// started; up to 4 MB it is read, and kept to 10,000 lines, the least counted dropped.
TEST_F(VisitLogTest, ALogOverFourMegabytesIsSetAsideAndOneUnderIsCut) {
    constexpr std::size_t limit = 4 << 20;
    const std::wstring work = folder.makeFolder(L"work");
    const std::wstring sub = folder.makeFolder(L"work\\sub");
    const std::wstring name = pathToCacheName(withTrailingBackslash(work)) + L".dat";
    FolderPane& p = make();
    ShellList& list = p.list();
    for (const std::size_t size : {limit, limit + 1}) {
        std::string log = toGbk(countLine(L"0007", sub)) + "\r\n";
        for (int i = 0; log.size() + 200 < size; ++i) log += toGbk(countLine(L"0001", work + L"\\x" + std::to_wstring(i))) + "\r\n";
        log += "0002|" + std::string(size - log.size() - 7, 'y') + "\r\n";
        ASSERT_EQ(log.size(), size);
        std::string recentBytes = toGbk(work + L"\\y") + "\r\n";
        recentBytes += std::string(size - recentBytes.size(), 'z');
        folder.writeFile(L"cache\\intelinav\\m\\" + name, log);
        folder.writeFile(L"cache\\intelinav\\t\\" + name, recentBytes);
        const bool setAside = size > limit;

        showFolder(list, work);
        EXPECT_EQ(p.visitCountOf(sub), setAside ? 0 : 7) << size;
        showFolder(list, sub);
        const std::vector<std::wstring> lines = counts(work);
        EXPECT_EQ(folder.exists(L"cache\\intelinav\\m\\" + name + L".bad"), setAside) << size;
        if (setAside) {
            EXPECT_EQ(lines, (std::vector<std::wstring>{countLine(L"0001", sub)}));
            EXPECT_EQ(folder.readFile(L"cache\\intelinav\\m\\" + name + L".bad"), log);
            EXPECT_EQ(folder.readFile(L"cache\\intelinav\\t\\" + name + L".bad"), recentBytes);
            EXPECT_EQ(recent(work), (std::vector<std::wstring>{sub})) << "a fresh recent list";
        } else {
            ASSERT_EQ(lines.size(), 10000u);
            EXPECT_EQ(lines.front(), countLine(L"0008", sub));
            EXPECT_EQ(lines.back(), L"0002|" + std::wstring(size - log.find("0002|") - 7, L'y'))
                << "the counted lines stay, the last of the least counted too";
            EXPECT_EQ(recent(work).front(), sub);
        }
    }
    EXPECT_TRUE(reportedErrors.empty());
}

// A double click on a file counts it in its folder's log; on a folder, once, by entering it;
// on empty space the list goes up, which counts the parent in the grandparent's log.
TEST_F(VisitLogTest, DoubleClicksCountFilesFoldersAndGoUp) {
    const std::wstring top = folder.makeFolder(L"top");
    const std::wstring work = folder.makeFolder(L"top\\work");
    const std::wstring sub = folder.makeFolder(L"top\\work\\sub");
    const std::wstring file = folder.writeFile(L"top\\work\\notes.txt", "x");
    FolderPane& p = make();
    ShellList& list = p.list();
    showFolder(list, work);
    SetFocus(list.listView());

    doubleClickItem(list, L"notes.txt");
    EXPECT_EQ(list.path(), work);
    EXPECT_EQ(p.visitCountOf(file), 1);
    doubleClickItem(list, L"sub");
    ASSERT_EQ(list.path(), sub);
    EXPECT_EQ(counts(work), (std::vector<std::wstring>{countLine(L"0001", file), countLine(L"0001", sub)}));

    doubleClickEmptySpace(list);
    ASSERT_EQ(list.path(), work);
    doubleClickEmptySpace(list);
    ASSERT_EQ(list.path(), top);
    EXPECT_EQ(counts(top), (std::vector<std::wstring>{countLine(L"0002", work)}));
    EXPECT_TRUE(reportedErrors.empty());
}

// After clearing, the folder's log is gone and nothing of it is held.
TEST_F(VisitLogTest, ClearingForgetsTheFoldersLog) {
    const std::wstring work = folder.makeFolder(L"work");
    const std::wstring sub = folder.makeFolder(L"work\\sub");
    FolderPane& p = make();
    ShellList& list = p.list();
    showFolder(list, work);
    showFolder(list, sub);
    showFolder(list, work);
    ASSERT_EQ(p.visitCountOf(sub), 1);
    p.clearVisitLog();
    EXPECT_EQ(p.visitCountOf(sub), 0);
    EXPECT_TRUE(counts(work).empty());
    EXPECT_TRUE(recent(work).empty());
    EXPECT_FALSE(fileutil::fileExists(lastVisitFile(work)));
    showFolder(list, sub);
    showFolder(list, work);
    EXPECT_EQ(p.visitCountOf(sub), 1) << "counted again from the start";
}

namespace {
std::uint64_t now() {
    FILETIME t;
    GetSystemTimeAsFileTime(&t);
    return std::uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}
}  // namespace

// Entering a folder keeps the moment beside its logs, written off the user-interface thread, in
// a folder of its own that an older installation lacks; a file far too big for a time is set
// aside. Without the cache folder nothing is kept.
TEST_F(VisitLogTest, EnteringAFolderKeepsTheMomentOfTheVisit) {
    const std::wstring work = folder.makeFolder(L"work");
    const std::wstring other = folder.makeFolder(L"other");
    FolderPane& p = make();
    ShellList& list = p.list();
    const auto keptTime = [&](const std::wstring& ofFolder) -> std::optional<std::uint64_t> {
        const auto bytes = readFileBytes(lastVisitFile(ofFolder));
        return bytes ? parseLastVisit(*bytes) : std::nullopt;
    };

    const std::uint64_t before = now();
    showFolder(list, work);
    ASSERT_TRUE(guitest::pumpUntil([&] { return keptTime(work).has_value(); }, 5s));
    EXPECT_GE(*keptTime(work), before);
    EXPECT_LE(*keptTime(work), now());

    const std::string tooBig(100, '7');
    folder.writeFile(lastVisitFile(other).substr(folder.path().size()), tooBig);
    showFolder(list, other);
    EXPECT_EQ(folder.readFile(lastVisitFile(other).substr(folder.path().size()) + L".bad"), tooBig);
    ASSERT_TRUE(guitest::pumpUntil([&] { return keptTime(other).has_value(); }, 5s));

    std::filesystem::remove_all(folder / L"cache");
    showFolder(list, work);
    guitest::pumpFor(200ms);  // the background write would be done by now
    EXPECT_FALSE(folder.exists(L"cache"));
    EXPECT_TRUE(reportedErrors.empty());
}
