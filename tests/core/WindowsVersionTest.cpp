/*
 * Checks the mapping from version facts to a small integer code through one table; 0 is the result
 * for versions without a code, such as 5.3, 6.2 and 10.0.
 */
#include "core/WindowsVersion.h"

#include <gtest/gtest.h>

TEST(WindowsVersion, ClassificationTable) {
    // major, minor, product type, suite mask, processor architecture, R2 metric; code
    struct Case { WindowsVersionFacts facts; int code; };
    // Under 5.2 the suite mask and R2 metric matter too. Mask 0x8000 with the metric set gives 9,
    // while 0x8001 with it set gives 10, so testing only bit 0x8000 before the metric would turn
    // that last row into 9.
    const Case cases[] = {
        {{4, 0, 1, 0, 0, false}, 1},
        {{4, 1, 1, 0, 0, false}, 2},
        {{4, 10, 1, 0, 0, false}, 0},
        {{4, 9, 1, 0, 0, false}, 3},
        {{4, 90, 1, 0, 0, false}, 0},
        {{5, 0, 1, 0, 0, false}, 4},
        {{5, 0, 3, 0, 0, false}, 5},
        {{5, 1, 1, 0, 0, false}, 6},
        {{5, 2, 1, 0, 9, false}, 7},
        {{5, 2, 1, 0x8000, 9, true}, 7},      // the first matching row wins
        {{5, 2, 3, 0x8000, 9, true}, 9},
        {{5, 2, 1, 0x8000, 0, false}, 9},
        {{5, 2, 3, 0x8001, 0, true}, 10},
        {{5, 2, 3, 0, 0, false}, 8},
        {{5, 2, 1, 0, 0, false}, 8},
        {{5, 3, 1, 0, 0, false}, 0},
        {{6, 0, 1, 0, 9, false}, 11},
        {{6, 0, 2, 0, 0, false}, 12},
        {{6, 0, 3, 0, 0, false}, 12},
        {{6, 1, 1, 0, 0, false}, 14},
        {{6, 1, 3, 0, 9, false}, 13},
        {{6, 2, 1, 0, 9, false}, 0},
        {{6, 3, 1, 0, 0, false}, 0},
        {{10, 0, 1, 0, 9, false}, 0},
        {{3, 51, 1, 0, 0, false}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowsVersionKindOf(c.facts), c.code)
            << c.facts.major << "." << c.facts.minor << " type " << c.facts.productType;
}
