#pragma once
#include <optional>
#include <string_view>

// The drive a node of My Computer stands for: the one letter between "(" and ":)" of its
// text (" (C:)", "Data (D:)"); none when there is anything else between them.
std::optional<wchar_t> driveLetterOfNode(std::wstring_view nodeText);

// The usage bar on a drive node, at the start of the node's text rectangle; the node's text
// moves right to make room for it.
struct BarRect {
    int left, top, right, bottom;
    bool operator==(const BarRect&) const = default;
};
struct DriveBar {
    BarRect bar;   // the whole bar: 50 pixels wide, a little lower than the text
    BarRect used;  // its used part, from the left, rounded down to whole pixels
    bool operator==(const DriveBar&) const = default;
};
constexpr int driveBarTextIndent = 53;  // the node's text from here on, 3 pixels right of the bar
DriveBar driveBar(const BarRect& textRect, double usedPercent);
