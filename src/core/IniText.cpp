#include "core/IniText.h"

#include <stdexcept>

#include "core/AsciiCase.h"

namespace {
std::wstring_view trim(std::wstring_view s) {
    const auto first = s.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos) return {};
    const auto last = s.find_last_not_of(L" \t");
    return s.substr(first, last - first + 1);
}

// The section name of a header line, or nothing when the line is no header.
std::optional<std::wstring_view> sectionOf(std::wstring_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != L'[') return std::nullopt;
    const auto close = line.find(L']');
    if (close == std::wstring_view::npos) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

std::optional<std::wstring_view> keyOf(std::wstring_view line) {
    const auto eq = line.find(L'=');
    if (eq == std::wstring_view::npos) return std::nullopt;
    return trim(line.substr(0, eq));
}

bool fitsOnOneLine(std::wstring_view s) { return s.find_first_of(L"\r\n") == std::wstring_view::npos; }
}  // namespace

IniText::IniText(std::wstring_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(L'\n', start);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        start = end + 1;
    }
}

std::optional<IniText::Place> IniText::find(std::wstring_view section, std::wstring_view key) const {
    std::optional<Place> place;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = sectionOf(lines_[i])) {
            if (place) return place;  // the first section of that name holds its keys
            if (equalsIgnoreCaseAscii(*name, trim(section))) place = Place{i, std::nullopt};
            continue;
        }
        if (!place) continue;
        const auto k = keyOf(lines_[i]);
        if (k && equalsIgnoreCaseAscii(*k, trim(key))) {
            place->keyLine = i;
            return place;
        }
    }
    return place;
}

std::optional<std::wstring> IniText::value(std::wstring_view section, std::wstring_view key) const {
    const auto place = find(section, key);
    if (!place || !place->keyLine) return std::nullopt;
    const std::wstring_view line = lines_[*place->keyLine];
    std::wstring_view v = trim(line.substr(line.find(L'=') + 1));
    if (v.size() >= 2 && v.front() == L'"' && v.back() == L'"') v = v.substr(1, v.size() - 2);
    return std::wstring(v);
}

void IniText::setValue(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    if (!fitsOnOneLine(section) || section.find(L']') != std::wstring_view::npos || !fitsOnOneLine(key) ||
        key.find(L'=') != std::wstring_view::npos || trim(key).empty() || trim(key).front() == L'[' || !fitsOnOneLine(value))
        throw std::invalid_argument("setting cannot be stored on one line");
    const std::wstring line = std::wstring(trim(key)) + L'=' + std::wstring(value);
    const auto place = find(section, key);
    if (!place) {
        if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back(L'[' + std::wstring(trim(section)) + L']');
        lines_.push_back(line);
        return;
    }
    if (place->keyLine) {
        lines_[*place->keyLine] = line;
        return;
    }
    // New key: after the section's last non-blank line, before the blank lines that part it
    // from the next section.
    std::size_t insertAt = place->sectionLine + 1;
    for (std::size_t i = insertAt; i < lines_.size() && !sectionOf(lines_[i]); ++i)
        if (!trim(lines_[i]).empty()) insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
}

std::wstring IniText::text() const {
    std::wstring out;
    for (const auto& line : lines_) out += line + L"\r\n";
    return out;
}
