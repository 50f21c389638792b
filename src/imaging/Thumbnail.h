#pragma once
#include <string>

#include "core/PixelImage.h"
#include "imaging/PictureDecoder.h"

// A picture's page in the wide view and the hover preview.
inline constexpr int thumbnailWidth = 180, thumbnailHeight = 135;

// The picture as it is shown (turned as its camera was held) scaled into the page's inner box
// (never enlarged) and centred on a white page, without the frame, which the user-interface
// thread lays over it. Safe on any thread that has COM initialised. AppError naming the file
// when the picture cannot be decoded.
PixelImage makeThumbnailPage(const std::wstring& path);
// The same page of a picture already decoded.
PixelImage thumbnailPage(const DecodedPicture& picture);
