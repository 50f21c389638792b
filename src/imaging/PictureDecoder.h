#pragma once
#include <string>

#include "core/PixelImage.h"

// A picture as its file stores it, and how to turn it for showing: the Exif orientation a
// camera writes into a JPEG for the way it was held (as turnedUpright takes it), 1 otherwise.
struct DecodedPicture {
    PixelImage stored;
    int orientation = 1;

    PictureSize shownSize() const { return turnedSize(stored.width, stored.height, orientation); }
};

// Decodes a picture file of any format the lists show as pictures. Safe on any thread that
// has COM initialised. AppError naming the file when it cannot be read or decoded.
DecodedPicture decodePicture(const std::wstring& path);
