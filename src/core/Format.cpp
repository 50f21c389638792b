/*
 * Fills the places of a format from left to right, and writes numbers in their shortest form.
 */
#include "core/Format.h"

#include <charconv>

std::wstring fillFormat(std::wstring_view format, std::initializer_list<std::wstring_view> values) {
    std::wstring out;
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A percent sign at the end, or before another letter as in "%x", is copied as it stands.
        if (format[i] == L'%' && i + 1 < format.size()) {
            const wchar_t kind = format[i + 1];
            if (kind == L's' || kind == L'd') {
                if (next != values.end()) out += *next++;
                ++i;
                continue;
            }
            if (kind == L'%') {
                out += L'%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::wstring shortestDecimal(double number) {
    char digits[32];
    // The shortest form of a double takes at most 24 characters, so the buffer is large enough.
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return std::wstring(digits, end);
}
