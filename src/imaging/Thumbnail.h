#pragma once
#include <string>

#include "core/PixelImage.h"
#include "imaging/PictureDecoder.h"

// A picture's thumbnail in the wide view and the hover preview.
inline constexpr int thumbnailWidth = 180, thumbnailHeight = 135;

// The picture as it is shown (turned as its camera was held) scaled into the thumbnail's inner box
// (never enlarged) and centred on white, without the frame, which the user-interface
// thread lays over it. Safe on any thread that has COM initialised. AppError naming the file
// when the picture cannot be decoded.
PixelImage makeThumbnail(const std::wstring& path);
// The thumbnail of a picture already decoded.
PixelImage makeThumbnail(const DecodedPicture& picture);
