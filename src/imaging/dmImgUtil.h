#pragma once
#include <string>

#include "platform/Picture.h"

// Picture compositing for icons and thumbnails. For now it holds the frame that is laid
// over wide thumbnails.
class TdmImgUtil {
public:
    // Loads Skin\filew3.bmp as the wide frame; every skin uses the same frame.
    void loadSkinFrames(const std::wstring& skinName);

    Picture wideFrame;  // empty until loadSkinFrames; an empty frame draws nothing
};

extern TdmImgUtil* dmImgUtil;
