#include "core/NameOrder.h"

#include <cstddef>
#include <cstdint>

namespace {
// Ranks in the order the groups sort in.
enum Rank : std::uint64_t { symbolRank = 0, numberRank = 1, letterRank = 2 };

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool isSymbol(std::uint32_t c) {
    if (c < 0x80) return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    struct Range { std::uint32_t first, last; };
    // C1 controls and Latin-1 signs, general punctuation up to dingbats and arrows, CJK
    // punctuation, CJK compatibility forms, full-width signs.
    static constexpr Range ranges[] = {
        {0x80, 0xBF},     {0xD7, 0xD7},     {0xF7, 0xF7},     {0x2000, 0x2BFF}, {0x3000, 0x303F},
        {0xFE30, 0xFE4F}, {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65},
    };
    for (const Range& r : ranges) {
        if (c < r.first) return false;
        if (c <= r.last) return true;
    }
    return false;
}

std::uint32_t foldCase(std::uint32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F) || (c >= 0xFF21 && c <= 0xFF3A))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

// One character's place among non-digits: its group, then its folded code point. With
// 16-bit wchar_t, surrogates are moved above U+FFFF (after grouping and folding, which
// look at the real code unit) so that a character beyond the BMP compares as its code
// point would.
std::uint64_t characterKey(wchar_t ch) {
    const auto c = static_cast<std::uint32_t>(ch);
    const bool symbol = isSymbol(c);
    std::uint32_t key = symbol ? c : foldCase(c);
    if constexpr (sizeof(wchar_t) == 2) {
        if (key >= 0xE000) key -= 0x800;
        else if (key >= 0xD800) key += 0x2000;
    }
    return (std::uint64_t(symbol ? symbolRank : letterRank) << 32) | key;
}

int sign(std::ptrdiff_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }
}  // namespace

int compareNamesLikeExplorer(std::wstring_view a, std::wstring_view b) {
    const std::size_t na = a.size(), nb = b.size();
    std::size_t i = 0, j = 0;
    int zerosTie = 0;  // first difference in leading zeros, used only when all else is equal
    while (i < na && j < nb) {
        const wchar_t ca = a[i], cb = b[j];
        const bool da = isDigit(ca), db = isDigit(cb);
        if (!da && !db) {
            if (ca != cb) {
                const std::uint64_t ka = characterKey(ca), kb = characterKey(cb);
                if (ka != kb) return ka < kb ? -1 : 1;
            }
            ++i, ++j;
            continue;
        }
        if (da != db) {
            const std::uint64_t number = std::uint64_t(numberRank) << 32;
            const std::uint64_t ka = da ? number : characterKey(ca), kb = db ? number : characterKey(cb);
            return ka < kb ? -1 : 1;
        }
        // Two numbers: without leading zeros the longer is larger, equal lengths compare
        // digit by digit. Nothing is converted, so any length works.
        std::size_t za = i, zb = j;
        while (za < na && a[za] == L'0') ++za;
        while (zb < nb && b[zb] == L'0') ++zb;
        std::size_t ea = za, eb = zb;
        while (ea < na && isDigit(a[ea])) ++ea;
        while (eb < nb && isDigit(b[eb])) ++eb;
        if (ea - za != eb - zb) return ea - za < eb - zb ? -1 : 1;
        for (std::size_t k = 0; k < ea - za; ++k) {
            if (a[za + k] != b[zb + k]) return a[za + k] < b[zb + k] ? -1 : 1;
        }
        if (zerosTie == 0) zerosTie = sign(std::ptrdiff_t(za - i) - std::ptrdiff_t(zb - j));
        i = ea, j = eb;
    }
    if (i < na) return 1;
    if (j < nb) return -1;
    return zerosTie;
}
