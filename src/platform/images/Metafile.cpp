/*
 * Turns metafile bytes into an opaque 32-bit picture by having GDI play the records into a DIB
 * section. Each entry point checks its bytes, works out a display size at 96 pixels per inch and
 * makes an enhanced metafile handle; the older Windows format is converted first, so both share
 * one drawing path. That path reduces the size to the limit, draws on white and copies the pixels
 * out. Bytes that fail a check and GDI calls that fail give nullopt.
 */
#include "platform/images/Metafile.h"

#include <climits>
#include <cstring>

#include "platform/win/Handles.h"
#include "platform/controls/Paint.h"
#include "platform/win/Win.h"

namespace {
constexpr int largestSide = 4096;
constexpr int pixelsPerInch = 96;

// Owns the handle for the scope. The handle may be null when the system refused the bytes; play
// tests for that, and the destructor skips it.
struct EnhancedMetafile {
    HENHMETAFILE handle;
    explicit EnhancedMetafile(HENHMETAFILE h) : handle(h) {}
    ~EnhancedMetafile() {
        if (handle) DeleteEnhMetaFile(handle);
    }
    EnhancedMetafile(const EnhancedMetafile&) = delete;
    EnhancedMetafile& operator=(const EnhancedMetafile&) = delete;
};

std::optional<PixelImage> play(HENHMETAFILE metafile, int width, int height) {
    if (!metafile || width <= 0 || height <= 0) return std::nullopt;
    const PictureSize size = fitSize(width, height, largestSide, largestSide);
    // The bitmap needs two positive sides, so the size is tested again after the fit.
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    if (!bitmap || !dc) {
        if (dc) DeleteDC(dc);
        return std::nullopt;
    }
    const HGDIOBJ old = SelectObject(dc, bitmap.get());
    const RECT area{0, 0, size.width, size.height};
    fillSolid(dc, area, RGB(255, 255, 255));
    const bool played = PlayEnhMetaFile(dc, metafile, &area) != FALSE;
    // GDI may batch drawing calls. The batch has to be finished before the pixels are read
    // straight from memory.
    GdiFlush();
    SelectObject(dc, old);
    DeleteDC(dc);
    if (!played) return std::nullopt;
    PixelImage image{size.width, size.height};
    // The bits belong to the bitmap, which lives until the return. Rows of 32-bit pixels have no
    // padding, so one copy takes them all.
    std::memcpy(image.pixels.data(), bits, image.pixels.size() * 4);
    // The drawing calls leave the alpha byte as it was.
    for (std::uint32_t& pixel : image.pixels) pixel |= 0xFF000000;
    return image;
}

// An inch is 2540 hundredths of a millimetre: 21000 gives 21000 * 96 / 2540 = 793, rounded down.
// The product is made in 64 bits because a large LONG times 96 would overflow.
int pixelsOfHundredthsMm(LONG length) { return int(static_cast<long long>(length) * pixelsPerInch / 2540); }
}  // namespace

std::optional<PixelImage> playEnhancedMetafile(PictureBytes file) {
    if (file.size() < sizeof(ENHMETAHEADER) || file.size() > UINT_MAX) return std::nullopt;
    ENHMETAHEADER header;
    // Copied out because the bytes come with no promise of the header's alignment.
    std::memcpy(&header, file.data(), sizeof header);
    if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE || header.nBytes > file.size())
        return std::nullopt;
    const EnhancedMetafile metafile(SetEnhMetaFileBits(UINT(file.size()), file.data()));
    const RECTL& frame = header.rclFrame;
    int width = pixelsOfHundredthsMm(frame.right - frame.left), height = pixelsOfHundredthsMm(frame.bottom - frame.top);
    // Without a usable frame the bounds give the size. Their right and bottom edges are inclusive,
    // hence the + 1: 0 to 99 is 100 wide.
    if (width <= 0 || height <= 0) {
        width = header.rclBounds.right - header.rclBounds.left + 1;
        height = header.rclBounds.bottom - header.rclBounds.top + 1;
    }
    return play(metafile.handle, width, height);
}

std::optional<PixelImage> playWindowsMetafile(PictureBytes file) {
    const auto size = windowsMetafileSize(file);
    if (!size || file.size() > UINT_MAX) return std::nullopt;
    // SetWinMetaFileBits wants the metafile's own records, so whatever precedes them is skipped.
    const PictureBytes records = file.subspan(std::size_t(size->headerBytes));
    // The extents are in hundredths of a millimetre, the reverse of the conversion above: 96
    // pixels become 2540, one inch.
    METAFILEPICT picture{MM_ANISOTROPIC, size->width * 2540 / pixelsPerInch, size->height * 2540 / pixelsPerInch,
                         nullptr};
    const EnhancedMetafile metafile(SetWinMetaFileBits(UINT(records.size()), records.data(), nullptr, &picture));
    return play(metafile.handle, size->width, size->height);
}
