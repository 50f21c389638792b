/*
 * Splits and joins delimited text, shortens and pads strings, and makes short ids. delimitedItem
 * and replaceDelimitedItem both work on the list from splitDelimited, so they agree on what an
 * index means. Shortening measures bytes, while padding counts characters.
 */
#include "core/StringUtil.h"

#include <ctime>
#include <cwchar>

#include "core/Mbcs.h"

std::vector<std::wstring> splitDelimited(std::wstring_view text, std::wstring_view separator) {
    std::vector<std::wstring> items;
    // An empty separator would be found at position 0 forever, so the text is taken as one item.
    if (separator.empty()) {
        if (!text.empty()) items.emplace_back(text);
        return items;
    }
    std::size_t pos;
    // With ";", the text ";a;" gives "" and "a"; nothing is left after the last separator, so no
    // third item follows.
    while ((pos = text.find(separator)) != std::wstring_view::npos) {
        items.emplace_back(text.substr(0, pos));
        text.remove_prefix(pos + separator.size());
    }
    if (!text.empty()) items.emplace_back(text);
    return items;
}

// Separators go between items only, so "a;b;" split and joined again is "a;b".
std::wstring joinDelimited(const std::vector<std::wstring>& items, std::wstring_view separator) {
    std::wstring text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += separator;
        text += items[i];
    }
    return text;
}

std::wstring delimitedItem(std::wstring_view text, std::wstring_view separator, long long index) {
    const auto items = splitDelimited(text, separator);
    if (index < 0 || index >= static_cast<long long>(items.size())) return {};
    return items[static_cast<std::size_t>(index)];
}

void replaceDelimitedItem(std::wstring& text, std::wstring_view separator, std::wstring_view newItem,
                          long long index) {
    auto items = splitDelimited(text, separator);
    if (index < 0 || index >= static_cast<long long>(items.size())) return;
    items[static_cast<std::size_t>(index)] = newItem;
    text = joinDelimited(items, separator);
}

std::wstring shortenWithEllipsis(std::wstring_view text, long long n) {
    if (static_cast<long long>(byteLengthMbcs(text)) <= n) return std::wstring(text);
    // The dots come on top of the n bytes.
    return leftBytesAtMost(text, n) + L"...";
}

std::wstring padLeftFromTemplate(std::wstring_view value, std::wstring_view pattern) {
    const long long missing =
        static_cast<long long>(charCountMbcs(pattern)) - static_cast<long long>(charCountMbcs(value));
    // A value as long as the pattern or longer is returned uncut.
    if (missing <= 0) return std::wstring(value);
    return leftCharsMbcs(pattern, missing) + std::wstring(value);
}

std::wstring uniqueId(std::mt19937& random) {
    const std::time_t now = std::time(nullptr);
    // Copied at once, since localtime returns a pointer to storage that later calls may overwrite.
    const std::tm local = *std::localtime(&now);
    // Six digits and the closing null need 7 of the 8.
    wchar_t clock[8];
    std::swprintf(clock, 8, L"%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return std::to_wstring(std::uniform_int_distribution<int>(1, 2146)(random)) + clock;
}
