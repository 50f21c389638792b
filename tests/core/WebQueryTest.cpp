/*
 * Pins the byte-level encoding of search text and the address built around it. Text is encoded
 * byte by byte with lowercase hex and a plus for a space; the address builder inserts an already
 * encoded query unchanged.
 */
#include "core/WebQuery.h"

#include <gtest/gtest.h>

TEST(WebQuery, EncodesGbkBytesForAnAddress) {
    struct Case { std::string bytes; std::string encoded; };
    // The explicit length 4 keeps the bytes after the leading zero, which a plain literal would
    // lose.
    const Case cases[] = {
        {"\xd6\xd0\xce\xc4 a&b", "%d6%d0%ce%c4+a%26b"},  // 中文 a&b
        {"AZaz09!$'()*-.@_", "AZaz09!$'()*-.@_"},
        {"a+b=c?d/e#f%g", "a%2bb%3dc%3fd%2fe%23f%25g"},
        {"  ", "++"},
        {"~\"<>,;:", "%7e%22%3c%3e%2c%3b%3a"},
        {std::string("\x00\x7f\x80\xff", 4), "%00%7f%80%ff"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(encodeWebQuery(c.bytes), c.encoded) << c.encoded;
}

TEST(WebQuery, AddressPutsTheQueryRightAfterTheKey) {
    EXPECT_EQ(webSearchAddress("www.baidu.com", "/baidu", "word", "%d6%d0+a"), "http://www.baidu.com/baidu?word=%d6%d0+a");
    EXPECT_EQ(webSearchAddress("127.0.0.1:8080", "/search", "q", ""), "http://127.0.0.1:8080/search?q=");
}
