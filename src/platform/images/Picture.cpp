/*
 * Carries pictures between plain pixel memory and GDI bitmaps, and draws them with their
 * transparency. Loading decodes a file to pixels, makes an empty DIB section of that size and
 * copies the pixels in; reading a bitmap goes the other way. Both directions describe the bitmap
 * with a negative height, which means top row first, so rows are never flipped.
 */
#include "platform/images/Picture.h"

#include <cstring>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "platform/images/ImageFile.h"

namespace {
// The address put in bits points into memory owned by the returned picture's bitmap, and is valid
// only while that bitmap lives.
Picture emptyPicture(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Picture picture;
    picture.bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
    if (!picture.bitmap) throw AppError(outOfResourcesText(L"CreateDIBSection"));
    picture.width = width;
    picture.height = height;
    return picture;
}
}  // namespace

Picture loadPicture(const std::wstring& path) { return pictureOf(readImageFile(path)); }

Picture pictureFromPixels(int width, int height, const unsigned* pixels) {
    void* bits = nullptr;
    Picture picture = emptyPicture(width, height, &bits);
    // The caller's array must hold width * height pixels. Rows of 32-bit pixels need no padding,
    // so a single block copy fits the section.
    std::memcpy(bits, pixels, std::size_t(width) * std::size_t(height) * 4);
    return picture;
}

Picture pictureOf(const PixelImage& image) { return pictureFromPixels(image.width, image.height, image.pixels.data()); }

PixelImage pixelsOfBitmap(HBITMAP bitmap) {
    BITMAP facts{};
    if (!GetObjectW(bitmap, sizeof facts, &facts) || facts.bmWidth <= 0 || facts.bmHeight <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = facts.bmWidth;
    info.bmiHeader.biHeight = -facts.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    PixelImage image(facts.bmWidth, facts.bmHeight);
    HDC screen = GetDC(nullptr);
    // GetDIBits converts other colour depths to the 32-bit layout asked for. The bitmap must not
    // be selected into a device context during the call. A partial read gives an empty image.
    const int rows = GetDIBits(screen, bitmap, 0, UINT(facts.bmHeight), image.pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return rows == facts.bmHeight ? image : PixelImage();
}

void drawPicture(HDC dc, const Picture& picture, const RECT& target) {
    if (!picture.bitmap) return;
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, picture.bitmap.get());
    SetStretchBltMode(dc, HALFTONE);
    // The constant alpha of 255 adds no fading, so only each pixel's own alpha counts; AlphaBlend
    // expects colours already multiplied by it.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0, 0,
               picture.width, picture.height, blend);
    // The bitmap has to leave the temporary context before that is deleted, so that it can be
    // selected again for the next drawing.
    SelectObject(source, old);
    DeleteDC(source);
}
