#include "core/PictureFormats.h"

#include <functional>

#include <gtest/gtest.h>

#include "support/PictureWriters.h"

using namespace picturewriters;

namespace {
constexpr std::uint32_t black = 0xFF000000, white = 0xFFFFFFFF, red = 0xFFFF0000, blue = 0xFF0000FF,
                        olive = 0xFF808000, grey = 0xFF7F7F7F;
using Decoder = std::function<std::optional<PixelImage>(PictureBytes)>;

// Ten columns, so that bit rows cross a byte; no two rows alike, so turned pictures show.
PixelImage colours() {
    PixelImage image(10, 3, grey);
    for (int x = 0; x < 10; ++x) image.at(x, 0) = x < 4 ? red : blue;
    image.at(9, 2) = olive;
    image.at(0, 1) = black;
    return image;
}
PixelImage blackAndWhite() {
    PixelImage image(11, 3, white);
    for (int x = 0; x < 11; x += 3) image.at(x, 0) = black;
    image.at(10, 2) = black;
    image.at(1, 1) = black;
    return image;
}
PixelImage greys() {
    PixelImage image(3, 2, 0xFF000000);
    image.at(1, 0) = 0xFF808080;
    image.at(2, 1) = white;
    return image;
}

struct Sample {
    const char* what;
    std::string file;
    Decoder decode;
    PixelImage expected;
};

std::vector<Sample> samples() {
    return {
        {"PCX 8 bits, palette at the end", pcx(colours(), 8, 1), decodePcx, colours()},
        {"PCX 8 bits, not run-length coded", pcx(colours(), 8, 1, false), decodePcx, colours()},
        {"PCX true colour in three planes", pcx(colours(), 8, 3), decodePcx, colours()},
        {"PCX 16 colours, 4 bits", pcx(colours(), 4, 1), decodePcx, colours()},
        {"PCX 16 colours in four bit planes", pcx(colours(), 1, 4), decodePcx, colours()},
        {"PCX black and white", pcx(blackAndWhite(), 1, 1), decodePcx, blackAndWhite()},
        {"DCX, its first page", dcx({pcx(colours(), 8, 3), pcx(blackAndWhite(), 1, 1)}), decodeDcx, colours()},
        {"WBMP", wbmp(blackAndWhite()), decodeWbmp, blackAndWhite()},
        {"PBM text", anymap(blackAndWhite(), 1), decodeAnymap, blackAndWhite()},
        {"PGM text", anymap(greys(), 2), decodeAnymap, greys()},
        {"PPM text", anymap(colours(), 3), decodeAnymap, colours()},
        {"PBM binary", anymap(blackAndWhite(), 4), decodeAnymap, blackAndWhite()},
    };
}
}  // namespace

TEST(PictureFormats, EachLayoutDecodesToItsPixels) {
    for (const Sample& s : samples()) {
        const auto image = s.decode(bytesOf(s.file));
        ASSERT_TRUE(image) << s.what;
        EXPECT_EQ(image->width, s.expected.width) << s.what;
        EXPECT_EQ(image->pixels, s.expected.pixels) << s.what;
    }
    // A text grey map of another depth is scaled to 0..255; plain bitmaps may run their digits
    // together or apart, with comments anywhere.
    EXPECT_EQ(decodeAnymap(bytesOf("P2 2 1 1000 0 1000"))->pixels, (std::vector{black, white}));
    EXPECT_EQ(decodeAnymap(bytesOf("P1\n3 1\n1 0# gap\n1"))->pixels, (std::vector{black, white, black}));
}

// Any cut of a file is refused or gives a picture of the right size (a cut palette or number
// can still read); none reads past the bytes (the sanitizers watch); cuts into the first half
// are always refused.
TEST(PictureFormats, CutFilesAreRefusedWithoutReadingPastTheirEnd) {
    for (const Sample& s : samples())
        for (std::size_t length = 0; length < s.file.size(); ++length) {
            const std::string cut = s.file.substr(0, length);
            const auto image = s.decode(bytesOf(cut));
            if (length < s.file.size() / 2) {
                ASSERT_FALSE(image) << s.what << " cut to " << length;
            } else if (image) {
                ASSERT_EQ(image->width, s.expected.width) << s.what << " cut to " << length;
                ASSERT_EQ(image->height, s.expected.height) << s.what << " cut to " << length;
            }
        }
}

TEST(PictureFormats, CorruptHeadersAreRefusedBeforeAnythingIsAllocated) {
    const std::string good = pcx(colours(), 8, 1);
    const auto patched = [](std::string file, std::size_t at, std::string bytes) {
        return file.replace(at, bytes.size(), bytes);
    };
    struct Case {
        const char* what;
        std::string file;
        Decoder decode;
    };
    const Case cases[] = {
        {"PCX of 65536 x 65536", patched(good, 8, std::string("\xFF\xFF\xFF\xFF", 4)), decodePcx},
        {"PCX whose right edge is left of its left", patched(good, 4, std::string("\x0A\x00", 2)), decodePcx},
        {"PCX of 3 bits a pixel", patched(good, 3, "\x03"), decodePcx},
        {"PCX lines shorter than the width", patched(good, 66, std::string("\x02\x00", 2)), decodePcx},
        {"PCX of 256 colours without its palette", good.substr(0, good.size() - 769), decodePcx},
        {"PCX of an unknown coding", patched(good, 2, "\x07"), decodePcx},
        {"not a PCX", patched(good, 0, "\x0B"), decodePcx},
        {"DCX whose page lies past its end", patched(dcx({good}), 4, std::string("\xFF\xFF\x00\x00", 4)), decodeDcx},
        {"DCX without its magic", patched(dcx({good}), 0, "x"), decodeDcx},
        {"WBMP of a type other than 0", patched(wbmp(blackAndWhite()), 0, "\x01"), decodeWbmp},
        {"WBMP claiming 2^28 rows", std::string("\x00\x00\x0B\xFF\xFF\xFF\x7F\x00", 8), decodeWbmp},
        {"WBMP of 11 x 128 without its rows", std::string("\x00\x00\x0B\x81\x00", 5), decodeWbmp},
        {"WBMP whose number never ends", std::string("\x00\x00\x81\x81\x81\x81\x81", 7), decodeWbmp},
        {"anymap 30000 x 30000", "P4 30000 30000\n", decodeAnymap},
        {"anymap 8000 x 8000 of 13 bytes", "P4 8000 8000\n", decodeAnymap},
        {"grey map of depth 0", "P2 1 1 0 0", decodeAnymap},
        {"grey sample past the depth", "P2 1 1 15 16", decodeAnymap},
        {"pixmap with a letter for a sample", "P3 1 1 255 1 x 3", decodeAnymap},
        {"binary grey map: the library's", anymap(greys(), 5), decodeAnymap},
        {"binary pixmap: the library's", anymap(colours(), 6), decodeAnymap},
        {"P7", "P7 1 1 255 0", decodeAnymap},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.decode(bytesOf(c.file))) << c.what;
}

TEST(PictureFormats, AnymapKindComesFromTheMagicNumber) {
    EXPECT_EQ(anymapKind(bytesOf(anymap(greys(), 5))), 5);
    EXPECT_EQ(anymapKind(bytesOf("P1 ")), 1);
    for (const char* other : {"P7 ", "P0 ", "p6 ", "P6", "BM6"}) EXPECT_EQ(anymapKind(bytesOf(other)), 0) << other;
}

TEST(PictureFormats, ACursorBecomesAnIconByItsTypeAndHotSpots) {
    // Two entries whose hot spots are (3, 4) and (5, 6), then the images' bytes.
    std::string cursor;
    put16(cursor, 0);
    put16(cursor, 2);
    put16(cursor, 2);
    for (unsigned spot : {3u, 5u}) {
        cursor += std::string("\x10\x10\x00\x00", 4);
        put16(cursor, spot);
        put16(cursor, spot + 1);
        put32(cursor, 4);
        put32(cursor, 38);
    }
    cursor += "imageimg";
    const auto icon = cursorAsIcon(bytesOf(cursor));
    ASSERT_TRUE(icon);
    std::string expected = cursor;
    expected[2] = 1;
    for (std::size_t at : {6u + 4, 22u + 4}) expected.replace(at, 4, std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(std::string(icon->begin(), icon->end()), expected);

    EXPECT_FALSE(cursorAsIcon(bytesOf(cursor.substr(0, 37)))) << "its directory cut";
    std::string iconFile = cursor;
    iconFile[2] = 1;
    EXPECT_FALSE(cursorAsIcon(bytesOf(iconFile))) << "an icon already";
    EXPECT_FALSE(cursorAsIcon(bytesOf(std::string("\x00\x00\x02\x00\x00\x00", 6)))) << "no image";
}

// The orientation comes from the first Exif segment before the image data, in either byte
// order, after any other segments; anything broken on the way leaves the picture as stored.
TEST(PictureFormats, JpegOrientationComesFromItsExifSegment) {
    const std::string start("\xFF\xD8", 2);
    const std::string jfif("\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 18);
    const std::string xmp = std::string("\xFF\xE1\x00\x23", 4) + std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33);
    const std::string imageData("\xFF\xDA\x00\x04\x01\x00\x12\x34\x56\xFF\xD9", 11);
    // In the segment the TIFF header starts at 10, its offset to the directory at 14, and the
    // orientation's entry at 32 (its type at 34).
    std::string withoutOrientation = exifSegment(6);
    withoutOrientation.replace(32, 2, std::string("\x13\x01", 2));  // the tag after the make is another
    std::string longValue = exifSegment(6);
    longValue[34] = 4;  // its type a long instead of a short
    std::string farDirectory = exifSegment(6);
    farDirectory[14] = '\x7F';  // the directory's offset past the segment
    const struct {
        const char* what;
        std::string file;
        int orientation;
    } cases[] = {
        {"turned right", start + exifSegment(6) + imageData, 6},
        {"Motorola byte order", start + exifSegment(8, ByteOrder::big) + imageData, 8},
        {"after other segments", start + jfif + xmp + exifSegment(3) + imageData, 3},
        {"fill bytes before a marker", start + "\xFF\xFF" + exifSegment(5) + imageData, 5},
        {"the first Exif decides", start + exifSegment(2) + exifSegment(7) + imageData, 2},
        {"no Exif", start + jfif + imageData, 1},
        {"an Exif after the image data", start + imageData + exifSegment(6), 1},
        {"no orientation", start + withoutOrientation + imageData, 1},
        {"0 is no orientation", start + exifSegment(0) + imageData, 1},
        {"9 is no orientation", start + exifSegment(9, ByteOrder::big) + imageData, 1},
        {"not a short", start + longValue + imageData, 1},
        {"directory beyond the segment", start + farDirectory + imageData, 1},
        {"not a JPEG", "\x89PNG\r\n\x1A\n" + exifSegment(6), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(jpegOrientation(bytesOf(c.file)), c.orientation) << c.what;
    // Cut anywhere, it is the stored picture unless the whole segment is there; nothing is
    // read past the end (the sanitizers watch).
    const std::string file = start + jfif + exifSegment(6) + imageData;
    const std::size_t segmentEnd = start.size() + jfif.size() + exifSegment(6).size();
    for (std::size_t length = 0; length < file.size(); ++length)
        EXPECT_EQ(jpegOrientation(bytesOf(file.substr(0, length))), length < segmentEnd ? 1 : 6) << "cut to " << length;
}

TEST(PictureFormats, SizeLimitCountsSidesAndPixels) {
    EXPECT_TRUE(pictureSizeAllowed(1, 1));
    EXPECT_TRUE(pictureSizeAllowed(8192, 8192));
    EXPECT_TRUE(pictureSizeAllowed(maxPictureSide, 2048));
    EXPECT_FALSE(pictureSizeAllowed(maxPictureSide + 1, 1));
    EXPECT_FALSE(pictureSizeAllowed(1, maxPictureSide + 1));
    EXPECT_FALSE(pictureSizeAllowed(maxPictureSide, maxPictureSide)) << "too many pixels";
    EXPECT_FALSE(pictureSizeAllowed(0, 5));
    EXPECT_FALSE(pictureSizeAllowed(5, -1));
}

TEST(PictureFormats, MetafileSizeFromThePlaceableHeaderOrTheWindowExtent) {
    // A plain header of 9 words giving the length in words, a record of 3 words, then the
    // window extent (height first), then the end record.
    std::string plain;
    put16(plain, 1);
    put16(plain, 9);
    put16(plain, 0x300);
    put32(plain, 20);
    plain.append(8, '\0');
    put32(plain, 3);
    put16(plain, 0x0103);  // mapping mode, no argument kept
    put32(plain, 5);
    put16(plain, 0x020C);
    put16(plain, 50);
    put16(plain, 120);
    put32(plain, 3);
    put16(plain, 0);
    ASSERT_EQ(plain.size(), 40u);
    const auto extent = windowsMetafileSize(bytesOf(plain));
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->width, 120);
    EXPECT_EQ(extent->height, 50);
    EXPECT_EQ(extent->headerBytes, 0);
    for (std::size_t length = 0; length < plain.size(); ++length)
        EXPECT_FALSE(windowsMetafileSize(bytesOf(plain.substr(0, length)))) << "cut to " << length;
    std::string endless = plain.substr(0, 18);
    put32(endless, 0xFFFFFFF0);
    put16(endless, 0x0103);
    EXPECT_FALSE(windowsMetafileSize(bytesOf(endless))) << "a record longer than the file";

    // 2 x 1 inches at 1440 units per inch: 192 x 96 pixels.
    const auto size = windowsMetafileSize(bytesOf(placeableHeader(2880, 1440, 1440) + plain));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 192);
    EXPECT_EQ(size->height, 96);
    EXPECT_EQ(size->headerBytes, 22);
    EXPECT_FALSE(windowsMetafileSize(bytesOf(placeableHeader(2880, 1440, 0) + plain))) << "no units";
    EXPECT_FALSE(windowsMetafileSize(bytesOf(placeableHeader(0, 1440, 1440) + plain))) << "empty box";
    EXPECT_FALSE(windowsMetafileSize(bytesOf(placeableHeader(2880, 1440, 1440) + plain.substr(0, 30)))) << "cut";
}
