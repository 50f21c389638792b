/*
 * Checks how a path is split into clickable-style captions with the path each one leads to, and
 * how a tab caption is made from a folder name. Captions are shortened by bytes in code page 936
 * without splitting a character, while the paths keep the full names. When there are more parts
 * than allowed, the leading ones are dropped.
 */
#include "core/PathSegments.h"

#include <gtest/gtest.h>


// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PathSegment and not move into the unnamed one below.
void PrintTo(const PathSegment& s, std::ostream* os) {
    *os << testing::PrintToString(s.caption) << " -> " << testing::PrintToString(s.path);
}

namespace {
// 1 + 19 * 2 = 39 GBK bytes; byte 30 is the first half of the 15th character, which goes whole.
const std::wstring longName = L"a二零零九年夏天去海边拍的照片全都在这里";
// The a and 14 double-byte characters make 29 bytes; the dots come on top of the 30-byte limit.
const std::wstring longNameCut = L"a二零零九年夏天去海边拍的照片...";
}  // namespace

TEST(PathSegments, OneSegmentPerFolder) {
    struct Case { std::wstring path; std::vector<PathSegment> segments; };
    // A path gives the same segments with or without its final backslash, and each caption and
    // path ends in one. That backslash is added after the cut, so it does not count towards the
    // limit. A network path starts with the server, whose caption lacks the two leading
    // backslashes.
    const Case cases[] = {
        {L"C:\\", {{L"C:\\", L"C:\\"}}},
        {L"C:\\Windows\\System32\\",
         {{L"C:\\", L"C:\\"}, {L"Windows\\", L"C:\\Windows\\"}, {L"System32\\", L"C:\\Windows\\System32\\"}}},
        {L"C:\\Windows\\System32",
         {{L"C:\\", L"C:\\"}, {L"Windows\\", L"C:\\Windows\\"}, {L"System32\\", L"C:\\Windows\\System32\\"}}},
        {L"D:\\资料\\" + longName + L"\\x",
         {{L"D:\\", L"D:\\"},
          {L"资料\\", L"D:\\资料\\"},
          {longNameCut + L"\\", L"D:\\资料\\" + longName + L"\\"},
          {L"x\\", L"D:\\资料\\" + longName + L"\\x\\"}}},
        // Exactly 30 bytes stay whole.
        {L"E:\\零一二三四五六七八九十百千万亿",
         {{L"E:\\", L"E:\\"}, {L"零一二三四五六七八九十百千万亿\\", L"E:\\零一二三四五六七八九十百千万亿\\"}}},
        {L"\\\\server\\share\\dir",
         {{L"server\\", L"\\\\server\\"},
          {L"share\\", L"\\\\server\\share\\"},
          {L"dir\\", L"\\\\server\\share\\dir\\"}}},
        {L"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathSegments(c.path), c.segments) << testing::PrintToString(c.path);
}

TEST(PathSegments, ADeepPathShowsItsLastFolders) {
    struct Case { int parts; std::size_t maxSegments; std::size_t shown; };
    const Case cases[] = {{25, 20, 20}, {20, 20, 20}, {21, 20, 20}, {5, 2, 2}, {5, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts << " parts, at most " << c.maxSegments);
        // C:\p1\p2\... : part i (0 = the drive) ends after the i-th folder.
        std::vector<std::wstring> cumulative{L"C:\\"};
        // The drive is part 0, so 25 parts mean the drive and p1 to p24.
        for (int i = 1; i < c.parts; ++i) cumulative.push_back(cumulative.back() + L"p" + std::to_wstring(i) + L"\\");

        const auto segments = pathSegments(cumulative.back(), c.maxSegments);
        // The loop relies on this size: with more segments than expected, part would run past the
        // end of cumulative.
        ASSERT_EQ(segments.size(), c.shown);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            // With 25 parts and 20 shown, the first segment is part 5, captioned p5.
            const std::size_t part = c.parts - c.shown + i;
            EXPECT_EQ(segments[i].path, cumulative[part]);
            EXPECT_EQ(segments[i].caption, (part == 0 ? L"C:" : L"p" + std::to_wstring(part)) + L"\\");
        }
    }
}

TEST(PathSegments, TabCaption) {
    const std::wstring name25 = L"abcdefghijklmnopqrstuvwxy";
    struct Case { std::wstring node, path, caption; };
    // The limit is 20 bytes of the name; the drive prefix and the dots are not counted. A network
    // path gets no prefix, but its name is still cut.
    const Case cases[] = {
        {name25, L"D:\\Music\\" + name25, L"(D:) abcdefghijklmnopqrst..."},
        {L"Music", L"D:\\Music", L"(D:) Music"},
        {L"a", L"C:\\a", L"(C:) a"},
        // 23 bytes: the 10th character would end at byte 21.
        {L"a我的音乐收藏夹里的老歌", L"D:\\a我的音乐收藏夹里的老歌", L"(D:) a我的音乐收藏夹里的..."},
        // Roots and folders without a path show their name whole, however long.
        {L"本地磁盘 (C:) 系统和程序都在这里", L"C:\\", L"本地磁盘 (C:) 系统和程序都在这里"},
        {L"控制面板里的所有控制面板项", L"", L"控制面板里的所有控制面板项"},
        {name25, L"\\\\server\\share", L"abcdefghijklmnopqrst..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tabCaption(c.node, c.path), c.caption) << testing::PrintToString(c.path);
}
