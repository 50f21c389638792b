#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A picture as 32-bit pixels 0xAARRGGBB (BGRA bytes in memory, as a Windows DIB holds them),
// top row first, colours premultiplied by alpha. Fully transparent is 0.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    PixelImage() = default;
    PixelImage(int width, int height, std::uint32_t fill = 0);

    bool empty() const { return pixels.empty(); }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

constexpr std::uint32_t opaqueWhite = 0xFFFFFFFF;

// Scaled to the size with a linear (triangle) filter that widens with the reduction, so a
// large picture made small keeps its detail instead of dropping pixels.
PixelImage resampleLinear(const PixelImage& image, int width, int height);

struct PictureSize {
    int width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};
// The size of a width x height picture scaled to fit the box with its proportions kept; a
// picture is never enlarged. Fractions are dropped.
PictureSize fitSize(int width, int height, int boxWidth, int boxHeight);

enum class CanvasAnchor { centre, topLeft };
// The picture on a canvas of the size, the area it does not cover filled with the colour;
// a larger picture is cut at the canvas's edges.
PixelImage resizeCanvas(const PixelImage& image, int width, int height, CanvasAnchor anchor, std::uint32_t background);

// Pixels whose red, green and blue each lie between those of low and high become fully
// transparent.
void makeTransparent(PixelImage& image, std::uint32_t low, std::uint32_t high);

void flipVertical(PixelImage& image);

// The stored picture turned and mirrored as an Exif orientation says (2 to 8), so that it
// shows as the camera was held. Any other value leaves it.
PixelImage turnedUpright(PixelImage image, int orientation);
// The size of a width x height picture so turned: 5 to 8 swap its sides.
PictureSize turnedSize(int width, int height, int orientation);

// Lays the picture over the target with its top left at (x, y), blending by its alpha.
void drawOver(PixelImage& target, const PixelImage& picture, int x, int y);

// A base picture with layers over it, each at its own position; the top layer is the one
// being worked on. Merging flattens the layers into the base.
class LayeredImage {
public:
    struct Layer {
        PixelImage image;
        int x = 0, y = 0;
    };

    explicit LayeredImage(PixelImage base = {}) { layers_.push_back({std::move(base), 0, 0}); }

    PixelImage& base() { return layers_.front().image; }
    Layer& top() { return layers_.back(); }
    std::size_t layerCount() const { return layers_.size(); }

    void addLayer(PixelImage image, int x = 0, int y = 0);
    // Layer `position` (1 is the first above the base) and those above move up by one.
    void insertLayer(std::size_t position, PixelImage image, int x = 0, int y = 0);
    void removeLayersAboveBase();
    // The layers drawn over the base in order; the base keeps its size.
    void merge();

private:
    std::vector<Layer> layers_;
};
