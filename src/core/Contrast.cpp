/*
 * Turns each colour into its relative luminance and compares two colours by the ratio of these;
 * the choice of a text colour rests on that ratio alone.
 */
#include "core/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {
// Text of normal size reads well from this ratio on.
constexpr double readableRatio = 4.5;

double luminance(std::uint32_t rgb) {
    auto linear = [](std::uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}
}  // namespace

double contrastRatio(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t readableTextColour(std::uint32_t wanted, std::uint32_t backdrop) {
    if (contrastRatio(wanted, backdrop) >= readableRatio) return wanted;
    constexpr std::uint32_t black = 0x000000, white = 0xFFFFFF;
    return contrastRatio(black, backdrop) >= contrastRatio(white, backdrop) ? black : white;
}
