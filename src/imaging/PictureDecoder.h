#pragma once
#include <string>

#include "core/PixelImage.h"

// Decodes a picture file of any format the lists show as pictures, a JPEG turned as its Exif
// orientation says. Safe on any thread that has COM initialised. AppError naming the file
// when it cannot be read or decoded.
PixelImage decodePicture(const std::wstring& path);
