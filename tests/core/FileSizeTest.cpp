/*
 * Checks the text of a file size and the used share of a disk. A unit gives way to the next only
 * above 1024 of it, GB is the last, and at most two decimals are kept: 1100 bytes are 1.074 KB,
 * shown as 1.07.
 */
#include "core/FileSize.h"

#include <gtest/gtest.h>

TEST(FileSize, Format) {
    struct Case { std::int64_t size; std::wstring text; };
    const Case cases[] = {
        {0, L"0 bytes"},
        {1, L"1 bytes"},
        {-5, L"-5 bytes"},
        {1024, L"1024 bytes"},
        {1025, L"1 KB"},
        {1536, L"1.5 KB"},
        {1048576, L"1024 KB"},
        {1048577, L"1 MB"},
        {1073741824, L"1024 MB"},
        {1073741824LL * 3 / 2, L"1.5 GB"},
        {1288490189, L"1.2 GB"},
        {1100, L"1.07 KB"},
        {5LL * 1024 * 1073741824, L"5120 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatFileSize(c.size), c.text) << c.size;
    EXPECT_EQ(formatFileSize(1536, L','), L"1,5 KB");
}

TEST(FileSize, DiskUsedPercent) {
    // A disk of no size gives 0 percent, not a division by zero.
    EXPECT_DOUBLE_EQ(diskUsedPercent(0, 0), 0);
    EXPECT_DOUBLE_EQ(diskUsedPercent(1000, 250), 75);
    EXPECT_NEAR(diskUsedPercent(3, 1), 66.67, 1e-9);   // free 33.33 %, read back with two decimals
    EXPECT_DOUBLE_EQ(diskUsedPercent(100, 100), 0);
}
