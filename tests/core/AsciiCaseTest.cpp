#include "core/AsciiCase.h"

#include <gtest/gtest.h>

// Only A..Z fold: other scripts and the letters beyond ASCII stay as they are, as the
// system's setting keys and the recycle bin names compare.
TEST(AsciiCase, OnlyAsciiLettersFold) {
    EXPECT_EQ(lowerAscii(L"C:\\$Recycle.Bin\\ÉÀ Ω 潮"), L"c:\\$recycle.bin\\ÉÀ Ω 潮");
    struct Case { std::wstring a, b; bool equal; };
    const Case cases[] = {
        {L"Tootip_Tree", L"TOOTIP_tree", true},
        {L"", L"", true},
        {L"True", L"true ", false},
        {L"É", L"é", false},
        {L"[@", L"{`", false},  // the neighbours of A..Z and a..z do not fold
    };
    for (const auto& c : cases)
        EXPECT_EQ(equalsIgnoreCaseAscii(c.a, c.b), c.equal) << testing::PrintToString(c.a) << testing::PrintToString(c.b);
}
