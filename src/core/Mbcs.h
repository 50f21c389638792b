#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Byte counting as the GBK code page (936) sees a text. Texts stay UTF-16 inside the
// program; these routines only measure them. A character GBK cannot hold counts as two
// bytes, like the double-byte characters it stands among, so a cut never drops it half.

// Code units of the character that starts at s[i]: 2 for a surrogate pair, else 1.
std::size_t charUnitsAt(std::wstring_view s, std::size_t i);
// The character that starts at s[i], a surrogate pair joined.
char32_t codePointAt(std::wstring_view s, std::size_t i);

// Bytes of the character that starts at s[i] in GBK: 1 for ASCII and the euro sign, else 2.
int gbkBytesAt(std::wstring_view s, std::size_t i);

// Bytes of the whole text in GBK.
std::size_t byteLengthMbcs(std::wstring_view s);

std::size_t charCountMbcs(std::wstring_view s);
std::wstring leftCharsMbcs(std::wstring_view s, long long n);

// The first n bytes, or n + 1 when byte n is the first byte of a double-byte character.
std::wstring leftBytesSafe(std::wstring_view s, long long n);

// At most n bytes, never half a character.
std::wstring leftBytesAtMost(std::wstring_view s, long long n);
