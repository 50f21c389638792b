/*
 * A strip keeps thumbnails of one fixed size as cells, and a cell, its lower-case path and its
 * optional stamp share one index. The tests fill strips by adding pictures, or load them from one
 * stacked picture or from separate cells, and then read them back by path and by index. Loading
 * pairs names with whole cells from the front and drops what is left over on either side. Stamps
 * leave a strip as text lines and enter another through its constructor.
 */
#include "core/ThumbnailStrip.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {
constexpr int cellWidth = ThumbnailStrip::cellWidth, cellHeight = ThumbnailStrip::cellHeight;

// One colour fills the whole cell, so comparing pixels tells which cell came back.
PixelImage thumbnail(std::uint32_t colour) { return PixelImage(cellWidth, cellHeight, colour); }

// Cells of the colours, stacked.
PixelImage cellsOf(std::initializer_list<std::uint32_t> colours) {
    PixelImage cells(cellWidth, int(colours.size()) * cellHeight);
    // The row runs on from colour to colour: the second colour starts at row cellHeight, the third
    // at twice that.
    int y = 0;
    for (std::uint32_t colour : colours)
        for (int row = 0; row < cellHeight; ++row, ++y)
            for (int x = 0; x < cellWidth; ++x) cells.at(x, y) = colour;
    return cells;
}
}  // namespace

TEST(ThumbnailStrip, KeyIsTheDigestWithTheWideMark) {
    EXPECT_EQ(thumbnailKey(L"d41d8cd98f00b204e9800998ecf8427e"), L"d41d8cd98f00b204e9800998ecf8427e_-1");
    // Without a digest the key has 32 zeros in its place, so all pictures without one share a key.
    EXPECT_EQ(thumbnailKey(std::nullopt), L"00000000000000000000000000000000_-1");
}

// The picture is never less than one cell high, so its height does not tell an empty strip from a
// strip with one thumbnail; the names do.
TEST(ThumbnailStrip, CellsAreStackedUnderTheirLowerCasePaths) {
    ThumbnailStrip strip;
    EXPECT_EQ(strip.picture().width, cellWidth);
    EXPECT_EQ(strip.picture().height, cellHeight) << "an empty strip is one blank cell";
    EXPECT_FALSE(strip.cellOf(L"c:\\a.jpg"));

    strip.add(L"C:\\Pics\\A.jpg", thumbnail(0xFFFF0000));
    EXPECT_EQ(strip.picture().height, cellHeight) << "the first thumbnail takes the blank cell";
    strip.add(L"C:\\Pics\\b.png", thumbnail(0xFF00FF00));
    strip.add(L"C:\\Pics\\c.gif", thumbnail(0xFF0000FF));
    EXPECT_EQ(strip.picture().height, 3 * cellHeight);
    EXPECT_EQ(strip.names(), (std::vector<std::wstring>{L"c:\\pics\\a.jpg", L"c:\\pics\\b.png", L"c:\\pics\\c.gif"}));
    // Cell n starts at row n times cellHeight, so this is the first pixel of the second cell, and
    // the next check reads the last row of the third.
    EXPECT_EQ(strip.picture().at(0, cellHeight), 0xFF00FF00u);
    EXPECT_EQ(strip.picture().at(179, 3 * cellHeight - 1), 0xFF0000FFu);

    const auto second = strip.cellOf(L"c:\\PICS\\B.PNG");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pixels, thumbnail(0xFF00FF00).pixels);
    EXPECT_EQ(strip.cellOf(L"C:\\pics\\c.gif")->pixels, thumbnail(0xFF0000FF).pixels);
}

// The names kept are as many as there are whole cells of the right width, at most all of them. The
// cut picture has cellHeight + 60 rows: one whole cell and a part, so b loses its place.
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
        // With no name kept the height is still one cell, since the larger of 0 and 1 is taken.
        EXPECT_EQ(strip.picture().height, int(std::max<std::size_t>(c.namesKept, 1)) * cellHeight) << c.what;
        EXPECT_EQ(bool(strip.cellOf(L"a")), c.namesKept > 0) << c.what;
        EXPECT_FALSE(strip.cellOf(L"c")) << c.what;
        // The next thumbnail lands in a cell of its own, after the named ones.
        strip.add(L"Z", thumbnail(0xFF123456));
        // With three cells and one name, Z must land at index 1. If the two unnamed cells had
        // stayed, the name and the picture would no longer share an index.
        EXPECT_EQ(strip.cellOf(L"z")->pixels, thumbnail(0xFF123456).pixels) << c.what;
        // Without a kept name the lookup is empty and must not be dereferenced.
        if (c.namesKept > 0) {
            EXPECT_EQ(strip.cellOf(L"a")->at(5, 5), 0xFFFF0000u) << c.what;
        }
        EXPECT_EQ(strip.picture().pixels.size(), std::size_t(strip.picture().width) * strip.picture().height) << c.what;
    }
}

// A picture made again (edited) keeps its one cell: replaced in place, with its new stamp.
TEST(ThumbnailStrip, AddingAPathAgainReplacesItsCellInPlace) {
    ThumbnailStrip strip;
    strip.add(L"C:\\a.jpg", thumbnail(0xFFFF0000), CellStamp{L"k1", 10, 100});
    strip.add(L"C:\\b.jpg", thumbnail(0xFF00FF00), CellStamp{L"k2", 20, 200});
    // The same path in other letter case finds the first entry, so the strip stays at two cells
    // and b keeps index 1.
    strip.add(L"c:\\A.JPG", thumbnail(0xFF0000FF), CellStamp{L"k3", 11, 101});
    EXPECT_EQ(strip.size(), 2u);
    EXPECT_EQ(strip.picture().height, 2 * cellHeight);
    EXPECT_EQ(strip.cellOf(L"c:\\a.jpg")->pixels, thumbnail(0xFF0000FF).pixels);
    EXPECT_EQ(strip.cellOf(L"c:\\b.jpg")->pixels, thumbnail(0xFF00FF00).pixels);
    EXPECT_EQ(strip.stamp(*strip.find(L"C:\\a.jpg")), (CellStamp{L"k3", 11, 101}));
    EXPECT_EQ(strip.find(L"c:\\b.jpg"), 1u);
}

// The times must be compared as 64-bit integers: near 133000000000000000 a double has steps of 16
// and would take the last two values for equal.
TEST(ThumbnailStrip, StampVouchesOnlyForTheSameSizeAndWriteTime) {
    const CellStamp stamp{L"k", 1234, 133000000000000000ull};
    EXPECT_TRUE(stamp.vouchesFor(1234, 133000000000000000ull));
    EXPECT_FALSE(stamp.vouchesFor(1235, 133000000000000000ull));
    EXPECT_FALSE(stamp.vouchesFor(1234, 133000000000000001ull));
}

// The stamps travel as text beside the names; each line says by its path which cell it is for.
TEST(ThumbnailStrip, StampsComeBackWithTheCellsTheyNameAndNothingElse) {
    ThumbnailStrip made;
    made.add(L"C:\\P\\a.jpg", thumbnail(0xFFFF0000), CellStamp{L"aaaa_-1", 5000, 132000000000000001ull});
    made.add(L"C:\\P\\b.jpg", thumbnail(0xFF00FF00));  // made before stamps were kept
    // A stamp of zeros is still a stamp and gets its line, unlike the missing stamp of b, which
    // gets none.
    made.add(L"C:\\P\\c.jpg", thumbnail(0xFF0000FF), CellStamp{L"cccc_-1", 0, 0});
    const std::wstring lines = made.stampLines();
    EXPECT_EQ(lines, L"aaaa_-1\t5000\t132000000000000001\tc:\\p\\a.jpg\r\ncccc_-1\t0\t0\tc:\\p\\c.jpg\r\n");

    struct Case {
        const char* what;
        std::vector<std::wstring> names;
        std::wstring stamps;
        std::optional<CellStamp> a, b, c;
    };
    const std::vector<std::wstring> names = made.names();
    // In the last case each line for b fails for its own reason: a negative size, a time beyond 64
    // bits, an empty key. The final line is read although it has no line end and its path is in
    // capitals.
    const Case cases[] = {
        {"as written", names, lines, CellStamp{L"aaaa_-1", 5000, 132000000000000001ull}, std::nullopt,
         CellStamp{L"cccc_-1", 0, 0}},
        {"no stamps file", names, L"", std::nullopt, std::nullopt, std::nullopt},
        {"another order of names: by path, not by line",
         {L"c:\\p\\c.jpg", L"c:\\p\\b.jpg", L"c:\\p\\a.jpg"},
         lines,
         CellStamp{L"aaaa_-1", 5000, 132000000000000001ull},
         std::nullopt,
         CellStamp{L"cccc_-1", 0, 0}},
        {"lines for no cell, damaged lines, no final line end",
         names,
         L"xxxx_-1\t1\t1\tc:\\p\\gone.jpg\r\n\r\nbroken line\r\nbbbb_-1\t-5\t1\tc:\\p\\b.jpg\r\n"
         L"bbbb_-1\t7\t99999999999999999999999\tc:\\p\\b.jpg\r\n\t7\t7\tc:\\p\\b.jpg\r\ncccc_-1\t9\t8\tC:\\P\\C.JPG",
         std::nullopt, std::nullopt, CellStamp{L"cccc_-1", 9, 8}},
    };
    for (const Case& c : cases) {
        ThumbnailStrip strip(c.names, made.picture(), c.stamps);
        // Stops here on a wrong size, because the lookups below are dereferenced without a check.
        ASSERT_EQ(strip.size(), 3u) << c.what;
        EXPECT_EQ(strip.stamp(*strip.find(L"c:\\p\\a.jpg")), c.a) << c.what;
        EXPECT_EQ(strip.stamp(*strip.find(L"c:\\p\\b.jpg")), c.b) << c.what;
        EXPECT_EQ(strip.stamp(*strip.find(L"c:\\p\\c.jpg")), c.c) << c.what;
    }

    // A cell of a strip without stamps gets one once its picture is hashed.
    ThumbnailStrip old(names, made.picture());
    old.setStamp(*old.find(L"c:\\p\\b.jpg"), CellStamp{L"bbbb_-1", 7, 8});
    EXPECT_EQ(old.stampLines(), L"bbbb_-1\t7\t8\tc:\\p\\b.jpg\r\n");
}

// Cells read one by one: a cell that is not of the cell's size ends the strip there.
TEST(ThumbnailStrip, CellsReadApartKeepOnlyWholeCellsWithTheirNames) {
    std::vector<PixelImage> cells;
    cells.push_back(thumbnail(0xFFFF0000));
    cells.push_back(thumbnail(0xFF00FF00));
    // One row short, so reading ends here and the whole cell after it is dropped too; keeping that
    // one would put it under the name c.
    cells.push_back(PixelImage(cellWidth, cellHeight - 1));
    cells.push_back(thumbnail(0xFF0000FF));
    ThumbnailStrip strip({L"A", L"b", L"c", L"d"}, std::move(cells), L"k\t1\t2\ta\r\n");
    EXPECT_EQ(strip.names(), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(strip.cell(1).pixels, thumbnail(0xFF00FF00).pixels);
    EXPECT_EQ(strip.stamp(0), (CellStamp{L"k", 1, 2}));
    EXPECT_EQ(strip.picture().height, 2 * cellHeight);

    // A copy shares the cells; a change to one leaves the other as it was.
    ThumbnailStrip copy = strip;
    copy.add(L"a", thumbnail(0xFF123456));
    EXPECT_EQ(strip.cell(0).pixels, thumbnail(0xFFFF0000).pixels);
    EXPECT_EQ(copy.cell(0).pixels, thumbnail(0xFF123456).pixels);
    // Equal addresses show that the untouched cell is one object held by both strips. A change
    // must therefore put a new cell in place and never write into the shared one.
    EXPECT_EQ(&copy.cell(1), &strip.cell(1));

    ThumbnailStrip fewer({L"a"}, std::vector<PixelImage>{thumbnail(1), thumbnail(2)});
    EXPECT_EQ(fewer.size(), 1u) << "cells beyond the names belong to no picture";
}
