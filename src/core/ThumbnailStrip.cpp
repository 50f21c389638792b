#include "core/ThumbnailStrip.h"

#include <algorithm>
#include <cstring>

#include "core/AsciiCase.h"

std::wstring thumbnailKey(const std::optional<std::wstring>& md5Hex) {
    return md5Hex.value_or(std::wstring(32, L'0')) + L"_-1";
}

ThumbnailStrip::ThumbnailStrip() : cells_(cellWidth, cellHeight, opaqueWhite) {}

ThumbnailStrip::ThumbnailStrip(std::vector<std::wstring> names, PixelImage cells)
    : names_(std::move(names)), cells_(std::move(cells)) {
    const std::size_t held = cells_.width == cellWidth ? std::size_t(cells_.height / cellHeight) : 0;
    if (names_.size() > held) names_.resize(held);
    for (std::wstring& name : names_) name = lowerAscii(name);
    if (held == 0) {
        cells_ = PixelImage(cellWidth, cellHeight, opaqueWhite);
    } else {
        // Cells beyond the names belong to no picture; the next page goes after the named ones.
        cells_.height = int(std::max<std::size_t>(names_.size(), 1)) * cellHeight;
        cells_.pixels.resize(std::size_t(cells_.height) * cellWidth);
    }
}

std::optional<PixelImage> ThumbnailStrip::cellOf(std::wstring_view path) const {
    const std::wstring key = lowerAscii(path);
    const auto it = std::find(names_.begin(), names_.end(), key);
    if (it == names_.end()) return std::nullopt;
    const std::size_t first = std::size_t(it - names_.begin()) * cellHeight * cellWidth;
    PixelImage cell(cellWidth, cellHeight);
    std::memcpy(cell.pixels.data(), cells_.pixels.data() + first, cell.pixels.size() * sizeof cell.pixels[0]);
    return cell;
}

void ThumbnailStrip::add(std::wstring_view path, const PixelImage& page) {
    // The first cell of an empty strip is blank room for the first page.
    if (!names_.empty()) cells_.pixels.resize(cells_.pixels.size() + std::size_t(cellWidth) * cellHeight, opaqueWhite);
    cells_.height = int(names_.size() + 1) * cellHeight;
    const PixelImage fitted = resizeCanvas(page, cellWidth, cellHeight, CanvasAnchor::topLeft, opaqueWhite);
    std::memcpy(cells_.pixels.data() + names_.size() * cellHeight * cellWidth, fitted.pixels.data(),
                fitted.pixels.size() * sizeof fitted.pixels[0]);
    names_.push_back(lowerAscii(path));
}
