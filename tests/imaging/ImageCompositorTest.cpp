/*
 * Checks where the compositor puts a picture on a thumbnail, when it resizes it and how it lays
 * the frame over it. Pictures of one colour make the expected result a plain rectangle on white
 * that can be compared at every pixel. A frame appears only if it is asked for and loadFrames has
 * read it from the Skin folder, so the second test fits the same picture before and after loading.
 */
#include "imaging/ImageCompositor.h"

#include <gtest/gtest.h>

#include "platform/images/ImageFile.h"
#include "support/ServicesFixture.h"

namespace {
constexpr std::uint32_t red = 0xFFFF0000, blue = 0xFF0000FF, black = 0xFF000000, white = opaqueWhite;

// Where the picture of one colour must have landed on the white thumbnail.
void expectColourIn(const PixelImage& thumbnail, std::uint32_t colour, RECT area, const std::string& what) {
    // The area is half open: {2, 1, 4, 3} covers columns 2 and 3 and rows 1 and 2. The rest must
    // be white, so a picture that is too large fails as well as one that is shifted.
    for (int y = 0; y < thumbnail.height; ++y)
        for (int x = 0; x < thumbnail.width; ++x) {
            const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
            ASSERT_EQ(thumbnail.at(x, y), inside ? colour : white) << what << " at " << x << "," << y;
        }
}
}  // namespace

using ImageCompositorTest = ServicesFixture;

TEST_F(ImageCompositorTest, FitPlacesAPictureOnTheThumbnailAndReducesOnlyWhatCoversIt) {
    using R = ImageCompositor::Resample;
    struct Case {
        const char* what;
        int side, width, height;
        R resample;
        RECT area;
    };
    // Odd remainders round down: (135 - 48) / 2 gives 43 and (180 - 135) / 2 gives 22. A side of 8
    // exceeds 4 by 2 both ways, so it becomes 2 and starts at column (4 - 2) / 2 = 1.
    const Case cases[] = {
        {"small stays small, centred", 2, 6, 4, R::whenLarge, {2, 1, 4, 3}},
        {"covering: a square of the smaller side", 8, 4, 2, R::whenLarge, {1, 0, 3, 2}},
        {"forced: enlarged too", 1, 6, 4, R::always, {1, 0, 5, 4}},
        {"a 48-pixel icon is never enlarged", 48, 180, 135, R::whenLarge, {66, 43, 114, 91}},
        {"a 256-pixel icon comes down to 135", 256, 180, 135, R::whenLarge, {22, 0, 157, 135}},
    };
    const ImageCompositor compositor;
    for (const Case& c : cases) {
        // The frame is asked for, but this compositor has loaded none, so no border may show.
        const PixelImage thumbnail =
            compositor.fitBitmap(PixelImage(c.side, c.side, red), c.width, c.height, ImageCompositor::Frame::wide, c.resample);
        ASSERT_EQ(thumbnail.width, c.width) << c.what;
        ASSERT_EQ(thumbnail.height, c.height) << c.what;
        expectColourIn(thumbnail, red, c.area, c.what);
    }
    // As wide as the thumbnail but not as high: kept at its size and cut at the sides.
    PixelImage wide(6, 2, blue);
    // Centring 6 columns on 4 cuts one at each side, so column 0 with the red pixel must vanish.
    // Scaling the picture or aligning it left would let the red show.
    wide.at(0, 0) = red;
    const PixelImage thumbnail = compositor.fitBitmap(wide, 4, 4, ImageCompositor::Frame::none, R::whenLarge);
    expectColourIn(thumbnail, blue, {0, 1, 4, 3}, "wide");
}

TEST_F(ImageCompositorTest, FrameIsLaidOverTheThumbnailOnceLoadedLeavingItsWhiteOut) {
    // A 6 x 4 frame: a black border around white.
    PixelImage frame(6, 4, black);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 5; ++x) frame.at(x, y) = white;
    // The file has to be there before loadFrames is called below.
    writeBmpFile(folder.makeFolder(L"Skin") + L"\\filew3.bmp", frame);

    ImageCompositor compositor;
    const PixelImage dot(2, 2, red);
    // Fits the same dot each time, so the results differ only by the frame asked for and by
    // whether it is loaded.
    const auto fit = [&](ImageCompositor::Frame f) {
        return compositor.fitBitmap(dot, 6, 4, f, ImageCompositor::Resample::whenLarge);
    };
    expectColourIn(fit(ImageCompositor::Frame::wide), red, {2, 1, 4, 3}, "no frame before it is loaded");
    compositor.loadFrames(folder.path());
    EXPECT_EQ(compositor.wideFrame().pixels, frame.pixels);
    expectColourIn(fit(ImageCompositor::Frame::none), red, {2, 1, 4, 3}, "not asked for");
    // The dot lands on columns 2 and 3 of rows 1 and 2, inside the frame's white middle. White in
    // the frame lets the picture through, while the black border stays on top.
    PixelImage expected = frame;
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 4; ++x) expected.at(x, y) = red;
    EXPECT_EQ(fit(ImageCompositor::Frame::wide).pixels, expected.pixels);
    // A picture that reaches under the border is covered by it.
    EXPECT_EQ(compositor.fitBitmap(PixelImage(9, 9, blue), 6, 4, ImageCompositor::Frame::wide,
                                   ImageCompositor::Resample::whenLarge).at(0, 0), black);
}
