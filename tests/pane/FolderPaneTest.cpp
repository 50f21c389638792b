/*
 * These tests run a pane against a recording host and a temporary folder, and check what the user
 * would notice: tab captions, history, path bar, keys and the reading hint. Each test makes its
 * pane through the fixture, then opens a folder or hands it a message. Start folders and finished
 * listings arrive through the message queue, so a test has to pump before it looks for them. A
 * check placed before the pump therefore shows what happens at once, and one after it what comes
 * later.
 */
#include "pane/FolderPane.h"

#include <atomic>

#include <gtest/gtest.h>

#include "core/PathSegments.h"
#include "pane/FakePaneHost.h"
#include "platform/win/Timer.h"
#include "platform/win/WorkPool.h"
#include "services/Services.h"
#include "support/ShellRecorder.h"

using namespace std::chrono_literals;

using FolderPaneTest = PaneTest;

TEST_F(FolderPaneTest, AMadePaneShowsTheDesktopAndNamesItsTabOnTheWay) {
    FolderPane& p = make();
    ASSERT_EQ(host.captions.size(), 1u) << "the Desktop is listed once the pane is ready";
    // The second caption arrives only while messages are pumped, so two captions also serve other
    // tests as the sign that the pane has finished starting.
    ASSERT_TRUE(guitest::pumpUntil([&] { return host.captions.size() == 2; }, 5s));
    EXPECT_TRUE(p.list().folder().isDesktop());
    EXPECT_EQ(host.captions[0], p.list().folder().displayName()) << "the tree's Desktop node first";
    EXPECT_EQ(host.captions[1], tabCaption(host.captions[0], p.list().path())) << "then the folder change's caption";
    EXPECT_EQ(p.navigation().history().entries(), std::vector<std::wstring>{p.list().path()});
    EXPECT_FALSE(p.startFolder());
    EXPECT_EQ(p.folderToRemember(), p.list().path());
    EXPECT_TRUE(host.opened.empty());
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(FolderPaneTest, AStartFolderOpensWhenThePaneIsReadyAndIsRememberedTillThen) {
    const std::wstring music = folder.makeFolder(L"Music 音乐");
    FolderPane& p = make();
    // The target is only kept at first: startFolder() holds it and folderToRemember() prefers it
    // to the list's path. Once it has opened, startFolder() is empty and the list's own path is
    // remembered.
    p.openWhenReady(FolderTarget::atPath(music));
    EXPECT_TRUE(p.list().folder().isDesktop()) << "not at once";
    ASSERT_TRUE(p.startFolder());
    EXPECT_EQ(p.folderToRemember(), music) << "a tab closed now keeps its folder";
    ASSERT_TRUE(shows(music));
    EXPECT_FALSE(p.startFolder());
    // The first caption is compared with itself, so this really checks that there are exactly two
    // and that the second names the music folder. A listing of the Desktop on the way would have
    // added a third.
    EXPECT_EQ(host.captions, (std::vector<std::wstring>{host.captions[0], L"(C:) Music 音乐"}))
        << "the Desktop is never listed on the way";
    EXPECT_EQ(p.navigation().history().entries(), std::vector<std::wstring>{music});
    EXPECT_EQ(p.folderToRemember(), music);

    // Handed later, it opens on the pane's next tick.
    const std::wstring later = folder.makeFolder(L"later");
    p.openWhenReady(FolderTarget::atPath(later));
    ASSERT_TRUE(shows(later));

    // A blank target is none.
    p.openWhenReady(FolderTarget::blank());
    // Checked without pumping, so the blank target must not be held even until the next tick.
    EXPECT_FALSE(p.startFolder());
}

// The caption names the folder shown, also one the tree does not list (made unseen after the
// tree listed its parent, as on a share that tells no changes).
TEST_F(FolderPaneTest, TheCaptionNamesTheFolderShownWhereverItLies) {
    const std::wstring pics = folder.makeFolder(L"pics");
    FolderPane& p = make();
    p.openWhenReady(FolderTarget::atPath(pics));
    ASSERT_TRUE(shows(pics));
    const ShellTree& tree = p.controls().tree();
    // The order matters: pics is expanded while still empty and the list stops watching before the
    // subfolders are made. Made earlier, they would be listed in the tree and the case would not
    // arise.
    TreeView_Expand(tree.treeView(), tree.selected(), TVE_EXPAND);  // pics's folders listed: none
    p.list().setWatching(false);
    const std::wstring deep = folder.makeFolder(L"pics\\p300d");
    const std::wstring deeper = folder.makeFolder(L"pics\\p300d\\原图");
    // Goes down through two folders the tree has not listed, then back to one it has; for p300d
    // the caption is "(C:) p300d".
    for (const std::wstring& below : {deep, deeper, pics}) {
        showFolder(p.list(), below);  // as a double click or a breadcrumb's menu goes
        ASSERT_TRUE(guitest::pumpUntil([&] { return p.list().path() == below; }, 5s));
        EXPECT_EQ(host.captions.back(), L"(C:) " + lastFolderName(below));
    }
}

TEST_F(FolderPaneTest, TheDesktopAsStartFolderOnlyNamesTheTab) {
    FolderPane& p = make();
    ASSERT_TRUE(guitest::pumpUntil([&] { return host.captions.size() == 2; }, 5s)) << "ready, as a spare";
    const std::size_t captions = host.captions.size();
    const auto history = p.navigation().history().entries();
    p.openWhenReady(FolderTarget::atPath(host.desktop));
    // The target being dropped is the sign that it was dealt with, since neither the folder shown
    // nor the history changes.
    ASSERT_TRUE(guitest::pumpUntil([&] { return !p.startFolder(); }, 2s));
    EXPECT_TRUE(p.list().folder().isDesktop()) << "still the Desktop itself, not its folder on disk";
    EXPECT_EQ(p.navigation().history().entries(), history);
    ASSERT_EQ(host.captions.size(), captions + 1);
    EXPECT_EQ(host.captions.back(), host.captions[captions - 1]);
}

// The road of one folder change: the tab's caption first, then the history, then the path bar.
TEST_F(FolderPaneTest, AFolderChangeNamesTheTabBeforeItIsRememberedAndShownOnThePathBar) {
    const std::wstring work = folder.makeFolder(L"work");
    FolderPane& p = make();
    std::size_t historyAtCaption = 0;
    std::wstring lastSegmentAtCaption = L"?";
    // Runs inside the caption call, so it catches the history and path bar as they stand at that
    // moment. It refers to locals of this test, which is why it is taken off the host at the end.
    host.onCaption = [&] {
        historyAtCaption = p.navigation().history().entries().size();
        lastSegmentAtCaption.clear();
        // Each segment in use overwrites the one before, which leaves the deepest.
        for (int i = 0; i < PathBar::maxPathSegments; ++i)
            if (!p.pathBar().segmentTarget(i).empty()) lastSegmentAtCaption = p.pathBar().segmentTarget(i);
    };
    const std::size_t before = p.navigation().history().entries().size();
    p.open(FolderTarget::atPath(work));
    waitListed(p.list());
    EXPECT_EQ(historyAtCaption, before);
    EXPECT_NE(lastSegmentAtCaption, withTrailingBackslash(work));
    EXPECT_EQ(p.navigation().history().entries().back(), work);
    int last = 0;
    while (last + 1 < PathBar::maxPathSegments && !p.pathBar().segmentTarget(last + 1).empty()) ++last;
    EXPECT_EQ(p.pathBar().segmentTarget(last), withTrailingBackslash(work));
    host.onCaption = nullptr;
}

TEST_F(FolderPaneTest, KeysReachTheirPartsAndOthersPassOn) {
    const std::wstring a = folder.makeFolder(L"a"), b = folder.makeFolder(L"a\\b");
    FolderPane& p = make();
    p.open(FolderTarget::atPath(a));
    waitListed(p.list());
    p.open(FolderTarget::atPath(b));
    waitListed(p.list());
    HWND list = p.list().listView();
    // The cases run in order on one pane, each starting where the one before ended. With a then b
    // in the history and b shown, Ctrl+B gives a, Ctrl+N gives b, and so on; from Alt+Up onwards
    // the pane stays at a.
    struct Case {
        UINT message;
        WPARAM key;
        // used is the expected result of preTranslateMessage: true when the pane took the key,
        // false when it passes on.
        bool alt, control, used;
        std::wstring shown;  // afterwards
    } cases[] = {
        {WM_KEYDOWN, 'B', false, true, true, a},                // Ctrl+B back
        {WM_KEYDOWN, 'N', false, true, true, b},                // Ctrl+N forward
        {WM_SYSKEYDOWN, VK_LEFT, true, false, true, a},         // Alt+Left
        {WM_SYSKEYDOWN, VK_RIGHT, true, false, true, b},        // Alt+Right
        {WM_SYSKEYDOWN, VK_UP, true, false, true, a},           // Alt+Up
        {WM_KEYDOWN, 'B', false, false, false, a},              // B alone is the list's
        {WM_SYSKEYDOWN, VK_LEFT, false, false, false, a},       // without Alt
        {WM_SYSKEYDOWN, '7', true, false, true, a},             // an unused history slot
        {WM_KEYDOWN, VK_F5, false, false, true, a},             // F5 lists the folder afresh
    };
    for (const Case& c : cases) {
        // Held until the end of this round, so Ctrl is down while the pane handles the message and
        // up again for the next case. Alt travels in the message instead.
        std::unique_ptr<guitest::HeldKeys> control;
        if (c.control) control = std::make_unique<guitest::HeldKeys>(std::initializer_list<int>{VK_CONTROL});
        const MSG msg = guitest::keyMessage(list, c.message, c.key, c.alt);
        EXPECT_EQ(p.preTranslateMessage(msg), c.used) << c.key;
        EXPECT_EQ(withTrailingBackslash(p.list().path()), withTrailingBackslash(c.shown)) << c.key;
    }
    EXPECT_FALSE(p.preTranslateMessage(guitest::keyMessage(list, WM_CHAR, 'x')));
    // The high word of wParam is the button number; Windows defines 1 and 2 for the extra buttons,
    // so 3 belongs to neither.
    MSG thirdButton{list, WM_XBUTTONUP, MAKEWPARAM(0, 3), 0};
    EXPECT_FALSE(p.preTranslateMessage(thirdButton));

    // Alt+D types a path; F9 and F10 open a tab and a window.
    EXPECT_TRUE(p.preTranslateMessage(guitest::keyMessage(list, WM_SYSKEYDOWN, 'D', true)));
    EXPECT_TRUE(p.pathBar().editing());
    EXPECT_TRUE(p.preTranslateMessage(guitest::keyMessage(list, WM_KEYDOWN, VK_F9)));
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_TRUE(host.opened[0].isBlank());
    ShellRecorder shell;
    // F10 comes as a system key even without Alt, unlike F9 above.
    EXPECT_TRUE(p.preTranslateMessage(guitest::keyMessage(list, WM_SYSKEYDOWN, VK_F10)));
    ASSERT_EQ(shell.requests.size(), 1u);
    EXPECT_EQ(shell.requests[0].parameters, L"NEW_WINDOW_ONLY");
}

TEST_F(FolderPaneTest, TheStatusPanelShowsTheVersion) {
    FolderPane& p = make();
    EXPECT_EQ(p.versionLabel().caption, L"V 1");
    EXPECT_FALSE(p.versionLabel().enabled) << "a label, not a button";
}

// A folder is read on the background work: meanwhile the pane answers and says that it reads,
// and going elsewhere drops the reading, whose items never show.
TEST_F(FolderPaneTest, WhileAFolderIsReadThePaneAnswersAndSaysSo) {
    const std::wstring slow = folder.makeFolder(L"slow");
    const std::wstring other = folder.makeFolder(L"other");
    folder.writeFile(L"slow\\s.txt", "s");
    folder.writeFile(L"other\\o.txt", "o");
    FolderPane& p = make();
    // The pane must be done with its own start before the workers are held, or the Desktop's
    // listing would be stuck behind them.
    ASSERT_TRUE(guitest::pumpUntil([&] { return host.captions.size() == 2; }, 5s));
    waitListed(p.list());

    // Every worker held, as by long reads of other folders.
    std::atomic<int> held{0};
    std::atomic<bool> release{false};
    // Declared after the two atomics its jobs use, so it is destroyed before them.
    WorkOwner blockers(backgroundWork());
    for (unsigned i = 0; i < backgroundWork().threadCount(); ++i)
        blockers.submit(
            WorkPool::Priority::Now,
            [&](const StopToken&) {
                ++held;
                while (!release) Sleep(5);
            },
            [] {});
    // Submitting is not enough: until every job has started, a free worker could still read the
    // slow folder.
    ASSERT_TRUE(guitest::pumpUntil([&] { return held == int(backgroundWork().threadCount()); }, 5s));

    p.open(FolderTarget::atPath(slow));
    EXPECT_EQ(withTrailingBackslash(p.list().path()), withTrailingBackslash(slow)) << "the change is at once";
    EXPECT_TRUE(p.list().listing());
    guitest::pumpQueue();  // the tree follows the change
    int ticks = 0;
    Timer ticker([&] { ++ticks; });
    ticker.start(20);
    // Ten ticks of 20 ms take about 200 ms, and they arrive only if the message loop keeps running
    // during the reading.
    EXPECT_TRUE(guitest::pumpUntil([&] { return ticks >= 10; }, 5s)) << "the window answers";
    const std::wstring shot = guitest::saveScreenshot(sheet.handle(), L"pane-reading-folder");
    EXPECT_TRUE(p.list().listing());
    EXPECT_EQ(p.list().count(), 0);

    // Drawn into the empty list: the reading hint at its top.
    RECT area;
    GetClientRect(p.list().listView(), &area);
    const HDC dc = GetDC(p.list().listView());
    // Sampled near the bottom left corner, away from the hint, as the colour to compare with.
    const COLORREF background = GetPixel(dc, 2, area.bottom - 2);
    // Counts the pixels that differ in the top 40 rows of the middle half: for a list 400 wide, x
    // from 100 to 299. More than 50 means something is written there.
    int hintPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = area.right / 4; x < area.right * 3 / 4; ++x) hintPixels += GetPixel(dc, x, y) != background;
    ReleaseDC(p.list().listView(), dc);
    EXPECT_GT(hintPixels, 50) << shot;

    // The second folder is opened while the first reading still waits, and only then are the
    // workers released, so the dropped reading gets its chance to deliver.
    p.open(FolderTarget::atPath(other));
    release = true;
    waitListed(p.list());
    guitest::pumpFor(100ms);  // the released slow reading would have delivered by now
    ASSERT_EQ(p.list().count(), 1);
    EXPECT_EQ(p.list().displayName(0), L"o.txt");
    EXPECT_TRUE(reportedErrors.empty());
}
