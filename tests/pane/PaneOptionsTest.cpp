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
