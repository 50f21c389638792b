#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/PixelImage.h"

// Pictures to and from files and memory through the system's imaging component.

// Decodes a picture file in any format the component reads. AppError naming the file when it
// is missing or not a picture.
PixelImage readImageFile(const std::wstring& path);
// The same for a picture that is going to be made small: where the decoder can scale while
// it decodes (JPEG on Windows) it gives the smallest of its sizes that still covers
// width x height; otherwise the whole picture.
PixelImage readImageFile(const std::wstring& path, int width, int height);
// A picture held in memory (a BMP stream ...). AppError when it is not one.
PixelImage readImage(const std::vector<std::uint8_t>& bytes);

// The picture as a 32-bit BMP file's bytes; readers take such a file as opaque.
std::vector<std::uint8_t> bmpBytes(const PixelImage& image);
// AppError naming the file when it cannot be written.
void writeBmpFile(const std::wstring& path, const PixelImage& image);
