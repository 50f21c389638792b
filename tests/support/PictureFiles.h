#pragma once
#include <string>

#include "core/PixelImage.h"

// Picture files for tests and benchmarks, written by the system's imaging component.
enum class PictureFormat { png, jpeg, gif, bmp, tiff };
// Throws std::runtime_error when the picture cannot be written.
void writePicture(const std::wstring& path, const PixelImage& image, PictureFormat format);
// Bands of colour from the top, each as high as the picture divided by their number: a
// picture that shows when it is scaled.
PixelImage bandedPicture(int width, int height, std::initializer_list<std::uint32_t> colours);
