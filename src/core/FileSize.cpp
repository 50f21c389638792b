/*
 * Writes sizes in the largest unit they exceed, and works out how full a disk is. Numbers are
 * rounded to whole hundredths first, so the digits come from integer arithmetic.
 */
#include "core/FileSize.h"

#include <cmath>

namespace {
// The "#.##" picture: at most two decimals, no trailing zeros, no digit for zero.
std::wstring formatUpToTwoDecimals(double value, wchar_t decimalSeparator) {
    const long long hundredths = std::llround(value * 100.0);
    const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
    std::wstring text = hundredths < 0 ? L"-" : L"";
    if (magnitude / 100 != 0) text += std::to_wstring(magnitude / 100);
    // 1.05 leaves 5 and gives ".05"; 1.5 leaves 50 and gives ".5", as the second digit is written
    // only when it is not zero.
    long long fraction = magnitude % 100;
    if (fraction != 0) {
        text += decimalSeparator;
        text += wchar_t(L'0' + fraction / 10);
        if (fraction % 10 != 0) text += wchar_t(L'0' + fraction % 10);
    }
    return text;
}
}  // namespace

std::wstring formatFileSize(std::int64_t size, wchar_t decimalSeparator) {
    struct Unit { std::int64_t bytes; const wchar_t* name; };
    static constexpr Unit units[] = {{1073741824, L"GB"}, {1048576, L"MB"}, {1024, L"KB"}};
    for (const Unit& unit : units) {
        // A size must be above the unit, not equal to it: 1024 stays "1024 bytes", while 1536
        // becomes "1.5 KB".
        if (size > unit.bytes)
            return formatUpToTwoDecimals(double(size) / double(unit.bytes), decimalSeparator) + L' ' + unit.name;
    }
    const std::wstring number = formatUpToTwoDecimals(double(size), decimalSeparator);
    // Zero comes back from the formatter as an empty text, so its digit is added here.
    return (number.empty() ? L"0" : number) + L" bytes";
}

double diskUsedPercent(std::int64_t totalBytes, std::int64_t freeBytes) {
    if (totalBytes <= 0) return 0;
    const double freePercent = std::round(double(freeBytes) * 100.0 / double(totalBytes) * 100.0) / 100.0;
    return 100.0 - freePercent;
}
