/*
 * Checks that texts fill the %s and %d places in order and that numbers are written without
 * needless digits.
 */
#include "core/Format.h"

#include <gtest/gtest.h>

TEST(Format, FillsPlacesInOrder) {
    EXPECT_EQ(fillFormat(L"总容量: %s\t\r剩余空间: %s", {L"1 GB", L"2 KB"}), L"总容量: 1 GB\t\r剩余空间: 2 KB");
    EXPECT_EQ(fillFormat(L"已选择%d个文件对象", {L"3"}), L"已选择3个文件对象");
    // A place left without a text becomes empty.
    EXPECT_EQ(fillFormat(L"%s (%s*%s)", {L"a.png", L"4"}), L"a.png (4*)");
    // Only the doubled sign turns into one; an unknown %x and a lone % stay as written.
    EXPECT_EQ(fillFormat(L"100%% %x %", {}), L"100% %x %");
}

TEST(Format, ShortestDecimalReadsBackTheSame) {
    EXPECT_EQ(shortestDecimal(1.0), L"1");
    EXPECT_EQ(shortestDecimal(1.5), L"1.5");
    EXPECT_EQ(shortestDecimal(2.25), L"2.25");
    EXPECT_EQ(shortestDecimal(0.1), L"0.1");
    EXPECT_EQ(shortestDecimal(10.0), L"10");
}
