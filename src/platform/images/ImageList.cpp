#include "platform/images/ImageList.h"

#include <algorithm>
#include <cstring>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "platform/images/Picture.h"

ImageList::ImageList(int width, int height, int capacity, int growth)
    : list_(ImageList_Create(width, height, ILC_COLOR32, capacity, growth)), width_(width), height_(height) {
    if (!list_) throw AppError(outOfResourcesText(L"ImageList_Create"));
}

ImageList::~ImageList() { ImageList_Destroy(list_); }

void ImageList::add(const PixelImage& image, int copies) {
    if (copies <= 0) return;
    // One bitmap for all copies (a strip of them cut by the list costs more under Wine).
    fillScratch(image);
    for (int i = 0; i < copies; ++i) ImageList_Add(list_, scratch_.get(), nullptr);
}

void ImageList::replace(int index, const PixelImage& image) {
    fillScratch(image);
    ImageList_Replace(list_, index, scratch_.get(), nullptr);
}

void ImageList::fillScratch(const PixelImage& image) {
    // One bitmap kept for every picture that comes: making a bitmap costs as much as adding it.
    if (!scratch_) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        scratch_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!scratch_) throw AppError(outOfResourcesText(L"CreateDIBSection"));
        scratchBits_ = static_cast<std::uint32_t*>(bits);
    }
    GdiFlush();  // the list is done reading the last picture
    const std::size_t pixels = std::size_t(width_) * std::size_t(height_);
    if (image.width == width_ && image.height == height_) {
        std::memcpy(scratchBits_, image.pixels.data(), pixels * 4);
    } else {
        const PixelImage fitted = resizeCanvas(image, width_, height_, CanvasAnchor::topLeft, 0);
        std::memcpy(scratchBits_, fitted.pixels.data(), pixels * 4);
    }
}

SIZE iconSize(HIMAGELIST list) {
    int width = 0, height = 0;
    ImageList_GetIconSize(list, &width, &height);
    return {width, height};
}

PixelImage iconOnWhite(HIMAGELIST list, int index) {
    const SIZE size = iconSize(list);
    if (size.cx <= 0 || size.cy <= 0) return {};
    Picture canvas = pictureOf(PixelImage(size.cx, size.cy, opaqueWhite));
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, canvas.bitmap.get());
    ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
    SelectObject(dc, old);
    DeleteDC(dc);
    PixelImage image = pixelsOfBitmap(canvas.bitmap.get());
    // The drawing may leave the alpha of what it drew at zero; the canvas is opaque.
    for (std::uint32_t& p : image.pixels) p |= 0xFF000000;
    return image;
}
