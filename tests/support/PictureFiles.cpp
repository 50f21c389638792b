/*
 * Makes simple test pictures in memory and writes them to disk through WIC. bandedPicture and
 * quarteredPicture fill a PixelImage, writePicture encodes it in the chosen format, and
 * writeJpegWithOrientation adds an Exif segment to a JPEG written that way. A failing WIC call
 * throws with the name of its step, and COM must be initialised on the calling thread.
 */
#include "support/PictureFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/win/Win.h"
#include <wincodec.h>

#include "platform/win/ComPtr.h"
#include "support/PictureWriters.h"

namespace {
void check(HRESULT hr, const char* what) {
    if (FAILED(hr)) throw std::runtime_error(what);
}

const GUID& containerOf(PictureFormat format) {
    switch (format) {
    case PictureFormat::png: return GUID_ContainerFormatPng;
    case PictureFormat::jpeg: return GUID_ContainerFormatJpeg;
    case PictureFormat::gif: return GUID_ContainerFormatGif;
    case PictureFormat::bmp: return GUID_ContainerFormatBmp;
    case PictureFormat::tiff: return GUID_ContainerFormatTiff;
    }
    // Reached just for a value outside the enumeration.
    return GUID_ContainerFormatPng;
}
}  // namespace

void writePicture(const std::wstring& path, const PixelImage& image, PictureFormat format) {
    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           factory.putVoid()),
          "WIC factory");
    ComPtr<IWICBitmap> source;
    // Each 32-bit pixel 0xRRGGBB lies in memory as blue, green, red and an unused byte, which is
    // this format. The stride is width times 4 bytes. The const_cast is there for the parameter's
    // type.
    check(factory->CreateBitmapFromMemory(UINT(image.width), UINT(image.height), GUID_WICPixelFormat32bppBGR,
                                          UINT(image.width) * 4, UINT(image.pixels.size() * 4),
                                          reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(image.pixels.data())),
                                          source.put()),
          "bitmap");
    ComPtr<IWICStream> stream;
    check(factory->CreateStream(stream.put()), "stream");
    check(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE), "file");
    ComPtr<IWICBitmapEncoder> encoder;
    check(factory->CreateEncoder(containerOf(format), nullptr, encoder.put()), "encoder");
    check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "encoder init");
    ComPtr<IWICBitmapFrameEncode> frame;
    check(encoder->CreateNewFrame(frame.put(), nullptr), "frame");
    check(frame->Initialize(nullptr), "frame init");
    check(frame->SetSize(UINT(image.width), UINT(image.height)), "size");
    // Each encoder takes the nearest format it can write; the source is converted to it.
    WICPixelFormatGUID pixelFormat = GUID_WICPixelFormat32bppBGR;
    // The call writes the format the encoder accepted back into pixelFormat, so the steps below
    // must use that value and not the one asked for.
    check(frame->SetPixelFormat(&pixelFormat), "pixel format");
    ComPtr<IWICFormatConverter> converted;
    check(factory->CreateFormatConverter(converted.put()), "converter");
    ComPtr<IWICPalette> palette;
    // GIF takes this path: up to 256 colours are chosen from the picture. Frame and converter
    // share the palette, or the indexes would point to other colours. For other formats the
    // pointer stays null.
    if (pixelFormat == GUID_WICPixelFormat8bppIndexed) {
        check(factory->CreatePalette(palette.put()), "palette");
        check(palette->InitializeFromBitmap(source.get(), 256, FALSE), "palette init");
        check(frame->SetPalette(palette.get()), "set palette");
    }
    // Without dithering a flat area stays one flat colour, which matters to tests that compare
    // pixels.
    check(converted->Initialize(source.get(), pixelFormat, WICBitmapDitherTypeNone, palette.get(), 0,
                                WICBitmapPaletteTypeCustom),
          "convert");
    check(frame->WriteSource(converted.get(), nullptr), "write");
    // The frame is committed first, then the encoder, which finishes the file.
    check(frame->Commit(), "frame commit");
    check(encoder->Commit(), "commit");
}

PixelImage bandedPicture(int width, int height, std::initializer_list<std::uint32_t> colours) {
    PixelImage image(width, height);
    const int bands = int(colours.size());
    for (int y = 0; y < height; ++y) {
        // Splits the rows as evenly as whole numbers allow: height 10 with 3 colours gives rows 0
        // to 3, 4 to 6 and 7 to 9. At least one colour is needed.
        const std::uint32_t colour = colours.begin()[std::min(bands - 1, y * bands / height)];
        std::fill_n(image.pixels.begin() + std::ptrdiff_t(y) * width, width, colour);
    }
    return image;
}

// Colours run top left, top right, bottom left, bottom right. With an odd size the right and
// bottom parts get the extra pixel: width 5 splits into 2 and 3.
PixelImage quarteredPicture(int width, int height, std::array<std::uint32_t, 4> colours) {
    PixelImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.at(x, y) = colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
    return image;
}

// The pixels are stored as given, not turned; the orientation is added as metadata alone.
void writeJpegWithOrientation(const std::wstring& path, const PixelImage& stored, unsigned orientation) {
    writePicture(path, stored, PictureFormat::jpeg);
    std::string jpeg;
    {
        // The inner block closes the reader before the same path is truncated for writing. Binary
        // mode on both sides keeps line-end translation from changing JPEG bytes.
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        jpeg.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc)
        << picturewriters::withSegment(jpeg, picturewriters::exifSegment(orientation));
}
