#pragma once
#include <string>

#include "core/PixelImage.h"

// Picture compositing for icons and thumbnails: fitting a picture onto a thumbnail and laying the
// wide frame over it.
class ImageCompositor {
public:
    enum class Frame { none, wide };
    enum class Resample { whenLarge, always };

    // Loads Skin\filew3.bmp below the program folder as the wide frame; every skin uses the
    // same frame. Without a readable picture thumbnails go unframed, which the log notes.
    void loadFrames(const std::wstring& programFolder);

    // Empty until loadFrames, or without its picture; an empty frame draws nothing.
    const PixelImage& wideFrame() const { return wideFrame_; }

    // The picture on a white thumbnail of the size, centred. A picture that covers the thumbnail (or
    // any, with Resample::always) is first scaled to a square of the thumbnail's smaller side;
    // a smaller one is never enlarged. The frame is laid over the thumbnail from its top left,
    // its white left out.
    PixelImage fitBitmap(const PixelImage& picture, int width, int height, Frame frame, Resample resample) const;

    // The wide frame laid over a thumbnail from its top left, its white left out.
    PixelImage framed(PixelImage thumbnail) const;

private:
    PixelImage wideFrame_;
};
