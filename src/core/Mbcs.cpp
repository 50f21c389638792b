/*
 * Measures and cuts wide text by the bytes its characters take in GBK, without converting it. The
 * loops step by charUnitsAt, so a surrogate pair counts once and is not split. The two byte cuts
 * share takeWhile and differ only in the test they pass.
 */
#include "core/Mbcs.h"

namespace {
bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Keeps whole characters while keep(bytesSoFar, bytesOfNext) says so.
template <class Keep>
std::wstring takeWhile(std::wstring_view s, Keep keep) {
    std::size_t i = 0;
    long long bytes = 0;
    while (i < s.size()) {
        const int w = gbkBytesAt(s, i);
        if (!keep(bytes, w)) break;
        bytes += w;
        i += charUnitsAt(s, i);
    }
    return std::wstring(s.substr(0, i));
}
}  // namespace

std::size_t charUnitsAt(std::wstring_view s, std::size_t i) {
    if constexpr (sizeof(wchar_t) == 2) {
        // An unpaired surrogate counts as one unit, so loops still advance over malformed text.
        if (isHighSurrogate(s[i]) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) return 2;
    }
    return 1;
}

char32_t codePointAt(std::wstring_view s, std::size_t i) {
    if (charUnitsAt(s, i) == 2) return 0x10000 + ((char32_t(s[i]) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
    return char32_t(s[i]);
}

int gbkBytesAt(std::wstring_view s, std::size_t i) {
    const wchar_t c = s[i];
    return (c < 0x80 || c == 0x20AC) ? 1 : 2;
}

std::size_t byteLengthMbcs(std::wstring_view s) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < s.size(); i += charUnitsAt(s, i)) bytes += gbkBytesAt(s, i);
    return bytes;
}

std::size_t charCountMbcs(std::wstring_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += charUnitsAt(s, i)) ++count;
    return count;
}

std::wstring leftCharsMbcs(std::wstring_view s, long long n) {
    std::size_t i = 0;
    for (long long taken = 0; taken < n && i < s.size(); ++taken) i += charUnitsAt(s, i);
    return std::wstring(s.substr(0, i));
}

std::wstring leftBytesSafe(std::wstring_view s, long long n) {
    // Looks only at the bytes before the character: with n = 3, two double-byte characters are
    // kept, 4 bytes in all.
    return takeWhile(s, [n](long long bytes, int) { return bytes < n; });
}

std::wstring leftBytesAtMost(std::wstring_view s, long long n) {
    // Counts the next character too, so the same text with n = 3 keeps one character.
    return takeWhile(s, [n](long long bytes, int w) { return bytes + w <= n; });
}
