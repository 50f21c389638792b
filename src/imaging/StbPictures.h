#pragma once
#include <optional>

#include "core/PictureFormats.h"

// Photoshop composite images and the binary grey maps and pixmaps, through the stb_image
// library; none when the bytes are none of these or claim a size past the limit.
std::optional<PixelImage> decodeWithStb(PictureBytes file);
