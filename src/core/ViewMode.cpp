/*
 * Translates between the checked buttons, the shortcut digits and the view itself, and gives each
 * view its layout; it also moves the sort mark between the menu's buttons.
 */
#include "core/ViewMode.h"

ViewMode viewModeOf(const ViewChecks& checks) {
    ViewMode mode = ViewMode::List;
    if (checks.detail) mode = ViewMode::Detail;
    if (checks.smallIcons) mode = ViewMode::SmallIcons;
    if (checks.icon) mode = ViewMode::Icon;
    if (checks.list) mode = ViewMode::List;
    if (checks.wideThumbnails) mode = ViewMode::WideThumbnails;
    return mode;
}

ViewChecks checksOf(ViewMode mode) {
    ViewChecks checks;
    switch (mode) {
    case ViewMode::Detail: checks.detail = true; break;
    case ViewMode::Icon: checks.icon = true; break;
    case ViewMode::List: checks.list = true; break;
    case ViewMode::SmallIcons: checks.smallIcons = true; break;
    case ViewMode::WideThumbnails: checks.wideThumbnails = true; break;
    }
    return checks;
}

std::optional<ViewMode> viewModeOfDigit(int digit) {
    static constexpr ViewMode byDigit[] = {ViewMode::List, ViewMode::SmallIcons, ViewMode::Icon, ViewMode::Detail,
                                           ViewMode::WideThumbnails};
    if (digit < 1 || digit > 5) return std::nullopt;
    // The array follows the digits, not the enum's codes: digit 4 reads byDigit[3], Detail, whose
    // code is 0.
    return byDigit[digit - 1];
}

ViewLayout viewLayoutOf(ViewMode mode) {
    switch (mode) {
    case ViewMode::Detail: return {140, 90, 0, true};
    case ViewMode::Icon: return {140, 90, 0, false};
    case ViewMode::List: return {140, 90, 300, false};
    case ViewMode::SmallIcons: return {140, 30, 220, false};
    // ThumbnailQueue.cpp counts visible rows with the same 200 x 180 cell, so the two must change
    // together.
    case ViewMode::WideThumbnails: return {200, 180, 0, false};
    }
    return {};
}

std::size_t SortMarks::index(SortColumn column) {
    for (std::size_t i = 0; i < menuOrder.size(); ++i)
        if (menuOrder[i] == column) return i;
    return 0;
}

void SortMarks::click(SortColumn column) {
    const std::size_t own = index(column);
    // The own mark is left alone here because the line after the loop needs its old value. From
    // the initial state, clicking Size clears Name and shows 20, a second click gives 21, a third
    // 20 again.
    for (std::size_t i = 0; i < marks_.size(); ++i)
        if (i != own) marks_[i] = none;
    marks_[own] = marks_[own] == ascending ? descending : ascending;
}
