#pragma once
#include <optional>

#include "core/PictureFormats.h"

// JPEG pictures, Photoshop composite images and the binary grey maps and pixmaps, through the
// stb_image library; none when the bytes are none of these, use what the library does not
// read (such as arithmetic coding) or claim a size past the limit. A JPEG's orientation tag
// is not applied.
std::optional<PixelImage> decodeWithStb(PictureBytes file);
