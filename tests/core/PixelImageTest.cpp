#include "core/PixelImage.h"

#include <gtest/gtest.h>

namespace {
constexpr std::uint32_t black = 0xFF000000, white = 0xFFFFFFFF, red = 0xFFFF0000, blue = 0xFF0000FF;

// Rows of pixels, top first.
PixelImage imageOf(std::initializer_list<std::initializer_list<std::uint32_t>> rows) {
    PixelImage image(int(rows.begin()->size()), int(rows.size()));
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (std::uint32_t p : row) image.at(x++, y) = p;
        ++y;
    }
    return image;
}

int channelOf(std::uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }
}  // namespace

TEST(PixelImage, ResamplingKeepsAnEvenColourAndAnUnchangedSizeExactly) {
    const PixelImage solid(256, 256, 0xFF3C6E9A);
    for (int side : {135, 48, 16, 300, 1}) {
        const PixelImage scaled = resampleLinear(solid, side, side);
        ASSERT_EQ(scaled.width, side);
        ASSERT_EQ(scaled.height, side);
        for (std::uint32_t p : scaled.pixels) ASSERT_EQ(p, 0xFF3C6E9Au) << side;
    }
    const PixelImage mixed = imageOf({{red, blue, black}, {white, 0, 0x80400000}});
    EXPECT_EQ(resampleLinear(mixed, 3, 2).pixels, mixed.pixels);
}

TEST(PixelImage, ReducingAFinePatternAveragesItInsteadOfPickingPixels) {
    // One-pixel black and white stripes: nearest-neighbour picks all black or all white.
    PixelImage stripes(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) stripes.at(x, y) = x % 2 ? white : black;
    const PixelImage half = resampleLinear(stripes, 27, 27);
    for (std::uint32_t p : half.pixels) {
        ASSERT_NEAR(channelOf(p, 8), 128, 24);
        ASSERT_EQ(channelOf(p, 24), 255);
    }
}

// A photo made into a thumbnail is reduced many times over; blocks cut by its edges count
// only the pixels they hold, so the last row and column keep their colour.
TEST(PixelImage, LargeReductionsKeepColoursAndWhereThingsAre) {
    struct Case {
        int width, height, toWidth, toHeight;
    };
    const Case cases[] = {{1001, 901, 10, 9}, {4000, 3000, 175, 131}, {3000, 4000, 93, 125}, {2000, 3, 7, 1}, {9000, 40, 1, 1}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        const PixelImage solid(c.width, c.height, 0xFF3C6E9A);
        for (std::uint32_t p : resampleLinear(solid, c.toWidth, c.toHeight).pixels) ASSERT_EQ(p, 0xFF3C6E9Au) << what;
        // Fine stripes over the left half, red over the right: grey left, red right, each
        // half where it was.
        PixelImage halves(c.width, c.height, red);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width / 2; ++x) halves.at(x, y) = x % 2 ? white : black;
        const PixelImage scaled = resampleLinear(halves, c.toWidth, c.toHeight);
        ASSERT_EQ(scaled.width, c.toWidth);
        ASSERT_EQ(scaled.height, c.toHeight);
        for (int y = 0; y < c.toHeight; ++y)
            for (int x = 0; x < c.toWidth; ++x) {
                const std::uint32_t p = scaled.at(x, y);
                ASSERT_EQ(channelOf(p, 24), 255) << what;
                if (2 * x + 4 < c.toWidth) {
                    ASSERT_NEAR(channelOf(p, 0), 128, 12) << what << " at " << x;
                    ASSERT_EQ(channelOf(p, 0), channelOf(p, 16)) << what << " at " << x;
                } else if (2 * x > c.toWidth) {
                    ASSERT_EQ(p, red) << what << " at " << x;
                }
            }
    }
    // Premultiplied colours stay within their alpha.
    PixelImage edge(1200, 800, 0);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1200; ++x) edge.at(x, y) = (x + y) % 3 ? 0x80808080u : (x % 5 ? white : 0u);
    for (std::uint32_t p : resampleLinear(edge, 37, 23).pixels)
        for (int shift : {0, 8, 16}) ASSERT_LE(channelOf(p, shift), channelOf(p, 24)) << std::hex << p;
}

TEST(PixelImage, EnlargingBlendsBetweenNeighboursAndKeepsTheEnds) {
    const PixelImage ramp = imageOf({{black, white}});
    const PixelImage wide = resampleLinear(ramp, 8, 1);
    EXPECT_EQ(wide.at(0, 0), black);
    EXPECT_EQ(wide.at(7, 0), white);
    for (int x = 1; x < 8; ++x) EXPECT_GE(channelOf(wide.at(x, 0), 0), channelOf(wide.at(x - 1, 0), 0));
    EXPECT_GT(channelOf(wide.at(3, 0), 0), 0);
    EXPECT_LT(channelOf(wide.at(4, 0), 0), 255);
}

TEST(PixelImage, ResamplingKeepsColoursWithinTheirAlpha) {
    // Premultiplied: no channel may exceed the alpha, or drawing would brighten edges.
    const PixelImage edge = imageOf({{0, white, 0, 0x80808080}, {white, 0, 0x40404040, 0}});
    for (const PixelImage& scaled : {resampleLinear(edge, 3, 3), resampleLinear(edge, 9, 5), resampleLinear(edge, 1, 1)})
        for (std::uint32_t p : scaled.pixels)
            for (int shift : {0, 8, 16}) ASSERT_LE(channelOf(p, shift), channelOf(p, 24)) << std::hex << p;
}

TEST(PixelImage, CanvasResizePlacesThePictureOnTheBackground) {
    const PixelImage two = imageOf({{red, blue}, {black, red}});
    struct Case {
        int width, height;
        CanvasAnchor anchor;
        int left, top;  // where the picture's top left lands
    };
    const Case cases[] = {
        {4, 4, CanvasAnchor::centre, 1, 1},
        {5, 3, CanvasAnchor::centre, 1, 0},   // odd room: the extra column goes right
        {4, 4, CanvasAnchor::topLeft, 0, 0},
        {1, 1, CanvasAnchor::centre, 0, 0},   // smaller canvas: cut, centred
        {1, 2, CanvasAnchor::topLeft, 0, 0},
    };
    for (const Case& c : cases) {
        const PixelImage canvas = resizeCanvas(two, c.width, c.height, c.anchor, white);
        ASSERT_EQ(canvas.width, c.width);
        ASSERT_EQ(canvas.height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int px = x - c.left, py = y - c.top;
                const bool inside = px >= 0 && py >= 0 && px < 2 && py < 2;
                EXPECT_EQ(canvas.at(x, y), inside ? two.at(px, py) : white) << c.width << "x" << c.height << " at " << x << "," << y;
            }
    }
}

TEST(PixelImage, ColourRangeBecomesTransparent) {
    PixelImage image = imageOf({{white, 0xFFFEFEFE, 0xFFF0FFFF, red, black, 0xFFFFFF00}});
    PixelImage nearWhite = image;
    makeTransparent(nearWhite, 0xFEFEFE, 0xFFFFFF);
    EXPECT_EQ(nearWhite.pixels, (std::vector<std::uint32_t>{0, 0, 0xFFF0FFFF, red, black, 0xFFFFFF00}));
    makeTransparent(image, 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0, 0xFFFEFEFE, 0xFFF0FFFF, red, black, 0xFFFFFF00}));
}

TEST(PixelImage, FlipTurnsRowsUpsideDown) {
    PixelImage odd = imageOf({{red}, {blue}, {black}});
    flipVertical(odd);
    EXPECT_EQ(odd.pixels, (std::vector<std::uint32_t>{black, blue, red}));
    PixelImage even = imageOf({{red, 1}, {blue, 2}, {black, 3}, {white, 4}});
    flipVertical(even);
    EXPECT_EQ(even.pixels, (std::vector<std::uint32_t>{white, 4, black, 3, blue, 2, red, 1}));
}

// Each Exif orientation, as a camera writes it for the way it was held.
TEST(PixelImage, TurnedUprightAsEachExifOrientationSays) {
    const PixelImage stored = imageOf({{1, 2, 3}, {4, 5, 6}});
    struct Case {
        int orientation;
        PixelImage shown;
    };
    const Case cases[] = {
        {1, stored},
        {2, imageOf({{3, 2, 1}, {6, 5, 4}})},          // mirrored
        {3, imageOf({{6, 5, 4}, {3, 2, 1}})},          // upside down
        {4, imageOf({{4, 5, 6}, {1, 2, 3}})},          // flipped
        {5, imageOf({{1, 4}, {2, 5}, {3, 6}})},        // mirrored along the diagonal
        {6, imageOf({{4, 1}, {5, 2}, {6, 3}})},        // a quarter turn clockwise
        {7, imageOf({{6, 3}, {5, 2}, {4, 1}})},        // along the other diagonal
        {8, imageOf({{3, 6}, {2, 5}, {1, 4}})},        // a quarter turn back
        {0, stored},
        {9, stored},
    };
    for (const Case& c : cases) {
        const PixelImage shown = turnedUpright(stored, c.orientation);
        EXPECT_EQ(shown.width, c.shown.width) << c.orientation;
        EXPECT_EQ(shown.pixels, c.shown.pixels) << c.orientation;
        EXPECT_EQ(turnedSize(3, 2, c.orientation), (PictureSize{c.shown.width, c.shown.height})) << c.orientation;
    }
    EXPECT_TRUE(turnedUpright(PixelImage(), 6).empty());
}

TEST(PixelImage, DrawingOverBlendsByAlphaAndClipsAtTheEdges) {
    PixelImage target(3, 2, white);
    // Opaque replaces, transparent keeps, half-transparent blue (premultiplied) blends.
    drawOver(target, imageOf({{red, 0, 0x80000080}}), 0, 0);
    EXPECT_EQ(target.at(0, 0), red);
    EXPECT_EQ(target.at(1, 0), white);
    EXPECT_EQ(target.at(2, 0), 0xFF7F7FFFu);
    // Partly outside on every side.
    PixelImage small(2, 2, white);
    drawOver(small, imageOf({{black, black, black}, {black, red, black}, {black, black, blue}}), -1, -1);
    EXPECT_EQ(small.pixels, (std::vector<std::uint32_t>{red, black, black, blue}));
    drawOver(small, PixelImage(5, 5, black), 1, 1);
    EXPECT_EQ(small.pixels, (std::vector<std::uint32_t>{red, black, black, black}));
}

TEST(PixelImage, LayersMergeInTheirOrderAtTheirPositions) {
    LayeredImage work(PixelImage(3, 1, white));
    work.addLayer(imageOf({{red}}), 0, 0);
    work.addLayer(imageOf({{blue, blue}}), 1, 0);
    work.insertLayer(1, imageOf({{black, black, black}}));  // under both
    EXPECT_EQ(work.layerCount(), 4u);
    EXPECT_EQ(work.top().x, 1);
    work.merge();
    EXPECT_EQ(work.layerCount(), 1u);
    EXPECT_EQ(work.base().pixels, (std::vector<std::uint32_t>{red, blue, blue}));

    work.addLayer(PixelImage(3, 1, black));
    work.removeLayersAboveBase();
    work.merge();
    EXPECT_EQ(work.base().pixels, (std::vector<std::uint32_t>{red, blue, blue})) << "removed layers leave nothing";
}

// The thumbnail's inner box is 175 x 125: larger pictures shrink to it with their proportions,
// smaller ones keep their size, and fractions are cut, not rounded.
TEST(PixelImage, FitSizeShrinksToTheBoxAndNeverEnlarges) {
    struct Case {
        int width, height, boxWidth, boxHeight;
        PictureSize expected;
    };
    const Case cases[] = {
        {4000, 3000, 175, 125, {166, 125}},  // height decides; 166.67 cut
        {3000, 1000, 175, 125, {175, 58}},   // width decides; 58.33 cut
        {350, 250, 175, 125, {175, 125}},    // exactly half
        {100, 80, 175, 125, {100, 80}},      // smaller: unchanged
        {175, 125, 175, 125, {175, 125}},    // the box itself
        {200, 10, 175, 125, {175, 8}},       // 8.75 cut
        {10, 1000, 175, 125, {1, 125}},      // 1.25 cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitSize(c.width, c.height, c.boxWidth, c.boxHeight), c.expected) << c.width << " x " << c.height;
}
