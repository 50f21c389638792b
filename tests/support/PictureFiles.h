#pragma once
#include <array>
#include <string>

#include "core/PixelImage.h"

// Picture files for tests and benchmarks, written by the system's imaging component.
enum class PictureFormat { png, jpeg, gif, bmp, tiff };
// Throws std::runtime_error when the picture cannot be written.
void writePicture(const std::wstring& path, const PixelImage& image, PictureFormat format);
// Bands of colour from the top, each as high as the picture divided by their number: a
// picture that shows when it is scaled.
PixelImage bandedPicture(int width, int height, std::initializer_list<std::uint32_t> colours);
// Four quarters of the colours given as top left, top right, bottom left, bottom right: every
// turn and mirror of it looks different.
PixelImage quarteredPicture(int width, int height, std::array<std::uint32_t, 4> colours);
// A JPEG as a camera held sideways writes it: the picture as the sensor saw it, and the Exif
// orientation (1 to 8) that says how to turn it for showing.
void writeJpegWithOrientation(const std::wstring& path, const PixelImage& stored, unsigned orientation);
