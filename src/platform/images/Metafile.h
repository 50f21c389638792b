#pragma once
#include <optional>

#include "core/PictureFormats.h"

// Metafiles played by the system's drawing into a picture of their display size (a larger
// one is reduced to fit 4096 pixels: vectors lose nothing by it), on white, opaque. None
// when the bytes are no metafile of the kind. Safe on any thread.
std::optional<PixelImage> playEnhancedMetafile(PictureBytes file);
std::optional<PixelImage> playWindowsMetafile(PictureBytes file);
