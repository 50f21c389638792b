#include "imaging/Thumbnail.h"

#include <gtest/gtest.h>

#include "platform/win/Ole.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace {
constexpr std::uint32_t red = 0xFFE02020, green = 0xFF20C040, blue = 0xFF2040E0, yellow = 0xFFF0D020;

// Near enough for JPEG.
bool alike(std::uint32_t pixel, std::uint32_t colour) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 24) return false;
    return true;
}
}  // namespace

// A photo's thumbnail shows it as its camera was held, each Exif orientation, scaled to the thumbnail
// as it is shown: upright, a photo stored 400 x 200 is 62 x 125 on the thumbnail.
TEST(Thumbnail, ShowsAPhotoAsItsCameraWasHeld) {
    OleApartment ole;
    TempFolder folder;
    struct Case {
        unsigned orientation;
        int width, height;  // on the thumbnail
        std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {1, 175, 87, red, green, blue, yellow},
        {2, 175, 87, green, red, yellow, blue},   // mirrored
        {3, 175, 87, yellow, blue, green, red},   // upside down
        {4, 175, 87, blue, yellow, red, green},   // flipped
        {5, 62, 125, red, blue, green, yellow},   // mirrored along the diagonal
        {6, 62, 125, blue, red, yellow, green},   // turned right
        {7, 62, 125, yellow, green, blue, red},   // along the other diagonal
        {8, 62, 125, green, yellow, red, blue},   // turned left
        {0, 175, 87, red, green, blue, yellow},   // no orientation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const std::wstring path = folder / (std::to_wstring(c.orientation) + L".jpg");
        writeJpegWithOrientation(path, quarteredPicture(400, 200, {red, green, blue, yellow}), c.orientation);
        const PixelImage thumbnail = makeThumbnail(path);
        ASSERT_EQ(thumbnail.width, thumbnailWidth);
        ASSERT_EQ(thumbnail.height, thumbnailHeight);
        const int left = (thumbnailWidth - c.width) / 2, top = (thumbnailHeight - c.height) / 2;
        const int quarterX = c.width / 4, quarterY = c.height / 4;
        const auto at = [&](int x, int y) { return thumbnail.at(left + x, top + y); };
        EXPECT_TRUE(alike(at(quarterX, quarterY), c.topLeft)) << std::hex << at(quarterX, quarterY);
        EXPECT_TRUE(alike(at(3 * quarterX, quarterY), c.topRight)) << std::hex << at(3 * quarterX, quarterY);
        EXPECT_TRUE(alike(at(quarterX, 3 * quarterY), c.bottomLeft)) << std::hex << at(quarterX, 3 * quarterY);
        EXPECT_TRUE(alike(at(3 * quarterX, 3 * quarterY), c.bottomRight)) << std::hex << at(3 * quarterX, 3 * quarterY);
        // The photo's edges on the white thumbnail.
        EXPECT_NE(at(1, c.height / 2), opaqueWhite);
        EXPECT_NE(at(c.width - 2, c.height / 2), opaqueWhite);
        if (left > 0) {
            EXPECT_EQ(at(-1, c.height / 2), opaqueWhite);
        }
        if (top > 0) {
            EXPECT_EQ(at(c.width / 2, -1), opaqueWhite);
        }
    }
}
