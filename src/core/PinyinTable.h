#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The Mandarin readings of the Chinese characters, written at build time by PinyinTable.py from
// the Unicode Han database. Only Pinyin.cpp reads its layout.
struct PinyinTable {
    // The characters from first up to the next run's first have cells characters[start...].
    struct Run {
        std::uint32_t first, start;
    };
    static constexpr std::uint16_t none = 0xFFFF;       // a cell of a character without readings
    static constexpr std::uint16_t lastOfSet = 0x8000;  // marks the last syllable of a character's set
    static constexpr std::size_t maxReadings = 8;       // of one character

    std::span<const Run> runs;                      // by code point; the last one only ends the one before
    std::span<const std::uint16_t> characters;      // where each character's set starts in readingSets
    std::span<const std::uint16_t> readingSets;     // syllable numbers
    std::string_view syllableText;                  // every syllable, one after the other
    std::span<const std::uint16_t> syllableStarts;  // where each starts in syllableText, then the end
};

const PinyinTable& pinyinTable();
