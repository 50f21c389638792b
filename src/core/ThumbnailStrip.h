#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/PixelImage.h"

// A picture's key in the memory cache: the MD5 of its content in lower-case hex and the wide
// mark. A missing file has the digest of zeros.
std::wstring thumbnailKey(const std::optional<std::wstring>& md5Hex);

// What a cell was made from: its picture's content key and the picture's size and last write
// time (FILETIME ticks) as the folder's listing told them. While the listing still tells the
// same size and time, the cell stands for the picture without the picture being read.
struct CellStamp {
    std::wstring key;
    std::int64_t size = 0;
    std::uint64_t writeTime = 0;

    bool vouchesFor(std::int64_t fileSize, std::uint64_t fileWriteTime) const {
        return size == fileSize && writeTime == fileWriteTime;
    }
    bool operator==(const CellStamp&) const = default;
};

// One folder's thumbnails as kept on disk: thumbnails of 180 x 135 stacked from the top of one
// picture, the lower-case full path of the picture of each cell, and the stamps of the cells
// whose making is known (a strip written before stamps were kept has none). Each cell is held
// on its own and never changed, only replaced: a strip of hundreds grows without being copied,
// and a copy of it (one a save holds) shares the pixels.
class ThumbnailStrip {
public:
    static constexpr int cellWidth = 180, cellHeight = 135;

    // Empty: no names and no cells.
    ThumbnailStrip() = default;
    // As read from disk. A picture of another width holds no cells; names beyond the cells
    // it holds are dropped, so every name keeps its own cell. The stamps are stampLines()
    // text; a line that names no cell or cannot be read counts for nothing.
    ThumbnailStrip(std::vector<std::wstring> names, const PixelImage& cells, std::wstring_view stamps = {});
    // The same with the cells apart, each of the cell's size.
    ThumbnailStrip(std::vector<std::wstring> names, std::vector<PixelImage> cells, std::wstring_view stamps = {});

    const std::vector<std::wstring>& names() const { return names_; }
    std::size_t size() const { return names_.size(); }
    // The cells stacked as written to disk; an empty strip is one blank cell. A copy.
    PixelImage picture() const;

    // The cell of the picture at that path, letter case ignored.
    std::optional<std::size_t> find(std::wstring_view path) const;
    const PixelImage& cell(std::size_t index) const { return *cells_[index]; }
    const std::optional<CellStamp>& stamp(std::size_t index) const { return stamps_[index]; }
    std::optional<PixelImage> cellOf(std::wstring_view path) const;

    // The path's cell gets the thumbnail (of the cell's size): in place when the path has a cell,
    // appended otherwise.
    void add(std::wstring_view path, const PixelImage& thumbnail, std::optional<CellStamp> stamp = std::nullopt);
    // Once a cell's making is known (a cell of a strip without stamps, its picture hashed).
    void setStamp(std::size_t index, CellStamp stamp) { stamps_[index] = std::move(stamp); }

    // One "key TAB size TAB write time TAB path" line, CR LF, per cell with a stamp, in cell
    // order. The path comes last and says which cell the line belongs to, so a file of stamps
    // is never taken for the cells of another list of names.
    std::wstring stampLines() const;

private:
    void index();
    void readStamps(std::wstring_view text);

    std::vector<std::wstring> names_;
    std::vector<std::shared_ptr<const PixelImage>> cells_;  // one per name
    std::vector<std::optional<CellStamp>> stamps_;  // one per name
    std::unordered_map<std::wstring, std::size_t> cellOfName_;  // the first cell of each name
};
