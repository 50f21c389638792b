#pragma once
#include <string>

#include "core/PixelImage.h"
#include "platform/win/Handles.h"

// A picture in memory: a 32-bit top-down DIB section with premultiplied alpha, ready for
// AlphaBlend.
struct Picture {
    GdiObject<HBITMAP> bitmap;
    int width = 0, height = 0;
};

// Decodes a picture file in any format the system's imaging component reads. AppError
// naming the file when it is missing or not a picture.
Picture loadPicture(const std::wstring& path);

// A picture drawn by the program: premultiplied BGRA pixels, top row first.
Picture pictureFromPixels(int width, int height, const unsigned* pixels);
Picture pictureOf(const PixelImage& image);
// The bitmap's pixels (any bitmap the screen can show); empty when it cannot be read.
PixelImage pixelsOfBitmap(HBITMAP bitmap);

// Draws the picture stretched into the rectangle, with its transparency.
void drawPicture(HDC dc, const Picture& picture, const RECT& target);
