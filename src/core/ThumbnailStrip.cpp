/*
 * Keeps one folder's thumbnails in three parallel lists, where name, cell and stamp share an
 * index, and a map that leads from a lower-case path to that index. Both constructors first cut
 * names and cells to equal length, then call index() and last readStamps(), which looks paths up
 * in the map index() has built. Afterwards add() replaces or appends a cell, while picture() and
 * stampLines() turn the strip back into the forms the first constructor reads.
 */
#include "core/ThumbnailStrip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/AsciiCase.h"

namespace {
constexpr std::size_t cellPixels = std::size_t(ThumbnailStrip::cellWidth) * ThumbnailStrip::cellHeight;

std::optional<std::uint64_t> numberOf(std::wstring_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        const std::uint64_t digit = std::uint64_t(c - L'0');
        // Tested before multiplying, as unsigned arithmetic would wrap unnoticed. With value at
        // 1844674407370955161 a digit 5 still fits, giving UINT64_MAX itself, while a digit 6 is
        // refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The first field of the line, and the line moved past it and its tab.
std::optional<std::wstring_view> takeField(std::wstring_view& line) {
    const std::size_t tab = line.find(L'\t');
    if (tab == std::wstring_view::npos) return std::nullopt;
    const std::wstring_view field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
    return field;
}
}  // namespace

std::wstring thumbnailKey(const std::optional<std::wstring>& md5Hex) {
    return md5Hex.value_or(std::wstring(32, L'0')) + L"_-1";
}

ThumbnailStrip::ThumbnailStrip(std::vector<std::wstring> names, const PixelImage& cells, std::wstring_view stamps)
    : names_(std::move(names)) {
    // Whole cells only: a height of 300 holds 300 / 135 = 2, and a third name would be cut. The
    // copy loop below relies on this bound to stay inside the pixels.
    const std::size_t held = cells.width == cellWidth ? std::size_t(cells.height / cellHeight) : 0;
    if (names_.size() > held) names_.resize(held);
    // Cells beyond the names belong to no picture.
    cells_.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        auto cell = std::make_shared<PixelImage>(cellWidth, cellHeight);
        std::memcpy(cell->pixels.data(), cells.pixels.data() + i * cellPixels, cellPixels * sizeof cell->pixels[0]);
        cells_.push_back(std::move(cell));
    }
    index();
    readStamps(stamps);
}

ThumbnailStrip::ThumbnailStrip(std::vector<std::wstring> names, std::vector<PixelImage> cells, std::wstring_view stamps)
    : names_(std::move(names)) {
    // Names and cells pair by position, so everything from the first misfit on goes: if the second
    // of three cells has the wrong size, only the first name stays.
    const auto firstMisfit = std::find_if(cells.begin(), cells.end(), [](const PixelImage& cell) {
        return cell.width != cellWidth || cell.height != cellHeight || cell.pixels.size() != cellPixels;
    });
    cells.erase(firstMisfit, cells.end());
    if (names_.size() > cells.size()) names_.resize(cells.size());
    for (std::size_t i = 0; i < names_.size(); ++i) cells_.push_back(std::make_shared<const PixelImage>(std::move(cells[i])));
    index();
    readStamps(stamps);
}

// Needs names_ at its final length, since stamps_ is sized from it. When a path is listed twice,
// both entries keep their cells, but try_emplace leaves the map at the earlier one, so find() does
// not return the later.
void ThumbnailStrip::index() {
    stamps_.assign(names_.size(), std::nullopt);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        names_[i] = lowerAscii(names_[i]);
        cellOfName_.try_emplace(names_[i], i);
    }
}

PixelImage ThumbnailStrip::picture() const {
    PixelImage picture(cellWidth, int(std::max<std::size_t>(cells_.size(), 1)) * cellHeight, opaqueWhite);
    for (std::size_t i = 0; i < cells_.size(); ++i)
        std::memcpy(picture.pixels.data() + i * cellPixels, cells_[i]->pixels.data(), cellPixels * sizeof picture.pixels[0]);
    return picture;
}

void ThumbnailStrip::readStamps(std::wstring_view text) {
    while (!text.empty()) {
        std::size_t end = text.find(L'\n');
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view line = text.substr(0, end);
        // The last line may lack its line end; end + 1 then lies past the text, which
        // remove_prefix does not allow.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        const auto key = takeField(line);
        const auto size = takeField(line);
        const auto writeTime = takeField(line);
        if (!key || key->empty() || !size || !writeTime) continue;
        const auto sizeValue = numberOf(*size);
        const auto timeValue = numberOf(*writeTime);
        // What the three takeField() calls leave over is the path, so a tab inside it stays part
        // of it.
        const auto cell = find(line);
        if (sizeValue && *sizeValue <= std::uint64_t(INT64_MAX) && timeValue && cell)
            stamps_[*cell] = CellStamp{std::wstring(*key), std::int64_t(*sizeValue), *timeValue};
    }
}

std::wstring ThumbnailStrip::stampLines() const {
    std::wstring text;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (!stamps_[i]) continue;
        const CellStamp& s = *stamps_[i];
        text += s.key + L'\t' + std::to_wstring(s.size) + L'\t' + std::to_wstring(s.writeTime) + L'\t' + names_[i] + L"\r\n";
    }
    return text;
}

std::optional<std::size_t> ThumbnailStrip::find(std::wstring_view path) const {
    const auto it = cellOfName_.find(lowerAscii(path));
    if (it == cellOfName_.end()) return std::nullopt;
    return it->second;
}

std::optional<PixelImage> ThumbnailStrip::cellOf(std::wstring_view path) const {
    const auto index = find(path);
    if (!index) return std::nullopt;
    return *cells_[*index];
}

void ThumbnailStrip::add(std::wstring_view path, const PixelImage& thumbnail, std::optional<CellStamp> stamp) {
    // picture() copies a fixed cellPixels pixels from each cell, so a cell must have the exact
    // size before it is stored.
    auto fitted = std::make_shared<const PixelImage>(resizeCanvas(thumbnail, cellWidth, cellHeight, CanvasAnchor::topLeft, opaqueWhite));
    std::wstring name = lowerAscii(path);
    if (const auto it = cellOfName_.find(name); it != cellOfName_.end()) {
        // Only the pointer is swapped: a copy of the strip made earlier still sees the old pixels.
        // A call without a stamp also clears the old one, which described the replaced cell.
        cells_[it->second] = std::move(fitted);
        stamps_[it->second] = std::move(stamp);
        return;
    }
    cellOfName_.emplace(name, names_.size());
    names_.push_back(std::move(name));
    cells_.push_back(std::move(fitted));
    stamps_.push_back(std::move(stamp));
}
