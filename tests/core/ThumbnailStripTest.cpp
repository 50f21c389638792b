#include "core/ThumbnailStrip.h"

#include <gtest/gtest.h>

namespace {
constexpr int cellWidth = ThumbnailStrip::cellWidth, cellHeight = ThumbnailStrip::cellHeight;

PixelImage page(std::uint32_t colour) { return PixelImage(cellWidth, cellHeight, colour); }

// Cells of the colours, stacked.
PixelImage cellsOf(std::initializer_list<std::uint32_t> colours) {
    PixelImage cells(cellWidth, int(colours.size()) * cellHeight);
    int y = 0;
    for (std::uint32_t colour : colours)
        for (int row = 0; row < cellHeight; ++row, ++y)
            for (int x = 0; x < cellWidth; ++x) cells.at(x, y) = colour;
    return cells;
}
}  // namespace

TEST(ThumbnailStrip, KeyIsTheDigestWithTheWideMark) {
    EXPECT_EQ(thumbnailKey(L"d41d8cd98f00b204e9800998ecf8427e"), L"d41d8cd98f00b204e9800998ecf8427e_-1");
    EXPECT_EQ(thumbnailKey(std::nullopt), L"00000000000000000000000000000000_-1");
}

TEST(ThumbnailStrip, CellsAreStackedUnderTheirLowerCasePaths) {
    ThumbnailStrip strip;
    EXPECT_EQ(strip.picture().width, cellWidth);
    EXPECT_EQ(strip.picture().height, cellHeight) << "an empty strip is one blank cell";
    EXPECT_FALSE(strip.cellOf(L"c:\\a.jpg"));

    strip.add(L"C:\\Pics\\A.jpg", page(0xFFFF0000));
    EXPECT_EQ(strip.picture().height, cellHeight) << "the first page takes the blank cell";
    strip.add(L"C:\\Pics\\b.png", page(0xFF00FF00));
    strip.add(L"C:\\Pics\\c.gif", page(0xFF0000FF));
    EXPECT_EQ(strip.picture().height, 3 * cellHeight);
    EXPECT_EQ(strip.names(), (std::vector<std::wstring>{L"c:\\pics\\a.jpg", L"c:\\pics\\b.png", L"c:\\pics\\c.gif"}));
    EXPECT_EQ(strip.picture().at(0, cellHeight), 0xFF00FF00u);
    EXPECT_EQ(strip.picture().at(179, 3 * cellHeight - 1), 0xFF0000FFu);

    const auto second = strip.cellOf(L"c:\\PICS\\B.PNG");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixels, page(0xFF00FF00).pixels);
    EXPECT_EQ(strip.cellOf(L"C:\\pics\\c.gif")->pixels, page(0xFF0000FF).pixels);
}

TEST(ThumbnailStrip, LoadedStripKeepsOnlyNamesThatHaveACell) {
    struct Case {
        const char* what;
        std::vector<std::wstring> names;
        PixelImage cells;
        std::size_t namesKept;
    };
    const Case cases[] = {
        {"as written", {L"a", L"b"}, cellsOf({0xFFFF0000, 0xFF00FF00}), 2},
        {"names longer than cells", {L"a", L"b", L"c"}, cellsOf({0xFFFF0000, 0xFF00FF00}), 2},
        {"a cut last cell", {L"a", L"b"}, resizeCanvas(cellsOf({0xFFFF0000, 0xFF00FF00}), cellWidth, cellHeight + 60,
                                                          CanvasAnchor::topLeft, 0), 1},
        {"another width", {L"a"}, PixelImage(100, cellHeight), 0},
        {"no picture", {L"a"}, PixelImage(), 0},
        {"more cells than names", {L"a"}, cellsOf({0xFFFF0000, 0xFF00FF00, 0xFF0000FF}), 1},
    };
    for (const Case& c : cases) {
        ThumbnailStrip strip(c.names, c.cells);
        EXPECT_EQ(strip.names().size(), c.namesKept) << c.what;
        EXPECT_EQ(strip.picture().width, cellWidth) << c.what;
        EXPECT_EQ(strip.picture().height, int(std::max<std::size_t>(c.namesKept, 1)) * cellHeight) << c.what;
        EXPECT_EQ(bool(strip.cellOf(L"a")), c.namesKept > 0) << c.what;
        EXPECT_FALSE(strip.cellOf(L"c")) << c.what;
        // The next page lands in a cell of its own, after the named ones.
        strip.add(L"Z", page(0xFF123456));
        EXPECT_EQ(strip.cellOf(L"z")->pixels, page(0xFF123456).pixels) << c.what;
        if (c.namesKept > 0) EXPECT_EQ(strip.cellOf(L"a")->at(5, 5), 0xFFFF0000u) << c.what;
        EXPECT_EQ(strip.picture().pixels.size(), std::size_t(strip.picture().width) * strip.picture().height) << c.what;
    }
}
