/*
 * Decodes pictures from a file or from memory into premultiplied 32-bit BGRA through the Windows
 * Imaging Component, and writes such pixels out as BMP. Reading takes the first frame and ends in
 * copyPixels, which does the format conversion; when a box is given, decodeFile first tries to let
 * the decoder deliver a smaller picture and falls back to the full size. The helpers report
 * failure as false, and the functions that callers use turn it into an AppError. COM must be
 * initialised on the calling thread before anything is read.
 */
#include "platform/images/ImageFile.h"

#include <cstring>

#include "platform/win/Win.h"
#include <shlwapi.h>
#include <wincodec.h>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "core/PictureFormats.h"
#include "platform/win/ComPtr.h"
#include "platform/win/Handles.h"

namespace {
// The decoder's own scaling (IWICBitmapSourceTransform), which not every SDK declares; as
// documented by the system.
struct DecoderScaling : IUnknown {
    // The decoder is called through this table of functions, so the order and signatures of these
    // methods must stay exactly as they are; swapping two would call the wrong one.
    virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* area, UINT width, UINT height, WICPixelFormatGUID* format,
                                                 WICBitmapTransformOptions options, UINT stride, UINT size,
                                                 BYTE* buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions options, BOOL* supported) = 0;
};
const IID decoderScalingId = {0x3b16811b, 0x6a43, 0x4ec9, {0xb7, 0x13, 0x3d, 0x5a, 0x0c, 0x13, 0xb9, 0x40}};

ComPtr<IWICImagingFactory> imagingFactory() {
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.putVoid())))
        throw AppError(outOfResourcesText(L"WIC"));
    return factory;
}

// The source's pixels as premultiplied BGRA; false when it cannot be read.
bool copyPixels(IWICImagingFactory* factory, IWICBitmapSource* source, PixelImage& image) {
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    // The size is checked before the pixel buffer is allocated and before the int casts and byte
    // counts below are computed from it.
    if (FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)) || !pictureSizeAllowed(width, height))
        return false;
    image = PixelImage(int(width), int(height));
    // Rows are packed without padding: 100 by 50 pixels means a stride of 400 and 20000 bytes. If
    // this fails, image has already been replaced, so callers must go by the result and not by the
    // contents.
    return SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                           reinterpret_cast<BYTE*>(image.pixels.data())));
}

// Decoded at a reduced size by the decoder itself, where it offers that and the size is
// not below the box; false otherwise.
bool copyScaledPixels(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, int width, int height,
                      PixelImage& image) {
    ComPtr<DecoderScaling> transform;
    UINT fullWidth = 0, fullHeight = 0;
    if (FAILED(frame->QueryInterface(decoderScalingId, transform.putVoid())) ||
        FAILED(frame->GetSize(&fullWidth, &fullHeight)))
        return false;
    // Goes in as the wanted size and comes back from GetClosestSize as the size the decoder can
    // deliver.
    UINT w = UINT(width), h = UINT(height);
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppPBGRA;
    // Refused only if both sides fall below the box, or if nothing is gained over the full size.
    // For a box of 200 by 200 and a picture of 4000 by 3000, 500 by 375 is taken, 200 by 150 too,
    // but 150 by 112 is not. The decoder may also change format to one of its own.
    if (FAILED(transform->GetClosestSize(&w, &h)) || (w < UINT(width) && h < UINT(height)) ||
        (w >= fullWidth && h >= fullHeight) || FAILED(transform->GetClosestPixelFormat(&format)))
        return false;
    ComPtr<IWICComponentInfo> info;
    ComPtr<IWICPixelFormatInfo> formatInfo;
    UINT bits = 0;
    if (FAILED(factory->CreateComponentInfo(format, info.put())) ||
        FAILED(info->QueryInterface(IID_IWICPixelFormatInfo, formatInfo.putVoid())) ||
        FAILED(formatInfo->GetBitsPerPixel(&bits)))
        return false;
    // The bit count depends on the format the decoder chose, and rows are rounded up to 4 bytes:
    // 101 pixels of 24 bits are 303 bytes, and (2424 + 31) / 32 * 4 gives 304.
    const UINT stride = (w * bits + 31) / 32 * 4;
    std::vector<BYTE> buffer(std::size_t(stride) * h);
    // Wraps the raw buffer as a bitmap source, so that copyPixels can convert it from the
    // decoder's format like any other.
    ComPtr<IWICBitmap> scaled;
    return SUCCEEDED(transform->CopyPixels(nullptr, w, h, &format, WICBitmapTransformRotate0, stride,
                                           UINT(buffer.size()), buffer.data())) &&
           SUCCEEDED(factory->CreateBitmapFromMemory(w, h, format, stride, UINT(buffer.size()), buffer.data(),
                                                     scaled.put())) &&
           copyPixels(factory, scaled.get(), image);
}

// box is null for the full size or points to a width and a height. Failure of the scaled attempt
// is no error, as the full decode then runs and replaces whatever was left in image.
PixelImage decodeFile(const std::wstring& path, const int* box) {
    ComPtr<IWICImagingFactory> factory = imagingFactory();
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    PixelImage image;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) ||
        !((box && copyScaledPixels(factory.get(), frame.get(), box[0], box[1], image)) ||
          copyPixels(factory.get(), frame.get(), image)))
        throw AppError(cannotReadPictureText(path));
    return image;
}
}  // namespace

PixelImage readImageFile(const std::wstring& path) { return decodeFile(path, nullptr); }

// The box is a hint to the decoder, not the size of the result: the picture may come back larger,
// even at full size, so the caller has to do any exact fitting.
PixelImage readImageFile(const std::wstring& path, int width, int height) {
    const int box[2] = {width, height};
    return decodeFile(path, box);
}

PixelImage readImage(const std::vector<std::uint8_t>& bytes) {
    ComPtr<IWICImagingFactory> factory = imagingFactory();
    ComPtr<IStream> stream;
    *stream.put() = SHCreateMemStream(bytes.data(), UINT(bytes.size()));
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    PixelImage image;
    // The stream is tested first, because its creation reports failure as a null pointer and not
    // as an HRESULT.
    if (!stream ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) || !copyPixels(factory.get(), frame.get(), image))
        throw AppError(cannotReadPictureText(L""));
    return image;
}

// The headers take 14 + 40 = 54 bytes, so a picture of 2 by 2 gives 54 + 16 = 70. Rows need no
// padding, since 4 bytes a pixel already meets the BMP rule of multiples of 4.
std::vector<std::uint8_t> bmpBytes(const PixelImage& image) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    const std::size_t pixelBytes = image.pixels.size() * 4;
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = DWORD(file.bfOffBits + pixelBytes);
    info.biSize = sizeof info;
    info.biWidth = image.width;
    info.biHeight = image.height;  // bottom-up, as every reader expects
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    info.biSizeImage = DWORD(pixelBytes);
    std::vector<std::uint8_t> bytes(file.bfSize);
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
    std::uint8_t* row = bytes.data() + file.bfOffBits;
    // The positive height above promises the bottom row first, while image keeps its top row
    // first, so the rows are copied in reverse.
    for (int y = image.height - 1; y >= 0; --y, row += std::size_t(image.width) * 4)
        std::memcpy(row, &image.pixels[std::size_t(y) * std::size_t(image.width)], std::size_t(image.width) * 4);
    return bytes;
}

void writeBmpFile(const std::wstring& path, const PixelImage& image) {
    // Built before the file is opened, so running out of memory here leaves an existing file
    // untouched; CREATE_ALWAYS would empty it.
    const std::vector<std::uint8_t> bytes = bmpBytes(image);
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A write that succeeds but stores fewer bytes than asked also counts as a failure.
    if (!file || !WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) || written != bytes.size())
        throw AppError(cannotWritePictureText(path));
}
