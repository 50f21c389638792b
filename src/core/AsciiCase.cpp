/*
 * Folds A to Z to lower case by character value, so the result does not depend on the locale; all
 * other characters, É for example, match only themselves.
 */
#include "core/AsciiCase.h"

#include <algorithm>

namespace {
wchar_t lowerAsciiChar(wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; }
}  // namespace

std::wstring lowerAscii(std::wstring_view text) {
    std::wstring out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerAsciiChar);
    return out;
}

bool equalsIgnoreCaseAscii(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return lowerAsciiChar(x) == lowerAsciiChar(y); });
}
