#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PixelImage.h"

// A picture's key in the memory cache: the MD5 of its content in lower-case hex and the wide
// mark. A missing file has the digest of zeros.
std::wstring thumbnailKey(const std::optional<std::wstring>& md5Hex);

// One folder's thumbnails as kept on disk: pages of 180 x 135 stacked from the top of one
// picture, and the lower-case full path of the picture of each cell.
class ThumbnailStrip {
public:
    static constexpr int cellWidth = 180, cellHeight = 135;

    // Empty: no names and one blank cell.
    ThumbnailStrip();
    // As read from disk. A picture of another width holds no cells; names beyond the cells
    // it holds are dropped, so every name keeps its own cell.
    ThumbnailStrip(std::vector<std::wstring> names, PixelImage cells);

    const std::vector<std::wstring>& names() const { return names_; }
    const PixelImage& picture() const { return cells_; }
    // The cell of the picture at that path, letter case ignored.
    std::optional<PixelImage> cellOf(std::wstring_view path) const;
    // Appends the page (of the cell's size) under the path.
    void add(std::wstring_view path, const PixelImage& page);

private:
    std::vector<std::wstring> names_;
    PixelImage cells_;
};
