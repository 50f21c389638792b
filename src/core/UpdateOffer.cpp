/*
 * Reads two kinds of answer text: a version number, compared with our own to decide on an offer,
 * and form-encoded text, turned back into bytes.
 */
#include "core/UpdateOffer.h"

#include <charconv>
#include <cmath>


namespace {
constexpr std::string_view blanks = " \t\r\n";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<double> versionNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    double number = 0;
    // The fixed format takes no exponent: "1e5" stops after the 1, and the end check then refuses
    // it. from_chars does accept "inf" and "nan", hence the isfinite test.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
    return number;
}

bool newerVersionOffered(std::string_view versionAnswer, double ownVersion) {
    if (versionAnswer.empty()) return false;
    return versionNumber(versionAnswer).value_or(1.0) > ownVersion;
}

std::optional<std::string> decodeFormText(std::string_view encoded) {
    std::string bytes;
    bytes.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c != '%') {
            bytes += c;
        } else if (i + 1 < encoded.size() && encoded[i + 1] == '%') {
            bytes += '%';
            ++i;
        } else {
            const int high = i + 1 < encoded.size() ? hexDigit(encoded[i + 1]) : -1;
            const int low = i + 2 < encoded.size() ? hexDigit(encoded[i + 2]) : -1;
            // A "%" cut short by the end of the text lands here too, with -1 for the missing
            // digit, and the whole text is refused, not just this part. "%41" passes as 4 * 16 + 1
            // = 65, the letter A.
            if (high < 0 || low < 0) return std::nullopt;
            bytes += char(high * 16 + low);
            i += 2;
        }
    }
    return bytes;
}
