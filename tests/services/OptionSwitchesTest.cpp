/*
 * Checks how OptionSwitches ties each switch to a section, key, default and stored form. One test
 * walks a table, setting each switch away from its default and back while reading the stored text
 * through settings(). The other rewrites system.ini directly and shows that isOn() keeps its
 * earlier answer until load() is called.
 */
#include "services/OptionSwitches.h"

#include <gtest/gtest.h>

#include "services/Services.h"
#include "services/Settings.h"
#include "support/ServicesFixture.h"

using OptionSwitchesTest = ServicesFixture;
using Switch = OptionSwitches::Switch;

namespace {
struct Stored {
    Switch value;
    const wchar_t* section;
    const wchar_t* key;
    bool defaultValue;
    // The text stored for on; off is stored as 0 for every switch. MaxLength takes 1 where the
    // other keys take -1.
    const wchar_t* whenOn;
};
const Stored storedSwitches[] = {
    {Switch::TreeTips, L"common", L"Tootip_Tree", true, L"-1"},
    {Switch::ListTips, L"common", L"Tootip_List", false, L"-1"},
    {Switch::QuickLaunchTips, L"common", L"Tootip_QLaunch", true, L"-1"},
    {Switch::SideListTips, L"common", L"Tootip_SideList", true, L"-1"},
    {Switch::ReopenTabs, L"common", L"Startup_LoadHistory", true, L"-1"},
    {Switch::NewTabAtCurrentFolder, L"common", L"New_tab_at_current_folder", false, L"-1"},
    {Switch::DeleteWithoutAsking, L"common", L"List_DelFileNoConfirm", false, L"-1"},
    {Switch::HoverSwitchesGroup, L"common", L"QuickLaunch_MouseEnterChange", true, L"-1"},
    {Switch::VisitColouring, L"FilePreview", L"MaxLength", false, L"1"},
};
}  // namespace

TEST_F(OptionSwitchesTest, EachSwitchHasItsKeyAndDefault) {
    // Fails when the rows and OptionSwitches::count differ, so a switch counted there cannot go
    // untested.
    ASSERT_EQ(std::size(storedSwitches), size_t(OptionSwitches::count));
    for (const Stored& s : storedSwitches) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(s.key)));
        EXPECT_EQ(switches().isOn(s.value), s.defaultValue) << "nothing stored: the default";
        // Away from the default first, so that the change must show: TreeTips, on by default,
        // stores 0 here and -1 when set back, while ListTips stores -1 and then 0.
        switches().set(s.value, !s.defaultValue);
        EXPECT_EQ(switches().isOn(s.value), !s.defaultValue);
        EXPECT_EQ(settings().value(s.section, s.key), s.defaultValue ? L"0" : s.whenOn) << "stored at once";
        switches().set(s.value, s.defaultValue);
        EXPECT_EQ(settings().value(s.section, s.key), s.defaultValue ? s.whenOn : L"0");
    }
}

TEST_F(OptionSwitchesTest, LoadTakesWhatTheFileSaysNow) {
    folder.writeFile(L"config\\system.ini",
                     "[common]\r\nTootip_Tree=0\r\nTootip_List=True\r\nNew_tab_at_current_folder=maybe\r\n"
                     "[FilePreview]\r\nMaxLength=2\r\n");
    EXPECT_TRUE(switches().isOn(Switch::TreeTips)) << "read when the services started, before the file changed";
    switches().load();
    EXPECT_FALSE(switches().isOn(Switch::TreeTips));
    EXPECT_TRUE(switches().isOn(Switch::ListTips));
    EXPECT_FALSE(switches().isOn(Switch::NewTabAtCurrentFolder)) << "garbage gives the default";
    EXPECT_FALSE(switches().isOn(Switch::VisitColouring)) << "only 1 switches the colouring on";
    // Replaces the whole file, so the [common] keys are gone as well and MaxLength goes from 2 to
    // 1.
    folder.writeFile(L"config\\system.ini", "[FilePreview]\r\nMaxLength=1\r\n");
    switches().load();
    EXPECT_TRUE(switches().isOn(Switch::VisitColouring));
}
