/*
 * Checks that pictures keep their exact pixels on the way through BMP bytes, files, GDI bitmaps
 * and image lists, and that unreadable input ends in an AppError. One tiny sample picture goes
 * through each route and is compared pixel by pixel with the original.
 */
#include "platform/images/ImageFile.h"

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "platform/images/ImageList.h"
#include "platform/win/Ole.h"
#include "platform/images/Picture.h"
#include "support/TempFolder.h"

namespace {
constexpr std::uint32_t red = 0xFFFF0000, blue = 0xFF0000FF, grey = 0xFF808080;

// Three columns, two rows: no row or column looks like another, so turned or mirrored
// pictures show.
PixelImage sample() {
    // The rows are red grey grey and grey grey blue. Mirroring would put red at (2, 0), and a half
    // turn would swap red and blue.
    PixelImage image(3, 2, grey);
    image.at(0, 0) = red;
    image.at(2, 1) = blue;
    return image;
}
}  // namespace

TEST(ImageFile, BmpRoundTripsThroughMemoryAndFiles) {
    // Declared first, so the apartment is left only after everything else in the test is
    // destroyed.
    OleApartment ole;
    TempFolder folder;
    EXPECT_EQ(readImage(bmpBytes(sample())).pixels, sample().pixels);
    const std::wstring path = folder / L"图.bmp";
    writeBmpFile(path, sample());
    EXPECT_EQ(readImageFile(path).pixels, sample().pixels);
    // No decoder scales a BMP while reading it: the whole picture comes back.
    const PixelImage whole = readImageFile(path, 1, 1);
    EXPECT_EQ(whole.width, 3);
    EXPECT_EQ(whole.pixels, sample().pixels);
}

TEST(ImageFile, WhatIsNotAPictureFailsNamingTheFile) {
    OleApartment ole;
    TempFolder folder;
    // The name ends in .bmp but the content is text, so the extension alone must not make it a
    // picture.
    const std::wstring text = folder.writeFile(L"note.bmp", "not a picture");
    for (const std::wstring& path : {text, folder / L"missing.png"}) {
        try {
            readImageFile(path);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_NE(e.message().find(path), std::wstring::npos);
        }
    }
    // The bytes begin with the BMP signature but end long before the 14-byte file header is
    // complete.
    EXPECT_THROW(readImage({'B', 'M', 0, 1}), AppError);
    EXPECT_THROW(writeBmpFile(folder / L"no such folder\\x.bmp", sample()), AppError);
}

TEST(ImageFile, BitmapsAndImageListsGiveBackTheirPixels) {
    EXPECT_EQ(pixelsOfBitmap(pictureOf(sample()).bitmap.get()).pixels, sample().pixels);
    EXPECT_TRUE(pixelsOfBitmap(nullptr).empty());

    ImageList list(3, 2, 2, 2);  // grows on the third
    list.add(sample(), 3);
    ASSERT_EQ(list.count(), 3);
    // Only the middle image changes; the checks on 0 and 2 show that its neighbours are untouched.
    list.replace(1, PixelImage(3, 2, blue));
    EXPECT_EQ(iconOnWhite(list.handle(), 0).pixels, sample().pixels);
    EXPECT_EQ(iconOnWhite(list.handle(), 1).pixels, PixelImage(3, 2, blue).pixels);
    EXPECT_EQ(iconOnWhite(list.handle(), 2).pixels, sample().pixels);
    // Transparent pixels show white.
    PixelImage dot(3, 2);
    // This picture gets index 3 when it is added, after the three images already there.
    dot.at(1, 1) = red;
    list.add(dot);
    PixelImage onWhite(3, 2, opaqueWhite);
    onWhite.at(1, 1) = red;
    EXPECT_EQ(iconOnWhite(list.handle(), 3).pixels, onWhite.pixels);
}
