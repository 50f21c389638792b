#include "core/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, QuotesOneArgument) {
    struct Case { std::wstring argument, quoted; };
    const Case cases[] = {
        {L"C:\\a b\\x.txt", L"\"C:\\a b\\x.txt\""},
        {L"C:\\", L"\"C:\\\\\""},
        {L"C:\\R&D (old)^\\", L"\"C:\\R&D (old)^\\\\\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"", L"\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(quoteArgument(c.argument), c.quoted);
}
