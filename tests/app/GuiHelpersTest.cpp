/*
 * Checks the GUI test helpers against a real window: pumping until a condition holds, reading the
 * caption, saving a screenshot and giving up on time.
 */
#include <gtest/gtest.h>

#include "support/GuiTest.h"

using namespace std::chrono_literals;

TEST(GuiHelpers, PumpScreenshotAndTimeOut) {
    guitest::TestWindow window(L"帮助 tidewren", 320, 200);
    HWND label = CreateWindowExW(0, L"STATIC", L"潮鹪资源管理器", WS_CHILD | WS_VISIBLE, 20, 20, 200, 40, window.handle(),
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(label);
    ShowWindow(window.handle(), SW_SHOWNORMAL);
    ASSERT_TRUE(guitest::pumpUntil([&] { return IsWindowVisible(window.handle()) != FALSE; }));
    EXPECT_EQ(guitest::windowText(window.handle()), L"帮助 tidewren");
    guitest::pumpQueue();
    const std::wstring shot = guitest::saveScreenshot(window.handle(), L"gui-helpers");
    // More than two colours shows that the picture isn't a blank area.
    EXPECT_GT(guitest::distinctColours(shot), 2);
    // A condition that is never met must end in false after 50 ms.
    EXPECT_FALSE(guitest::pumpUntil([] { return false; }, 50ms));
}
