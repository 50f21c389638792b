#include "core/Contrast.h"

#include <gtest/gtest.h>

TEST(Contrast, RatioRunsFromOneForTheSameColourToTwentyOneForBlackOnWhite) {
    EXPECT_DOUBLE_EQ(contrastRatio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(0x3A3D42, 0x3A3D42), 1.0);
    EXPECT_NEAR(contrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);  // the grey that just fails
    // Green weighs most, blue least.
    EXPECT_GT(contrastRatio(0x00FF00, 0x000000), contrastRatio(0xFF0000, 0x000000));
    EXPECT_GT(contrastRatio(0xFF0000, 0x000000), contrastRatio(0x0000FF, 0x000000));
}

TEST(Contrast, TextKeepsItsColourWhereItReadsAndTurnsBlackOrWhiteWhereNot) {
    struct Case { std::uint32_t wanted, backdrop, expected; };
    const Case cases[] = {
        {0x1C2B40, 0xE6EEF9, 0x1C2B40},  // a light skin's text on its own background
        {0xE8EAED, 0x3A3D42, 0xE8EAED},  // the dark skin's text on its own background
        {0xE8EAED, 0xF1F2F3, 0x000000},  // the dark skin's text on a light plate
        {0x1C2B40, 0x202428, 0xFFFFFF},  // dark text on a dark picture
        {0x777777, 0xFFFFFF, 0x000000},  // just short of readable
        {0x767676, 0xFFFFFF, 0x767676},  // just readable
        {0x808080, 0x808080, 0x000000},  // mid grey: black reads better than white
    };
    for (const Case& c : cases)
        EXPECT_EQ(readableTextColour(c.wanted, c.backdrop), c.expected) << std::hex << c.wanted << " on " << c.backdrop;
}
