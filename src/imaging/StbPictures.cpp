#include "imaging/StbPictures.h"

#include <climits>
#include <memory>

// The library's implementation is compiled here alone, with only the formats we take from it
// and no file access of its own (it would not open wide paths).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PSD
#define STBI_ONLY_PNM
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 32768
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

std::optional<PixelImage> decodeWithStb(PictureBytes file) {
    if (file.size() > INT_MAX) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(file.data());
    const int length = int(file.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || !pictureSizeAllowed(width, height))
        return std::nullopt;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
    if (!rgba || !pictureSizeAllowed(width, height)) return std::nullopt;
    PixelImage image{width, height};
    const stbi_uc* p = rgba.get();
    for (std::uint32_t& pixel : image.pixels) {
        // Most pictures are opaque throughout: a photo is millions of pixels.
        pixel = p[3] == 255 ? 0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]
                            : premultipliedPixel(p[0], p[1], p[2], p[3]);
        p += 4;
    }
    return image;
}
