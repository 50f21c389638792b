/*
 * Makes 32-bit bitmaps from picture files or from pixels in memory, and draws them with their
 * transparency. Both ways of loading first create an empty bitmap and then write straight into its
 * memory, top row first. Drawing expects colours already multiplied by their alpha, which the file
 * loader arranges and the pixel loader leaves to its caller.
 */
#include "platform/Picture.h"

#include <cstring>

#include <wincodec.h>

#include "core/AppError.h"
#include "platform/ComPtr.h"

namespace {
Picture emptyPicture(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, the order in which both loaders write.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Picture picture;
    picture.bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
    if (!picture.bitmap) throw AppError(L"Out of memory for a picture");
    picture.width = width;
    picture.height = height;
    return picture;
}
}  // namespace

// COM must be initialised on the calling thread. Only the first frame is read, and every failure
// to decode ends in the same error naming the path.
Picture loadPicture(const std::wstring& path) {
    const auto fail = [&] { return AppError(L"Cannot read the picture \"" + path + L"\""); };
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.putVoid())) ||
        FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) || FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)))
        throw fail();
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) throw fail();
    void* bits = nullptr;
    Picture picture = emptyPicture(int(width), int(height), &bits);
    // Rows of 32-bit pixels need no padding: a 10 by 5 picture has 40 bytes a row and 200 in all.
    if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4, static_cast<BYTE*>(bits)))) throw fail();
    return picture;
}

// The caller supplies width times height pixels without gaps between rows; they are copied, so the
// array may go afterwards.
Picture pictureFromPixels(int width, int height, const unsigned* pixels) {
    void* bits = nullptr;
    Picture picture = emptyPicture(width, height, &bits);
    std::memcpy(bits, pixels, std::size_t(width) * std::size_t(height) * 4);
    return picture;
}

void drawPicture(HDC dc, const Picture& picture, const RECT& target) {
    if (!picture.bitmap) return;
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, picture.bitmap.get());
    SetStretchBltMode(dc, HALFTONE);
    // The constant alpha of 255 leaves the transparency to each pixel's own alpha.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0, 0,
               picture.width, picture.height, blend);
    // The bitmap must leave the context before that is deleted, since GDI does not delete a bitmap
    // still selected into one.
    SelectObject(source, old);
    DeleteDC(source);
}
