#include "pane/PaneOptions.h"

#include <gtest/gtest.h>

#include "pane/FakePaneHost.h"
#include "services/Services.h"
#include "services/Settings.h"

using PaneOptionsTest = PaneTest;

TEST_F(PaneOptionsTest, StoredOptionsAreAppliedWithoutWritingThemBack) {
    struct Case { const char* stored; bool easyFilterBarShown, statusPanelShown; };
    const Case cases[] = {
        {"", true, true},
        {"[common]\r\nFile_List_Quick_Filter=0\r\nList_StatusBar_Visible=-1\r\n", false, true},
        {"[common]\r\nFile_List_Quick_Filter=True\r\nList_StatusBar_Visible=0\r\n", true, false},
        {"[common]\r\nFile_List_Quick_Filter=no\r\nList_StatusBar_Visible=?\r\n", true, true},
    };
    FolderPane& p = make();
    for (const Case& c : cases) {
        folder.writeFile(L"config\\system.ini", c.stored);
        const PaneOptions options = PaneOptions::load(settings());
        EXPECT_EQ(options.easyFilterBarShown, c.easyFilterBarShown) << c.stored;
        EXPECT_EQ(options.statusPanelShown, c.statusPanelShown) << c.stored;
        p.applyOptions(options);
        EXPECT_EQ(p.easyFilterBarShown(), c.easyFilterBarShown) << c.stored;
        EXPECT_EQ(p.statusPanelShown(), c.statusPanelShown) << c.stored;
        EXPECT_EQ(p.panelSwitches().showEasyFilterButton().visible, !c.easyFilterBarShown);
        EXPECT_EQ(folder.readFile(L"config\\system.ini"), c.stored) << "applying writes nothing";
    }
}

// Only the user's own switching is stored; the splitter's moves once the pane took the stored
// position at its first fill.
TEST_F(PaneOptionsTest, TheUsersSwitchesAreStored) {
    folder.writeFile(L"config\\system.ini", "[common]\r\nStartup_SPMain_Position=222\r\n");
    FolderPane& p = make();
    EXPECT_EQ(p.treeListSplitter().position(), 222);
    p.toggleStatusPanel();
    EXPECT_FALSE(p.statusPanelShown());
    EXPECT_EQ(p.panelSwitches().statusPanelToggle().caption, L"显示状态栏");
    EXPECT_EQ(settings().common(L"List_StatusBar_Visible"), L"0");
    p.toggleStatusPanel();
    EXPECT_EQ(p.panelSwitches().statusPanelToggle().caption, L"隐藏状态栏");
    EXPECT_EQ(settings().common(L"List_StatusBar_Visible"), L"-1");
    p.treeListSplitter().setPosition(250);
    EXPECT_EQ(settings().common(L"Startup_SPMain_Position"), L"250");
}

namespace {
void clickHotSpot(Splitter& splitter) {
    const RECT hot = splitter.hotSpotRect();
    const POINT at{(hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2};
    SendMessageW(splitter.handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(splitter.handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

int widthOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r.right - r.left;
}
}  // namespace

// The hot spot folds the tree away for the list and brings it back; the fold is not stored, so
// the next pane opens with its tree.
TEST_F(PaneOptionsTest, TheSplittersHotSpotFoldsTheTreeAndIsNotStored) {
    folder.writeFile(L"config\\system.ini", "[common]\r\nStartup_SPMain_Position=222\r\n");
    FolderPane& p = make();
    Splitter& splitter = p.treeListSplitter();
    const int width = widthOf(splitter.handle());
    clickHotSpot(splitter);
    EXPECT_FALSE(IsWindowVisible(splitter.pane(0)));
    EXPECT_TRUE(IsWindowVisible(p.list().listView()));
    EXPECT_EQ(widthOf(splitter.pane(1)), width - 7);
    EXPECT_EQ(settings().common(L"Startup_SPMain_Position"), L"222");
    clickHotSpot(splitter);
    EXPECT_TRUE(IsWindowVisible(splitter.pane(0)));
    EXPECT_EQ(splitter.position(), 222);

    clickHotSpot(splitter);
    EXPECT_EQ(make().treeListSplitter().position(), 222) << "a pane made while another's tree is folded";
    EXPECT_TRUE(IsWindowVisible(pane->treeListSplitter().pane(0)));
    EXPECT_EQ(settings().common(L"Startup_SPMain_Position"), L"222");
}

// A stored position that leaves the list too narrow to use, however it got there, is taken as
// the widest that leaves the list its room, and that is what is stored from then on.
TEST_F(PaneOptionsTest, AStoredPositionThatHidesTheListIsClamped) {
    for (const char* stored : {"993", "5000"}) {
        folder.writeFile(L"config\\system.ini", std::string("[common]\r\nStartup_SPMain_Position=") + stored + "\r\n");
        FolderPane& p = make();
        Splitter& splitter = p.treeListSplitter();
        const int width = widthOf(splitter.handle());
        EXPECT_EQ(splitter.position(), width - 7 - 200) << stored;
        EXPECT_GE(widthOf(p.list().listView()), 200) << stored;
        EXPECT_TRUE(IsWindowVisible(p.list().listView()));
        EXPECT_EQ(settings().common(L"Startup_SPMain_Position"), std::to_wstring(width - 7 - 200));
    }
}
