#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "core/PinyinTable.h"

// The Mandarin readings of a character in plain letters, as pinyin is typed without an input
// method: no tone marks, ü written v ("zhong" and "chong" for 重, "lv" for 绿). None for a
// character that has none (Latin letters, digits, most symbols).
class PinyinReadings {
public:
    explicit PinyinReadings(char32_t c);
    const std::string_view* begin() const { return readings_.data(); }
    const std::string_view* end() const { return readings_.data() + count_; }
    bool empty() const { return count_ == 0; }

private:
    std::array<std::string_view, PinyinTable::maxReadings> readings_;
    std::size_t count_ = 0;
};

// Whether one of the character's readings starts with the ASCII letter (either case).
bool hasPinyinInitial(char32_t c, wchar_t letter);
