#include "imaging/Thumbnail.h"

PixelImage makeThumbnail(const std::wstring& path) { return makeThumbnail(decodePicture(path)); }

PixelImage makeThumbnail(const DecodedPicture& picture) {
    const PictureSize shown = picture.shownSize();
    const PictureSize fitted = fitSize(shown.width, shown.height, thumbnailWidth - 5, thumbnailHeight - 10);
    // Turned once it is small: a photo of millions of pixels takes as long to turn as to decode.
    const PictureSize scaled = turnedSize(fitted.width, fitted.height, picture.orientation);
    return resizeCanvas(turnedUpright(resampleLinear(picture.stored, scaled.width, scaled.height), picture.orientation),
                        thumbnailWidth, thumbnailHeight, CanvasAnchor::centre, opaqueWhite);
}
