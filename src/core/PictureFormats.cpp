/*
 * Decodes small picture formats into 32-bit pixels with alpha in the top byte, and reads
 * orientation, size or directory data from a few other formats. The pixel decoders check the
 * header, pass the claimed size through pictureSizeAllowed and compare the bytes present with the
 * bytes needed before they create an image. The byte readers at the top check no bounds, so those
 * tests are what keep later indexing inside the span. decodeDcx cuts out one page for decodePcx,
 * and jpegOrientation hands its Exif block to exifOrientation. Nothing is kept between calls.
 */
#include "core/PictureFormats.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr std::uint32_t opaqueBlack = 0xFF000000;

// Each channel must be 0 to 255; a larger one would spill into its neighbour.
std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return opaqueBlack | r << 16 | g << 8 | b; }
std::uint32_t grey(std::uint32_t level) { return rgb(level, level, level); }

unsigned le16(PictureBytes bytes, std::size_t at) { return bytes[at] | unsigned(bytes[at + 1]) << 8; }
std::uint32_t le32(PictureBytes bytes, std::size_t at) {
    // The bytes are widened before shifting: one of 0x80 or more moved up 24 bits would land in
    // the sign of an int.
    return bytes[at] | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}
unsigned be16(PictureBytes bytes, std::size_t at) { return unsigned(bytes[at]) << 8 | bytes[at + 1]; }
std::uint32_t be32(PictureBytes bytes, std::size_t at) { return std::uint32_t(be16(bytes, at)) << 16 | be16(bytes, at + 2); }

// PCX: a 128-byte header, then every scan line as its planes one after the other, each
// plane bytesPerLine long, run-length coded across line ends.
constexpr std::size_t pcxHeader = 128;

// This list keeps a pixel's index inside the 256-entry palette: four 1-bit planes or one 4-bit
// plane reach 15, one 8-bit plane 255. Three or four 8-bit planes hold direct colours and use no
// index.
bool pcxLayoutKnown(int bits, int planes) {
    return (bits == 1 && planes >= 1 && planes <= 4) || ((bits == 2 || bits == 4) && planes == 1) ||
           (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
}

std::optional<std::vector<std::uint8_t>> pcxScanLines(PictureBytes file, bool coded, std::size_t total) {
    const PictureBytes data = file.subspan(pcxHeader);
    // A run of two bytes gives at most 63: a shorter file cannot hold the lines it claims.
    if (coded ? data.size() * 63 / 2 + 63 < total : data.size() < total) return std::nullopt;
    if (!coded) return std::vector<std::uint8_t>(data.begin(), data.begin() + std::ptrdiff_t(total));
    std::vector<std::uint8_t> lines;
    // For coded data the size test above has held total to about 32 times the bytes present, so a
    // false header cannot reserve far more than the data could fill.
    lines.reserve(total);
    for (std::size_t at = 0; lines.size() < total;) {
        if (at >= data.size()) return std::nullopt;
        std::uint8_t value = data[at++];
        std::size_t count = 1;
        // Two high bits set mark a run: the low six bits are its length and the next byte its
        // value, so C5 10 gives five bytes of 10 (hex). Any other byte stands for itself.
        if ((value & 0xC0) == 0xC0) {
            if (at >= data.size()) return std::nullopt;
            count = value & 0x3F;
            value = data[at++];
        }
        // The last run may reach past the final line; the surplus is cut so the result is exactly
        // total bytes.
        lines.insert(lines.end(), std::min(count, total - lines.size()), value);
    }
    return lines;
}

// The 256 colours after the lines: a 12 byte, then red, green and blue of each.
std::optional<std::array<std::uint32_t, 256>> pcxTrailingPalette(PictureBytes file) {
    constexpr std::size_t size = 769;
    // The palette is found by counting back from the end: one marker byte and 256 times 3 make
    // 769. The span must therefore end where the picture does.
    if (file.size() < pcxHeader + size || file[file.size() - size] != 12) return std::nullopt;
    std::array<std::uint32_t, 256> palette{};
    const std::size_t start = file.size() - size + 1;
    for (std::size_t i = 0; i < 256; ++i)
        palette[i] = rgb(file[start + 3 * i], file[start + 3 * i + 1], file[start + 3 * i + 2]);
    return palette;
}

// Portable anymaps: tokens separated by blanks, comments from "#" to the line's end.
class AnymapReader {
public:
    // Reading starts after the "P" and its digit, so the file must hold at least those two bytes.
    explicit AnymapReader(PictureBytes file) : file_(file), at_(2) {}

    void skipBlanks() {
        while (at_ < file_.size()) {
            const std::uint8_t c = file_[at_];
            if (c == '#') {
                while (at_ < file_.size() && file_[at_] != '\n' && file_[at_] != '\r') ++at_;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++at_;
            } else {
                return;
            }
        }
    }
    // A decimal number up to the limit; none past it or when no digit comes.
    std::optional<long long> number(long long limit) {
        skipBlanks();
        long long value = 0;
        const std::size_t start = at_;
        while (at_ < file_.size() && file_[at_] >= '0' && file_[at_] <= '9') {
            value = value * 10 + (file_[at_++] - '0');
            // Testing after each digit keeps value from overflowing however long the number is: it
            // is at most the limit before it is multiplied by 10.
            if (value > limit) return std::nullopt;
        }
        if (at_ == start) return std::nullopt;
        return value;
    }
    // A plain bitmap's pixel: one digit, with or without blanks between.
    std::optional<int> bit() {
        skipBlanks();
        // One character at a time, because "1011" may be four pixels, which number() would read as
        // a single value.
        if (at_ >= file_.size() || (file_[at_] != '0' && file_[at_] != '1')) return std::nullopt;
        return file_[at_++] - '0';
    }
    // The binary raster starts after the one blank that ends the header.
    PictureBytes raster() const { return at_ < file_.size() ? file_.subspan(at_ + 1) : PictureBytes(); }
    std::size_t left() const { return file_.size() - at_; }

private:
    PictureBytes file_;
    std::size_t at_;
};

// Exif: a TIFF header in either byte order, then the first directory of 12-byte entries.
int exifOrientation(PictureBytes tiff) {
    constexpr int asStored = 1;
    if (tiff.size() < 8 || tiff[0] != tiff[1] || (tiff[0] != 'I' && tiff[0] != 'M')) return asStored;
    const bool big = tiff[0] == 'M';
    const auto u16 = [&](std::size_t at) { return big ? be16(tiff, at) : le16(tiff, at); };
    const auto u32 = [&](std::size_t at) { return big ? be32(tiff, at) : le32(tiff, at); };
    const std::size_t directory = u32(4);
    // The offset counts from the start of the TIFF header. The size is at least 8 here, so the
    // subtraction cannot wrap, and the two-byte entry count is sure to be readable.
    if (u16(2) != 42 || directory > tiff.size() - 2) return asStored;
    constexpr unsigned orientationTag = 0x0112, shortType = 3;
    const std::size_t entries = u16(directory);
    for (std::size_t i = 0; i < entries; ++i) {
        // An entry holds its tag at 0, type at 2, count at 4 and value at 8; the first entry with
        // the orientation tag decides the result.
        const std::size_t entry = directory + 2 + 12 * i;
        if (entry + 12 > tiff.size()) return asStored;
        if (u16(entry) != orientationTag) continue;
        // One short, held in the first two bytes of the value.
        const unsigned value = u16(entry + 8);
        return u16(entry + 2) == shortType && u32(entry + 4) == 1 && value >= 1 && value <= 8 ? int(value) : asStored;
    }
    return asStored;
}

// A wireless bitmap's numbers: seven bits a byte, high bit set on all but the last.
std::optional<long long> wbmpNumber(PictureBytes file, std::size_t& at) {
    long long value = 0;
    // Four bytes give 28 bits at most, and a number that goes on longer is refused. 81 00 (hex)
    // reads as 1 shifted up 7, or 128. The caller's position moves along, so successive calls read
    // successive numbers.
    for (int i = 0; i < 4; ++i) {
        if (at >= file.size()) return std::nullopt;
        const std::uint8_t byte = file[at++];
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) return value;
    }
    return std::nullopt;
}
}  // namespace

std::uint32_t premultipliedPixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    // Adding 127 rounds to the nearest: c = 100 with a = 128 gives 12927 / 255 = 50. Full alpha
    // leaves the channel unchanged and zero alpha makes it 0.
    const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale(r) << 16 | scale(g) << 8 | scale(b);
}

bool pictureSizeAllowed(long long width, long long height) {
    // The sides are limited first, so the product is at most 2 to the 30th. The pixel limit then
    // still refuses 32768 by 32768 but takes 32768 by 2048.
    return width > 0 && height > 0 && width <= maxPictureSide && height <= maxPictureSide &&
           width * height <= maxPicturePixels;
}

std::optional<PixelImage> decodePcx(PictureBytes file) {
    if (file.size() < pcxHeader || file[0] != 0x0A || file[2] > 1) return std::nullopt;
    const int bits = file[3], planes = file[65];
    // The header gives the first and last column, both included: 0 to 639 is 640 wide. The signed
    // type lets reversed corners come out as zero or less, which the size check refuses.
    const long long width = static_cast<long long>(le16(file, 8)) - le16(file, 4) + 1;
    const long long height = static_cast<long long>(le16(file, 10)) - le16(file, 6) + 1;
    const std::size_t bytesPerLine = le16(file, 66);
    // A plane's line must hold all its pixels, or the loops below would read into the next plane:
    // 10 pixels of 4 bits need 5 bytes.
    if (!pcxLayoutKnown(bits, planes) || !pictureSizeAllowed(width, height) ||
        bytesPerLine * 8 < std::size_t(width) * std::size_t(bits))
        return std::nullopt;
    const std::size_t lineBytes = bytesPerLine * std::size_t(planes);
    const auto lines = pcxScanLines(file, file[2] == 1, lineBytes * std::size_t(height));
    if (!lines) return std::nullopt;

    std::array<std::uint32_t, 256> palette{};
    if (bits == 8 && planes == 1) {
        const auto trailing = pcxTrailingPalette(file);
        if (!trailing) return std::nullopt;
        palette = *trailing;
    } else if (bits == 1 && planes == 1) {
        palette[0] = opaqueBlack;
        palette[1] = opaqueWhite;
    } else {
        for (std::size_t i = 0; i < 16; ++i) palette[i] = rgb(file[16 + 3 * i], file[17 + 3 * i], file[18 + 3 * i]);
    }

    PixelImage image{int(width), int(height)};
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* line = lines->data() + std::size_t(y) * lineBytes;
        const auto plane = [&](int p) { return line + std::size_t(p) * bytesPerLine; };
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t& pixel = image.at(x, y);
            if (bits == 8 && planes >= 3) {
                const std::uint8_t alpha = planes == 4 ? plane(3)[x] : 0xFF;
                pixel = premultipliedPixel(plane(0)[x], plane(1)[x], plane(2)[x], alpha);
                continue;
            }
            unsigned index = 0;
            if (bits == 1) {
                // Each plane adds one bit of the index, plane 0 the lowest: bits 1, 0, 1 from
                // planes 0 to 2 give 5. The leftmost pixel is the byte's high bit.
                for (int p = 0; p < planes; ++p) index |= unsigned((plane(p)[x / 8] >> (7 - x % 8)) & 1) << p;
            } else {
                const int perByte = 8 / bits;
                // The leftmost pixel has the highest bits. With 4 bits and x = 3, perByte is 2, so
                // byte 1 is shifted by 0 and its low half is the index.
                index = (line[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & ((1u << bits) - 1);
            }
            pixel = palette[index];
        }
    }
    return image;
}

std::optional<PixelImage> decodeDcx(PictureBytes file) {
    constexpr std::uint32_t magic = 0x3ADE68B1;
    if (file.size() < 8 || le32(file, 0) != magic) return std::nullopt;
    const std::size_t first = le32(file, 4);
    if (first < 8 || first >= file.size()) return std::nullopt;
    std::size_t end = file.size();
    // The page has to end where the next one starts, because the PCX palette is looked for back
    // from the end of the span. With one page the next offset is 0, fails the test, and the page
    // runs to the file's end.
    if (file.size() >= 12)
        if (const std::size_t next = le32(file, 8); next > first && next < end) end = next;
    return decodePcx(file.subspan(first, end - first));
}

std::optional<PixelImage> decodeWbmp(PictureBytes file) {
    std::size_t at = 0;
    const auto type = wbmpNumber(file, at);
    if (!type || *type != 0 || at >= file.size() || file[at++] != 0) return std::nullopt;
    const auto width = wbmpNumber(file, at);
    const auto height = wbmpNumber(file, at);
    if (!width || !height || !pictureSizeAllowed(*width, *height)) return std::nullopt;
    // Rows are padded to whole bytes: a width of 10 takes 2.
    const std::size_t rowBytes = std::size_t(*width + 7) / 8;
    if (file.size() - at < rowBytes * std::size_t(*height)) return std::nullopt;
    PixelImage image{int(*width), int(*height)};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.at(x, y) = (file[at + std::size_t(y) * rowBytes + std::size_t(x / 8)] >> (7 - x % 8)) & 1
                                 ? opaqueWhite
                                 : opaqueBlack;
    return image;
}

int anymapKind(PictureBytes file) {
    if (file.size() < 3 || file[0] != 'P' || file[1] < '1' || file[1] > '6') return 0;
    return file[1] - '0';
}

std::optional<PixelImage> decodeAnymap(PictureBytes file) {
    const int kind = anymapKind(file);
    // Kinds 5 and 6 are known to anymapKind but not decoded here.
    if (kind < 1 || kind > 4) return std::nullopt;
    AnymapReader reader(file);
    const auto width = reader.number(maxPictureSide);
    const auto height = reader.number(maxPictureSide);
    if (!width || !height || !pictureSizeAllowed(*width, *height)) return std::nullopt;
    long long maxValue = 1;
    if (kind == 2 || kind == 3) {
        const auto value = reader.number(65535);
        if (!value || *value == 0) return std::nullopt;
        maxValue = *value;
    }
    const std::size_t pixels = std::size_t(*width) * std::size_t(*height);
    const std::size_t rowBytes = std::size_t(*width + 7) / 8;
    // Each text sample takes a character at least.
    if (kind == 4 ? reader.raster().size() < rowBytes * std::size_t(*height)
                  : reader.left() < pixels * (kind == 3 ? 3 : 1))
        return std::nullopt;

    const PictureBytes raster = reader.raster();
    PixelImage image{int(*width), int(*height)};
    const auto level = [&]() -> std::optional<std::uint32_t> {
        const auto value = reader.number(maxValue);
        if (!value) return std::nullopt;
        // Scales to 0..255, rounding to the nearest: 7 of 15 gives (1785 + 7) / 15 = 119, and
        // maxValue itself gives 255. A maxValue of 0 was refused above, so the division holds.
        return std::uint32_t((*value * 255 + maxValue / 2) / maxValue);
    };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t& pixel = image.at(x, y);
            if (kind == 4) {
                const std::uint8_t byte = raster[std::size_t(y) * rowBytes + std::size_t(x / 8)];
                // A set bit is black here, the opposite of the wireless bitmap.
                pixel = (byte >> (7 - x % 8)) & 1 ? opaqueBlack : opaqueWhite;
            } else if (kind == 1) {
                const auto bit = reader.bit();
                if (!bit) return std::nullopt;
                pixel = *bit ? opaqueBlack : opaqueWhite;
            } else if (kind == 2) {
                const auto g = level();
                if (!g) return std::nullopt;
                pixel = grey(*g);
            } else {
                // Separate declarators run from left to right, which keeps the samples in file
                // order; as arguments of one call their order would be unspecified.
                const auto r = level(), g = level(), b = level();
                if (!r || !g || !b) return std::nullopt;
                pixel = rgb(*r, *g, *b);
            }
        }
    return image;
}

int jpegOrientation(PictureBytes file) {
    constexpr int asStored = 1;
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return asStored;
    constexpr std::uint8_t exifSegment = 0xE1, imageData = 0xDA, end = 0xD9;
    constexpr std::uint8_t exifName[] = {'E', 'x', 'i', 'f', 0, 0};
    // Segments until the image data: a marker, then a length that counts itself.
    for (std::size_t at = 2; at + 4 <= file.size();) {
        if (file[at] != 0xFF) return asStored;
        const std::uint8_t marker = file[at + 1];
        if (marker == 0xFF) {  // a fill byte before the marker
            ++at;
            continue;
        }
        if (marker == imageData || marker == end) return asStored;
        const std::size_t length = be16(file, at + 2);
        // The length includes its own two bytes but not the marker, so less than 2 is impossible
        // and the payload is length - 2 bytes.
        if (length < 2 || length > file.size() - at - 2) return asStored;
        const PictureBytes segment = file.subspan(at + 4, length - 2);
        // Other data can use the same marker, so the name is checked too; a segment without it is
        // stepped over.
        if (marker == exifSegment && segment.size() >= sizeof exifName &&
            std::equal(std::begin(exifName), std::end(exifName), segment.begin()))
            return exifOrientation(segment.subspan(sizeof exifName));
        at += 2 + length;
    }
    return asStored;
}

std::optional<std::vector<std::uint8_t>> cursorAsIcon(PictureBytes file) {
    constexpr std::size_t directory = 6, entry = 16;
    if (file.size() < directory || le16(file, 0) != 0 || le16(file, 2) != 2) return std::nullopt;
    const std::size_t count = le16(file, 4);
    if (count == 0 || file.size() < directory + count * entry) return std::nullopt;
    std::vector<std::uint8_t> icon(file.begin(), file.end());
    // The type is little-endian and its high byte is already 0, so one byte turns 2 into 1. The
    // length stays the same, so the image offsets in the directory still hold.
    icon[2] = 1;
    for (std::size_t i = 0; i < count; ++i) {
        // Where a cursor keeps its hot spot an icon has its planes (1) and bits (0: the image tells).
        std::uint8_t* e = icon.data() + directory + i * entry;
        e[4] = 1;
        e[5] = e[6] = e[7] = 0;
    }
    return icon;
}

std::optional<MetafileSize> windowsMetafileSize(PictureBytes file) {
    constexpr std::uint32_t placeableMagic = 0x9AC6CDD7;
    constexpr int pixelsPerInch = 96;
    const std::size_t start = file.size() >= 22 && le32(file, 0) == placeableMagic ? 22 : 0;
    // The plain header: 9 words, with the whole metafile's length in words.
    const PictureBytes records = file.subspan(start);
    if (records.size() < 18 || le16(records, 2) != 9 || std::size_t(le32(records, 6)) > records.size() / 2)
        return std::nullopt;
    if (start) {
        // The corners are signed, as a frame may start left of or above the origin.
        const auto signedAt = [&](std::size_t at) { return int(std::int16_t(le16(file, at))); };
        const long long unitsPerInch = le16(file, 14);
        const long long width = signedAt(10) - signedAt(6), height = signedAt(12) - signedAt(8);
        if (unitsPerInch == 0 || width <= 0 || height <= 0) return std::nullopt;
        // A frame 2880 units wide at 1440 units per inch is 2 inches, or 192 pixels.
        return MetafileSize{int(width * pixelsPerInch / unitsPerInch), int(height * pixelsPerInch / unitsPerInch), 22};
    }
    // Then records of a 32-bit length in words and a function.
    constexpr unsigned setWindowExtent = 0x020C;
    for (std::size_t at = 18; at + 6 <= file.size();) {
        const std::size_t words = le32(file, at);
        const unsigned function = le16(file, at + 4);
        // Function 0 ends the metafile. A record is at least the 3 words of its own header, and a
        // length of 0 would keep the loop on the same spot.
        if (words < 3 || function == 0) return std::nullopt;
        if (function == setWindowExtent) {
            if (at + 10 > file.size()) return std::nullopt;
            // The record stores the height before the width.
            const int height = std::int16_t(le16(file, at + 6)), width = std::int16_t(le16(file, at + 8));
            if (width == 0 || height == 0) return std::nullopt;
            // A negative extent flips an axis, so only its magnitude counts as size.
            return MetafileSize{width < 0 ? -width : width, height < 0 ? -height : height, 0};
        }
        // Comparing in words before doubling keeps a huge length from overflowing the position.
        if (words > (file.size() - at) / 2) return std::nullopt;
        at += words * 2;
    }
    return std::nullopt;
}
