/*
 * Reads the drive letter out of a node's text and works out the pixels of its usage bar from the
 * text rectangle.
 */
#include "core/DriveBar.h"

#include <cmath>

namespace {
constexpr int barWidth = 50;
}  // namespace

std::optional<wchar_t> driveLetterOfNode(std::wstring_view nodeText) {
    const std::size_t open = nodeText.find(L'(');
    if (open == std::wstring_view::npos) return std::nullopt;
    const std::size_t close = nodeText.find(L":)", open + 1);
    // A missing ":)" gives npos, which fails this test too, so nodeText[open + 1] is read only
    // when it exists.
    if (close != open + 2) return std::nullopt;
    const wchar_t letter = nodeText[open + 1];
    if (!((letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z'))) return std::nullopt;
    return letter;
}

DriveBar driveBar(const BarRect& textRect, double usedPercent) {
    const BarRect bar{textRect.left, textRect.top + 2, textRect.left + barWidth, textRect.bottom - 3};
    BarRect used = bar;
    // 33.3 percent gives 16.65, so 16 pixels.
    used.right = textRect.left + int(std::floor(usedPercent * barWidth / 100));
    return {bar, used};
}
