#include "core/DriveBar.h"

#include <gtest/gtest.h>

TEST(DriveBar, DriveLetterOfANodesText) {
    struct Case { std::wstring_view text; std::optional<wchar_t> letter; };
    const Case cases[] = {
        {L" (C:)", L'C'},           // as Wine's My Computer names its drives
        {L"本地磁盘 (D:)", L'D'},
        {L"Data (z:)", L'z'},
        {L"Control Panel", std::nullopt},
        {L"(C)", std::nullopt},
        {L"(:)", std::nullopt},
        {L"(CD:)", std::nullopt},    // two characters
        {L"(1:)", std::nullopt},     // no letter
        {L"Old (x) (E:)", std::nullopt},  // the first "(" counts
        {L"Backup (F:", std::nullopt},
        {L"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(driveLetterOfNode(c.text), c.letter) << testing::PrintToString(std::wstring(c.text));
}

// A 50-pixel bar at the text's left, 2 pixels below its top and 3 above its bottom; the used
// part is the used share of the 50 pixels, rounded down.
TEST(DriveBar, BarAndUsedPartFromTheTextRectangle) {
    const BarRect text{40, 100, 75, 120};
    const BarRect bar{40, 102, 90, 117};
    struct Case { double percent; int usedRight; };
    const Case cases[] = {
        {0, 40},        // an empty drive, or one of no size: an empty bar
        {100, 90},      // a full drive: all 50 pixels
        {50, 65},
        {1.99, 40},
        {2, 41},
        {99.99, 89},
        {33.34, 56},
    };
    for (const auto& c : cases) {
        const DriveBar drawn = driveBar(text, c.percent);
        EXPECT_EQ(drawn.bar, bar) << c.percent;
        EXPECT_EQ(drawn.used, (BarRect{40, 102, c.usedRight, 117})) << c.percent;
    }
}
