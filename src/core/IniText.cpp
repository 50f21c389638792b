/*
 * Splits an INI file into lines, each held as raw bytes, raw line end and decoded text. Lookups
 * read the text, while bytes() joins the raw parts, so whatever was not changed comes out as it
 * went in. Every change must therefore set a line's bytes and text together. find is the one
 * search behind both value and setValue.
 */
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
    // The name runs to the first "]" and the rest of the line is ignored: "[a] b" is the header of
    // section a. "[]" is a header with an empty name.
    if (line.size() < 2 || line.front() != L'[') return std::nullopt;
    const auto close = line.find(L']');
    if (close == std::wstring_view::npos) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

std::optional<std::wstring_view> keyOf(std::wstring_view line) {
    // The first "=" ends the key. Comment lines get no special treatment: "; a=1" has the key ";
    // a".
    const auto eq = line.find(L'=');
    if (eq == std::wstring_view::npos) return std::nullopt;
    return trim(line.substr(0, eq));
}

bool fitsOnOneLine(std::wstring_view s) { return s.find_first_of(L"\r\n") == std::wstring_view::npos; }

// Whether the code unit at that place is the ASCII character c (units are little-endian).
bool isUnit(std::string_view bytes, std::size_t at, std::size_t unit, char c) {
    // In a two-byte encoding the other byte must be zero: U+010A is stored as 0A 01 and is no line
    // feed.
    if (bytes[at] != c) return false;
    for (std::size_t i = 1; i < unit; ++i)
        if (bytes[at + i] != '\0') return false;
    return true;
}
}  // namespace

IniText::IniText(std::string_view bytes, LineEncoding encoding) : encoding_(std::move(encoding)) {
    // The parameter has been moved from, so the body reads encoding_.
    const std::size_t unit = encoding_.unit;
    auto add = [&](std::string_view content, std::string_view end) {
        lines_.push_back(Line{std::string(content), std::string(end), encoding_.decode(content)});
    };
    std::size_t start = 0;
    for (std::size_t at = 0; at + unit <= bytes.size(); at += unit) {
        if (!isUnit(bytes, at, unit, '\n')) continue;
        std::size_t contentEnd = at;
        // The length test keeps the look back within the current line; a line feed at the very
        // start has no unit before it.
        if (contentEnd - start >= unit && isUnit(bytes, contentEnd - unit, unit, '\r')) contentEnd -= unit;
        add(bytes.substr(start, contentEnd - start), bytes.substr(contentEnd, at + unit - contentEnd));
        start = at + unit;
    }
    // What follows the last line feed is a line with an empty end. This also keeps an odd byte
    // left over in a two-byte encoding.
    if (start < bytes.size()) add(bytes.substr(start), {});
    newLineEnd_ = !lines_.empty() && !lines_.front().end.empty() ? lines_.front().end
                                                                  : encoding_.encode(L"\r\n").value_or("\r\n");
}

IniText::IniText(std::wstring_view text)
    : IniText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)), wideLines()) {}

std::optional<IniText::Place> IniText::find(std::wstring_view section, std::wstring_view key) const {
    std::optional<Place> place;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = sectionOf(lines_[i].text)) {
            // At the next header the search stops with the section found and no key, so a later
            // section of the same name is not looked at.
            if (place) return place;  // the first section of that name holds its keys
            if (equalsIgnoreCaseAscii(*name, trim(section))) place = Place{i, std::nullopt};
            continue;
        }
        if (!place) continue;
        const auto k = keyOf(lines_[i].text);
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
    const std::wstring_view line = lines_[*place->keyLine].text;
    // Only the first "=" parts key and value: "a=b=c" gives "b=c".
    std::wstring_view v = trim(line.substr(line.find(L'=') + 1));
    // One pair of quotes is taken off, after the trim, so blanks inside the quotes survive. A
    // single quote mark alone is kept.
    if (v.size() >= 2 && v.front() == L'"' && v.back() == L'"') v = v.substr(1, v.size() - 2);
    return std::wstring(v);
}

bool IniText::setValue(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    // A "]" would end the header early, a "=" would end the key early, and a key that starts with
    // "[" could be read as a header.
    if (!fitsOnOneLine(section) || section.find(L']') != std::wstring_view::npos || !fitsOnOneLine(key) ||
        key.find(L'=') != std::wstring_view::npos || trim(key).empty() || trim(key).front() == L'[' || !fitsOnOneLine(value))
        throw std::invalid_argument("setting cannot be stored on one line");
    // The value is written as given, but value() trims it: outer blanks come back only if the
    // caller puts the value in quotes.
    std::wstring text = std::wstring(trim(key)) + L'=' + std::wstring(value);
    auto bytes = encoding_.encode(text);
    if (!bytes) return false;
    const auto place = find(section, key);
    if (!place) {
        std::wstring headerText = L'[' + std::wstring(trim(section)) + L']';
        auto header = encoding_.encode(headerText);
        if (!header) return false;
        // A blank line parts the new section from the text before it, unless there is one already
        // or the file is empty.
        if (!lines_.empty() && !trim(lines_.back().text).empty()) insert(lines_.size(), {}, {});
        insert(lines_.size(), std::move(*header), std::move(headerText));
        insert(lines_.size(), std::move(*bytes), std::move(text));
        return true;
    }
    if (place->keyLine) {
        Line& line = lines_[*place->keyLine];
        // The line's end is left alone, so a last line without one stays so.
        line.bytes = std::move(*bytes);
        line.text = std::move(text);
        return true;
    }
    // New key: after the section's last non-blank line, before the blank lines that part it
    // from the next section.
    std::size_t insertAt = place->sectionLine + 1;
    // With the lines [a], x=1, blank, [b], the new key goes in directly after x=1. In a section
    // without keys it goes right after the header.
    for (std::size_t i = insertAt; i < lines_.size() && !sectionOf(lines_[i].text); ++i)
        if (!trim(lines_[i].text).empty()) insertAt = i + 1;
    insert(insertAt, std::move(*bytes), std::move(text));
    return true;
}

void IniText::insert(std::size_t at, std::string bytes, std::wstring text) {
    // The file's last line may have had no end.
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = newLineEnd_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(bytes), newLineEnd_, std::move(text)});
}

void IniText::reencode(LineEncoding encoding) {
    auto move = [&](std::string& bytes) {
        const std::wstring text = encoding_.decode(bytes);
        // Bytes that do not survive decoding and encoding again would be damaged by a move, so
        // they are left alone.
        if (encoding_.encode(text) != bytes) return;  // no text in the old encoding: kept as it is
        if (auto moved = encoding.encode(text)) bytes = std::move(*moved);
    };
    for (Line& line : lines_) {
        move(line.bytes);
        move(line.end);
        // The text is decoded from the bytes again, so that it also matches the lines that kept
        // their old bytes.
        line.text = encoding.decode(line.bytes);
    }
    // This must come before encoding_ is replaced, because move still decodes with the old
    // encoding.
    move(newLineEnd_);
    encoding_ = std::move(encoding);
}

std::string IniText::bytes() const {
    std::string out;
    for (const Line& line : lines_) out += line.bytes + line.end;
    return out;
}
