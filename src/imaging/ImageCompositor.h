#pragma once
#include <string>

#include "platform/Picture.h"

// Picture compositing for icons and thumbnails. For now it holds the frame that is laid over
// wide thumbnails.
class ImageCompositor {
public:
    // Loads Skin\filew3.bmp below the program folder as the wide frame; every skin uses the
    // same frame.
    void loadFrames(const std::wstring& programFolder);

    // Empty until loadFrames; an empty frame draws nothing.
    const Picture& wideFrame() const { return wideFrame_; }

private:
    Picture wideFrame_;
};
