/*
 * Scales, crops, turns and blends pictures stored as one row-major array of 32-bit pixels.
 * resampleLinear first averages blocks when both sides shrink at least fourfold, then runs a
 * triangle filter along the rows and down the columns, with tapsFor giving the weights for either
 * direction. Because colours are premultiplied, the four channels can be averaged alike, and
 * drawOver adds the source without scaling it. LayeredImage keeps its base as the first of its
 * layers, and its methods rely on that entry being there.
 */
#include "core/PixelImage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// For each pixel of the new row (or column), the first source pixel it takes from and the
// weights of those it takes, summing to 1.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// Going from 4 pixels to 2, the scale and support are 2 and the first centre is 0.5. Pixels 0, 1
// and 2 get 0.75, 0.75 and 0.25, which divided by their sum 1.75 become 3/7, 3/7 and 1/7.
std::vector<Taps> tapsFor(int from, int to) {
    const double scale = double(from) / to;
    // When enlarging, the support stays 1, so a new pixel blends the source pixels on either side
    // of its centre.
    const double support = std::max(1.0, scale);
    std::vector<Taps> all(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        // Pixel centres lie half a pixel in from their edges; without the two halves the picture
        // would shift as it is scaled.
        const double centre = (i + 0.5) * scale - 0.5;
        // The + 1 here and the - 1 below leave out pixels exactly at the support's edge, whose
        // weight would be 0.
        const int first = std::max(0, int(std::floor(centre - support)) + 1);
        const int last = std::min(from - 1, int(std::ceil(centre + support)) - 1);
        Taps& taps = all[std::size_t(i)];
        taps.first = first;
        double sum = 0;
        for (int j = first; j <= last; ++j) {
            const double w = std::max(0.0, 1.0 - std::abs(j - centre) / support);
            taps.weights.push_back(float(w));
            sum += w;
        }
        if (sum <= 0) {  // a reduction so small that no tap falls inside: take the nearest
            taps.first = std::clamp(int(std::lround(centre)), 0, from - 1);
            taps.weights.assign(1, 1.0f);
            continue;
        }
        // Near the picture's edges some taps are cut off; dividing by the sum of those left keeps
        // the brightness there.
        for (float& w : taps.weights) w = float(w / sum);
    }
    return all;
}

// Each block of factor x factor pixels averaged into one; blocks cut by the right or bottom
// edge average the pixels they hold.
PixelImage shrinkByBlocks(const PixelImage& image, int factor) {
    // Rounded up so that a cut block still gets a pixel: 5 pixels by a factor of 2 make 3.
    PixelImage result((image.width + factor - 1) / factor, (image.height + factor - 1) / factor);
    // Four running sums for a block, in the order B, G, R, A. At the largest factor, 256 x 256 x
    // 255 = 16711680 fits easily.
    std::vector<std::uint32_t> sums(std::size_t(result.width) * 4);
    for (int y = 0; y < result.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int top = y * factor, bottom = std::min(image.height, top + factor);
        for (int sy = top; sy < bottom; ++sy) {
            const std::uint32_t* row = &image.pixels[std::size_t(sy) * std::size_t(image.width)];
            std::uint32_t* sum = sums.data();
            // The inner loop moves x on; this one only steps to the next block's sums.
            for (int x = 0; x < image.width; sum += 4) {
                // Two channels at once, 16 bits apart: a block is at most 256 pixels wide.
                std::uint32_t blueRed = 0, greenAlpha = 0;
                // 256 pixels of 255 add up to 65280, which still fits 16 bits; a larger factor
                // could carry into the channel above.
                for (const int end = std::min(image.width, x + factor); x < end; ++x) {
                    blueRed += row[x] & 0x00FF00FFu;
                    greenAlpha += row[x] >> 8 & 0x00FF00FFu;
                }
                sum[0] += blueRed & 0xFFFF;
                sum[1] += greenAlpha & 0xFFFF;
                sum[2] += blueRed >> 16;
                sum[3] += greenAlpha >> 16;
            }
        }
        for (int x = 0; x < result.width; ++x) {
            // The pixels really in the block: with 5 columns, a factor of 2 and two full rows, the
            // last block counts 2 x 1, not 4.
            const std::uint32_t count = std::uint32_t((bottom - top) * (std::min(image.width, (x + 1) * factor) - x * factor));
            std::uint32_t pixel = 0;
            // Adding half the count rounds to the nearest: a sum of 7 over 4 pixels gives (7 + 2)
            // / 4 = 2.
            for (int c = 0; c < 4; ++c) pixel |= (sums[std::size_t(x) * 4 + std::size_t(c)] + count / 2) / count << (8 * c);
            result.at(x, y) = pixel;
        }
    }
    return result;
}
}  // namespace

PixelImage::PixelImage(int width, int height, std::uint32_t fill)
    : width(width), height(height), pixels(std::size_t(width) * std::size_t(height), fill) {}

// For 4000 x 3000 to 200 x 150 the factor is 10; the blocks leave 400 x 300, whose own factor is
// 1, so the second call goes on to the filter. A reduction beyond the cap of 256 may average
// blocks more than once.
PixelImage resampleLinear(const PixelImage& image, int width, int height) {
    // An empty source gives a transparent picture of the asked size, and a negative side counts as
    // 0. This also keeps the divisions by width and height below from meeting a zero.
    if (image.empty() || width <= 0 || height <= 0) return PixelImage(std::max(width, 0), std::max(height, 0));
    // A photo made into a thumbnail: the filter would weigh dozens of pixels for each one it
    // makes, so blocks are averaged first, leaving a picture still twice the size to reduce.
    if (const int factor = std::min({image.width / (2 * width), image.height / (2 * height), 256}); factor >= 2)
        return resampleLinear(shrinkByBlocks(image, factor), width, height);
    const std::vector<Taps> across = tapsFor(image.width, width);
    const std::vector<Taps> down = tapsFor(image.height, height);
    // Rows first, into floating channels (B, G, R, A), then columns.
    std::vector<std::array<float, 4>> rows(std::size_t(width) * std::size_t(image.height));
    // This pass changes only the width, so the buffer still has the source's height. Its sums stay
    // unrounded so that rounding happens just once, after the columns.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < width; ++x) {
            const Taps& taps = across[std::size_t(x)];
            std::array<float, 4> sum{};
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const std::uint32_t p = image.at(taps.first + int(k), y);
                for (int c = 0; c < 4; ++c) sum[std::size_t(c)] += taps.weights[k] * float(channel(p, 8 * c));
            }
            rows[std::size_t(y) * std::size_t(width) + std::size_t(x)] = sum;
        }
    PixelImage result(width, height);
    for (int y = 0; y < height; ++y) {
        const Taps& taps = down[std::size_t(y)];
        for (int x = 0; x < width; ++x) {
            std::array<float, 4> sum{};
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const auto& p = rows[std::size_t(taps.first + int(k)) * std::size_t(width) + std::size_t(x)];
                for (std::size_t c = 0; c < 4; ++c) sum[c] += taps.weights[k] * p[c];
            }
            std::uint32_t pixel = 0;
            // Rounding to the nearest and clamping keep a channel within its own 8 bits.
            for (int c = 0; c < 4; ++c)
                pixel |= std::uint32_t(std::clamp(std::lround(sum[std::size_t(c)]), 0L, 255L)) << (8 * c);
            result.at(x, y) = pixel;
        }
    }
    return result;
}

PictureSize fitSize(int width, int height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0) return {};
    if (width <= boxWidth && height <= boxHeight) return {width, height};
    // In whole numbers, so that a side that fits exactly is not cut one pixel short.
    using Wide = long long;
    // Compares boxWidth / width with boxHeight / height by cross multiplication; the smaller ratio
    // decides. For 400 x 300 in 100 x 100, 30000 <= 40000, so the width becomes 100 and the height
    // 300 * 100 / 400 = 75. The products are taken in long long because they could overflow an
    // int.
    if (Wide(boxWidth) * height <= Wide(boxHeight) * width) return {boxWidth, int(Wide(height) * boxWidth / width)};
    return {int(Wide(width) * boxHeight / height), boxHeight};
}

PixelImage resizeCanvas(const PixelImage& image, int width, int height, CanvasAnchor anchor, std::uint32_t background) {
    PixelImage result(width, height, background);
    // Negative when the picture is wider than the canvas: 300 on 100 gives -100, so a centred
    // picture loses 100 columns on either side.
    const int left = anchor == CanvasAnchor::centre ? (width - image.width) / 2 : 0;
    const int top = anchor == CanvasAnchor::centre ? (height - image.height) / 2 : 0;
    // Only the overlap of canvas and picture is visited, which keeps both at() calls in range.
    for (int y = std::max(0, top); y < std::min(height, top + image.height); ++y)
        for (int x = std::max(0, left); x < std::min(width, left + image.width); ++x)
            result.at(x, y) = image.at(x - left, y - top);
    return result;
}

void makeTransparent(PixelImage& image, std::uint32_t low, std::uint32_t high) {
    for (std::uint32_t& p : image.pixels) {
        bool inside = true;
        // Blue, green and red are tested with both limits included; alpha plays no part.
        for (int shift : {0, 8, 16}) inside = inside && channel(p, shift) >= channel(low, shift) && channel(p, shift) <= channel(high, shift);
        // The whole pixel is cleared, not just its alpha, since a premultiplied colour must be 0
        // where alpha is 0.
        if (inside) p = 0;
    }
}

void flipVertical(PixelImage& image) {
    // Stops at the middle: of 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays. Going on would
    // swap them back.
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(image.pixels.begin() + std::ptrdiff_t(y) * image.width,
                         image.pixels.begin() + std::ptrdiff_t(y + 1) * image.width,
                         image.pixels.begin() + std::ptrdiff_t(image.height - 1 - y) * image.width);
}

PixelImage turnedUpright(PixelImage image, int orientation) {
    if (orientation < 2 || orientation > 8) return image;
    const int w = image.width, h = image.height;
    const PictureSize size = turnedSize(w, h, orientation);
    PixelImage shown(size.width, size.height);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            // The stored pixel that shows at (x, y).
            int sx = x, sy = y;
            // Works back from the shown pixel to the stored one, so each target pixel is filled
            // exactly once. With orientation 6 and a stored 4 x 3 picture, the shown one is 3 x 4;
            // its top left takes stored (0, 2), the bottom left, and its top right takes (0, 0): a
            // quarter turn clockwise.
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x, sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y, sy = x; break;
            case 6: sx = y, sy = h - 1 - x; break;
            case 7: sx = w - 1 - y, sy = h - 1 - x; break;
            case 8: sx = w - 1 - y, sy = x; break;
            }
            shown.at(x, y) = image.at(sx, sy);
        }
    return shown;
}

PictureSize turnedSize(int width, int height, int orientation) {
    return orientation >= 5 && orientation <= 8 ? PictureSize{height, width} : PictureSize{width, height};
}

void drawOver(PixelImage& target, const PixelImage& picture, int x, int y) {
    // A negative position skips the rows that lie above the target; the columns below do the same
    // on the left.
    for (int py = std::max(0, -y); py < picture.height && y + py < target.height; ++py)
        for (int px = std::max(0, -x); px < picture.width && x + px < target.width; ++px) {
            const std::uint32_t source = picture.at(px, py);
            const std::uint32_t alpha = source >> 24;
            if (alpha == 0) continue;
            std::uint32_t& dest = target.at(x + px, y + py);
            if (alpha == 255) {
                dest = source;
                continue;
            }
            std::uint32_t blended = 0;
            for (int shift : {0, 8, 16, 24}) {
                // The target shows through by 255 - alpha, rounded. With alpha 128 and a source
                // channel of 128 over 255, this is 128 + (255 * 127 + 127) / 255 = 255.
                const std::uint32_t c = channel(source, shift) + (channel(dest, shift) * (255 - alpha) + 127) / 255;
                // A source colour larger than its alpha could pass 255 and spill into the next
                // channel without this limit.
                blended |= std::min(c, 255u) << shift;
            }
            dest = blended;
        }
}

void LayeredImage::addLayer(PixelImage image, int x, int y) { layers_.push_back({std::move(image), x, y}); }

void LayeredImage::insertLayer(std::size_t position, PixelImage image, int x, int y) {
    // Position 0 becomes 1 so that the base stays first, and a position past the end puts the
    // layer on top.
    position = std::clamp<std::size_t>(position, 1, layers_.size());
    layers_.insert(layers_.begin() + std::ptrdiff_t(position), {std::move(image), x, y});
}

// The constructor puts a base in, so this only ever shortens the list.
void LayeredImage::removeLayersAboveBase() { layers_.resize(1); }

void LayeredImage::merge() {
    // From the bottom up, so that higher layers cover lower ones; what lies outside the base is
    // cut.
    for (std::size_t i = 1; i < layers_.size(); ++i) drawOver(base(), layers_[i].image, layers_[i].x, layers_[i].y);
    removeLayersAboveBase();
}
