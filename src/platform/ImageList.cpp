#include "platform/ImageList.h"

#include <algorithm>

#include "core/AppError.h"
#include "platform/Picture.h"

ImageList::ImageList(int width, int height, int capacity, int growth)
    : list_(ImageList_Create(width, height, ILC_COLOR32, capacity, growth)), width_(width), height_(height) {
    if (!list_) throw AppError(L"Out of memory for an image list");
}

ImageList::~ImageList() { ImageList_Destroy(list_); }

void ImageList::add(const PixelImage& image, int copies) {
    // One bitmap for all copies (a strip of them cut by the list costs more under Wine).
    const Picture picture = pictureOf(resizeCanvas(image, width_, height_, CanvasAnchor::topLeft, 0));
    for (int i = 0; i < copies; ++i) ImageList_Add(list_, picture.bitmap.get(), nullptr);
}

void ImageList::replace(int index, const PixelImage& image) {
    const Picture picture = pictureOf(image);
    ImageList_Replace(list_, index, picture.bitmap.get(), nullptr);
}

SIZE iconSize(HIMAGELIST list) {
    int width = 0, height = 0;
    ImageList_GetIconSize(list, &width, &height);
    return {width, height};
}

PixelImage iconOnWhite(HIMAGELIST list, int index) {
    const SIZE size = iconSize(list);
    if (size.cx <= 0 || size.cy <= 0) return {};
    Picture page = pictureOf(PixelImage(size.cx, size.cy, opaqueWhite));
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, page.bitmap.get());
    ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
    SelectObject(dc, old);
    DeleteDC(dc);
    PixelImage image = pixelsOfBitmap(page.bitmap.get());
    // The drawing may leave the alpha of what it drew at zero; the page is opaque.
    for (std::uint32_t& p : image.pixels) p |= 0xFF000000;
    return image;
}
