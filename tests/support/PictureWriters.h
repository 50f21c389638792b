#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PixelImage.h"

// Small picture files written the way their formats lay them out, for the decoders' tests.
// Standard library only, so the native core tests use them too. Pictures are opaque.
namespace picturewriters {

inline std::span<const std::uint8_t> bytesOf(const std::string& file) {
    return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

inline void put16(std::string& out, unsigned value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}
inline void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
inline void put16be(std::string& out, unsigned value) {
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}
inline void put32be(std::string& out, std::uint32_t value) {
    put16be(out, value >> 16);
    put16be(out, value & 0xFFFF);
}
inline unsigned redOf(std::uint32_t p) { return (p >> 16) & 0xFF; }
inline unsigned greenOf(std::uint32_t p) { return (p >> 8) & 0xFF; }
inline unsigned blueOf(std::uint32_t p) { return p & 0xFF; }
inline bool isBlack(std::uint32_t p) { return (p & 0xFFFFFF) == 0; }

// The picture's colours in order of first appearance.
inline std::vector<std::uint32_t> paletteOf(const PixelImage& image) {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t p : image.pixels)
        if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
    return palette;
}

// PCX with `bits` per pixel in `planes` planes (1x1 black and white, 1x4, 4x1 and 8x1 with
// palettes, 8x3 true colour), run-length coded unless asked not to be.
inline std::string pcx(const PixelImage& image, int bits, int planes, bool coded = true) {
    const std::vector<std::uint32_t> palette = paletteOf(image);
    const bool truecolour = bits == 8 && planes == 3;
    const auto indexOf = [&](std::uint32_t p) -> unsigned {
        if (bits == 1 && planes == 1) return isBlack(p) ? 0 : 1;
        return unsigned(std::find(palette.begin(), palette.end(), p) - palette.begin());
    };
    const unsigned bytesPerLine = (unsigned(image.width) * unsigned(bits) + 15) / 16 * 2;
    std::string header(128, '\0');
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = coded ? 1 : 0;
    header[3] = char(bits);
    std::string dims;
    put16(dims, 0);
    put16(dims, 0);
    put16(dims, unsigned(image.width - 1));
    put16(dims, unsigned(image.height - 1));
    header.replace(4, 8, dims);
    if (bits != 8)
        for (std::size_t i = 0; i < palette.size() && i < 16; ++i) {
            header[16 + 3 * i] = char(redOf(palette[i]));
            header[17 + 3 * i] = char(greenOf(palette[i]));
            header[18 + 3 * i] = char(blueOf(palette[i]));
        }
    header[65] = char(planes);
    header[66] = char(bytesPerLine & 0xFF);
    header[67] = char(bytesPerLine >> 8);

    std::vector<std::uint8_t> lines;
    for (int y = 0; y < image.height; ++y)
        for (int p = 0; p < planes; ++p) {
            std::vector<std::uint8_t> line(bytesPerLine, 0);
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t pixel = image.at(x, y);
                if (truecolour) {
                    line[std::size_t(x)] = std::uint8_t(p == 0 ? redOf(pixel) : p == 1 ? greenOf(pixel) : blueOf(pixel));
                    continue;
                }
                const unsigned index = indexOf(pixel);
                if (bits == 8) {
                    line[std::size_t(x)] = std::uint8_t(index);
                } else if (bits == 4) {
                    line[std::size_t(x / 2)] |= std::uint8_t(index << (x % 2 ? 0 : 4));
                } else {
                    line[std::size_t(x / 8)] |= std::uint8_t(((index >> p) & 1) << (7 - x % 8));
                }
            }
            lines.insert(lines.end(), line.begin(), line.end());
        }
    std::string out = header;
    for (std::size_t i = 0; i < lines.size();) {
        if (!coded) {
            out += char(lines[i++]);
            continue;
        }
        std::size_t run = 1;
        while (i + run < lines.size() && lines[i + run] == lines[i] && run < 63) ++run;
        if (run > 1 || lines[i] >= 0xC0) out += char(0xC0 | run);
        out += char(lines[i]);
        i += run;
    }
    if (bits == 8 && planes == 1) {
        out += char(12);
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t p = i < palette.size() ? palette[i] : 0;
            out += char(redOf(p));
            out += char(greenOf(p));
            out += char(blueOf(p));
        }
    }
    return out;
}

// A DCX holding the thumbnails.
inline std::string dcx(const std::vector<std::string>& thumbnails) {
    std::string out;
    put32(out, 0x3ADE68B1);
    std::uint32_t at = std::uint32_t(4 + 4 * (thumbnails.size() + 1));
    for (const std::string& thumbnail : thumbnails) {
        put32(out, at);
        at += std::uint32_t(thumbnail.size());
    }
    put32(out, 0);
    for (const std::string& thumbnail : thumbnails) out += thumbnail;
    return out;
}

// A wireless bitmap, type 0: black stays black, anything else is white.
inline std::string wbmp(const PixelImage& image) {
    const auto number = [](std::string& out, unsigned value) {
        std::string septets;
        do {
            septets.insert(septets.begin(), char((value & 0x7F) | (septets.empty() ? 0 : 0x80)));
            value >>= 7;
        } while (value);
        out += septets;
    };
    std::string out(2, '\0');
    number(out, unsigned(image.width));
    number(out, unsigned(image.height));
    const int rowBytes = (image.width + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
        std::string row(std::size_t(rowBytes), '\0');
        for (int x = 0; x < image.width; ++x)
            if (!isBlack(image.at(x, y))) row[std::size_t(x / 8)] |= char(1 << (7 - x % 8));
        out += row;
    }
    return out;
}

// The portable anymap of that kind (P1 to P6), with a comment in its header. Bitmaps: black
// is 1; grey maps take the red channel.
inline std::string anymap(const PixelImage& image, int kind) {
    std::string out = "P" + std::to_string(kind) + "\n# made by a test\n" + std::to_string(image.width) + " " +
                      std::to_string(image.height) + "\n";
    const bool bitmap = kind == 1 || kind == 4;
    if (!bitmap) out += "255\n";
    const int rowBytes = (image.width + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
        std::string row(kind == 4 ? std::size_t(rowBytes) : 0, '\0');
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.at(x, y);
            switch (kind) {
            case 1: out += isBlack(p) ? "1" : "0"; break;  // digits need no blanks between them
            case 2: out += std::to_string(redOf(p)) + " "; break;
            case 3: out += std::to_string(redOf(p)) + " " + std::to_string(greenOf(p)) + " " + std::to_string(blueOf(p)) + "  "; break;
            case 4: if (isBlack(p)) row[std::size_t(x / 8)] |= char(1 << (7 - x % 8)); break;
            case 5: out += char(redOf(p)); break;
            case 6: out += char(redOf(p)); out += char(greenOf(p)); out += char(blueOf(p)); break;
            default: throw std::invalid_argument("anymap kind");
            }
        }
        out += row;
        if (kind <= 3) out += "\n";
    }
    return out;
}

// A Photoshop file of one RGB composite, raw (uncompressed) planes.
inline std::string psd(const PixelImage& image) {
    std::string out = "8BPS";
    put16be(out, 1);
    out.append(6, '\0');
    put16be(out, 3);
    put32be(out, std::uint32_t(image.height));
    put32be(out, std::uint32_t(image.width));
    put16be(out, 8);
    put16be(out, 3);  // RGB
    put32be(out, 0);  // colour mode data
    put32be(out, 0);  // image resources
    put32be(out, 0);  // layers and masks
    put16be(out, 0);  // raw
    for (int channel = 0; channel < 3; ++channel)
        for (std::uint32_t p : image.pixels) out += char(channel == 0 ? redOf(p) : channel == 1 ? greenOf(p) : blueOf(p));
    return out;
}

// The placeable header before a Windows metafile's records: its box in units per inch.
inline std::string placeableHeader(int width, int height, int unitsPerInch) {
    std::string out;
    put32(out, 0x9AC6CDD7);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, unsigned(width));
    put16(out, unsigned(height));
    put16(out, unsigned(unitsPerInch));
    put32(out, 0);
    unsigned checksum = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) checksum ^= std::uint8_t(out[i]) | unsigned(std::uint8_t(out[i + 1])) << 8;
    put16(out, checksum);
    return out;
}

// An Exif segment (APP1) whose first directory holds the camera's make and then the
// orientation: 1 to 8 as cameras write it, anything else as a broken file might.
enum class ByteOrder { little, big };
inline std::string exifSegment(unsigned orientation, ByteOrder order = ByteOrder::little) {
    const bool big = order == ByteOrder::big;
    const auto p16 = [big](std::string& out, unsigned v) { big ? put16be(out, v) : put16(out, v); };
    const auto p32 = [big](std::string& out, std::uint32_t v) { big ? put32be(out, v) : put32(out, v); };
    std::string tiff = big ? "MM" : "II";
    p16(tiff, 42);
    p32(tiff, 8);
    p16(tiff, 2);
    p16(tiff, 0x010F);  // the make, in ASCII after the directory
    p16(tiff, 2);
    p32(tiff, 6);
    p32(tiff, 8 + 2 + 2 * 12 + 4);
    p16(tiff, 0x0112);  // the orientation: one short, at the start of the value's four bytes
    p16(tiff, 3);
    p32(tiff, 1);
    p16(tiff, orientation);
    p16(tiff, 0);
    p32(tiff, 0);  // no further directory
    tiff += std::string("Phone", 6);
    std::string segment = "\xFF\xE1";
    put16be(segment, unsigned(2 + 6 + tiff.size()));
    return segment + std::string("Exif\0\0", 6) + tiff;
}

// The JPEG with the segment right after its start-of-image marker, where cameras put Exif.
inline std::string withSegment(const std::string& jpeg, const std::string& segment) {
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

}  // namespace picturewriters
