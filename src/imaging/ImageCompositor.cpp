/*
 * Builds a thumbnail as a white canvas with the picture centred on it and, when asked, the frame
 * merged over it. loadFrames has to run before a frame can appear; until then framed hands the
 * thumbnail back as it came.
 */
#include "imaging/ImageCompositor.h"

#include <algorithm>

#include "core/AppError.h"
#include "platform/images/ImageFile.h"
#include "services/AppLog.h"
#include "services/Services.h"

namespace {
// White, which is also the background of every thumbnail, shows through.
void makeWhiteTransparent(LayeredImage& work) { makeTransparent(work.top().image, 0xFFFFFF, 0xFFFFFF); }
}  // namespace

void ImageCompositor::loadFrames(const std::wstring& programFolder) {
    try {
        wideFrame_ = readImageFile(programFolder + L"Skin\\filew3.bmp");
    } catch (const AppError& e) {
        wideFrame_ = {};
        appLog().write(e.message() + L": thumbnails go without a frame");
    }
}

PixelImage ImageCompositor::fitBitmap(const PixelImage& picture, int width, int height, Frame frame,
                                      Resample resample) const {
    LayeredImage work(picture);
    // For 180 x 135, a 256 x 256 icon becomes 135 x 135, while a 48 x 48 one keeps its size under
    // whenLarge. So does a 400 x 100 picture, since both sides must reach the thumbnail's.
    if ((picture.width >= width && picture.height >= height) || resample == Resample::always) {
        const int side = std::min(width, height);
        work.base() = resampleLinear(work.base(), side, side);
    }
    work.base() = resizeCanvas(work.base(), width, height, CanvasAnchor::centre, opaqueWhite);
    return frame == Frame::wide ? framed(std::move(work.base())) : std::move(work.base());
}

PixelImage ImageCompositor::framed(PixelImage thumbnail) const {
    if (wideFrame_.empty()) return thumbnail;
    LayeredImage work(std::move(thumbnail));
    work.addLayer(wideFrame_);
    // Works on the top layer alone, so it has to follow addLayer and come before the merge.
    makeWhiteTransparent(work);
    work.merge();
    return std::move(work.base());
}
