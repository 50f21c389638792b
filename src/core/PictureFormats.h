#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/PixelImage.h"

// The simple picture formats that no library here reads, decoded from the whole file: PCX
// and its multi-page DCX, the wireless bitmap (type 0) and the portable anymap family in its
// text forms and as a binary bitmap. A decoder gives none when the bytes are not a picture
// of its format, are cut short or claim a size past the limit below; it never reads past the
// bytes it is given.
using PictureBytes = std::span<const std::uint8_t>;

// Larger pictures are refused before anything is allocated for them, so a corrupt header
// cannot ask for gigabytes.
inline constexpr long long maxPictureSide = 32768;
inline constexpr long long maxPicturePixels = 64LL * 1024 * 1024;
bool pictureSizeAllowed(long long width, long long height);

// A pixel from straight (not premultiplied) channels.
std::uint32_t premultipliedPixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a);

std::optional<PixelImage> decodePcx(PictureBytes file);
// The first page.
std::optional<PixelImage> decodeDcx(PictureBytes file);
std::optional<PixelImage> decodeWbmp(PictureBytes file);

// The anymap's kind by its magic number: 1 to 6 for P1 to P6, 0 for none of them.
int anymapKind(PictureBytes file);
// P1 to P4: the text bitmap, grey map and pixmap, and the binary bitmap.
std::optional<PixelImage> decodeAnymap(PictureBytes file);

// How a JPEG's Exif block says the stored picture is to be turned for showing, as the camera
// was held: 1 to 8, as turnedUpright takes it; 1 when the file has no such block before its
// image data, or a broken one.
int jpegOrientation(PictureBytes file);

// A cursor file as the icon file it is but for its type and its hot spots, for decoders that
// read icons alone; none when it is no cursor file.
std::optional<std::vector<std::uint8_t>> cursorAsIcon(PictureBytes file);

// The display size of a Windows metafile: from the placeable header when it has one (then
// headerBytes is its length), otherwise from its first window extent.
struct MetafileSize {
    int width = 0, height = 0;  // in pixels at 96 per inch
    int headerBytes = 0;
};
std::optional<MetafileSize> windowsMetafileSize(PictureBytes file);
