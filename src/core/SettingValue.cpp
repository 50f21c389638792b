/*
 * Turns stored setting text into booleans and whole numbers, giving the caller's default for text
 * that does not parse. settingToBool tries the two words first and then parseNumber, so "-1" and
 * "2.5" are true and "0.0" is false. settingToInt reads the digits itself and takes no fraction,
 * exponent or spaces.
 */
#include "core/SettingValue.h"

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/AsciiCase.h"

namespace {
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A plain decimal number: sign, digits, optional fraction and exponent.
std::optional<double> parseNumber(std::wstring_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass but "." alone does not.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == L'.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        ++i;
        if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && isDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // The view need not end in a null, which wcstod needs, hence the copy.
    return std::wcstod(std::wstring(text).c_str(), nullptr);
}
}  // namespace

bool settingToBool(std::wstring_view text, bool defaultValue) {
    if (equalsIgnoreCaseAscii(text, L"true")) return true;
    if (equalsIgnoreCaseAscii(text, L"false")) return false;
    if (const auto number = parseNumber(text)) return *number != 0;
    return defaultValue;
}

int settingToInt(std::wstring_view text, int defaultValue) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == L'-';
    if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) i = 1;
    if (i == text.size()) return defaultValue;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return defaultValue;
        value = value * 10 + (text[i] - L'0');
        // Tested at every digit so that long text cannot overflow value. One above INT_MAX is let
        // through because "-2147483648" needs it; the range test below refuses it without the
        // minus.
        if (value > static_cast<long long>(INT_MAX) + 1) return defaultValue;
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN) return defaultValue;
    return static_cast<int>(value);
}
