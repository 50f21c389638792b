/*
 * Pins the log timestamp text: month first and unpadded, time fields padded, milliseconds three
 * digits.
 */
#include "core/LogLine.h"

#include <gtest/gtest.h>

TEST(LogLine, Timestamp) {
    EXPECT_EQ(formatLogTimestamp({2026, 3, 7, 9, 5, 2, 7}, L"/", L":"), L"3/7/2026 09:05:02:007");
    EXPECT_EQ(formatLogTimestamp({2026, 12, 15, 23, 59, 59, 999}, L"-", L"."), L"12-15-2026 23.59.59.999");
}
