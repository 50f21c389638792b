#include "imaging/Thumbnail.h"

#include "imaging/PictureDecoder.h"

PixelImage makeThumbnailPage(const std::wstring& path) { return thumbnailPage(decodePicture(path)); }

PixelImage thumbnailPage(const PixelImage& picture) {
    const PictureSize size = fitSize(picture.width, picture.height, thumbnailWidth - 5, thumbnailHeight - 10);
    return resizeCanvas(resampleLinear(picture, size.width, size.height), thumbnailWidth, thumbnailHeight,
                        CanvasAnchor::centre, opaqueWhite);
}
