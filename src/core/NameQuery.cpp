#include "core/NameQuery.h"

#include <algorithm>

#include "core/Mbcs.h"
#include "core/Pinyin.h"

namespace {
// Full-width ASCII forms as ASCII, then ASCII letters in lower case.
char32_t folded(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
    return (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
}

bool sameFolded(wchar_t a, wchar_t b) { return folded(char32_t(a)) == folded(char32_t(b)); }

bool isBlank(wchar_t c) { return c <= L' ' || c == 0x3000; }  // 0x3000: the ideographic space

bool isLetter(wchar_t c) {
    const char32_t f = folded(char32_t(c));
    return f >= U'a' && f <= U'z';
}

bool foldedContains(std::wstring_view name, std::wstring_view text) {
    return std::search(name.begin(), name.end(), text.begin(), text.end(), sameFolded) != name.end();
}

// How many of the reading's first letters the text starts with. The table writes ü as v, which
// people also type u (lv or lu for 绿).
std::size_t lettersTyped(std::wstring_view text, std::string_view reading) {
    std::size_t n = 0;
    while (n < text.size() && n < reading.size()) {
        const char32_t typed = folded(char32_t(text[n]));
        if (typed != char32_t(reading[n]) && !(reading[n] == 'v' && typed == U'u')) break;
        ++n;
    }
    return n;
}

// Windows' wildcards over the whole name: * for any run of characters, ? for one.
bool patternMatches(std::wstring_view name, std::wstring_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t afterStar = std::wstring_view::npos, starFrom = 0;  // to try the last * on a longer run
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            afterStar = ++p;
            starFrom = n;
            continue;
        }
        if (p < pattern.size() &&
            (pattern[p] == L'?' || folded(codePointAt(pattern, p)) == folded(codePointAt(name, n)))) {
            p += pattern[p] == L'?' ? 1 : charUnitsAt(pattern, p);
            n += charUnitsAt(name, n);
            continue;
        }
        if (afterStar == std::wstring_view::npos) return false;
        p = afterStar;
        starFrom += charUnitsAt(name, starFrom);
        n = starFrom;
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}
}  // namespace

NameQuery::NameQuery(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        const std::size_t from = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        Word word{std::wstring(text.substr(from, i - from)), false};
        for (wchar_t& c : word.text) {
            c = wchar_t(folded(char32_t(c)));
            word.pattern = word.pattern || c == L'*' || c == L'?';
        }
        words_.push_back(std::move(word));
    }
}

bool NameQuery::matches(std::wstring_view name) const {
    return std::all_of(words_.begin(), words_.end(), [name](const Word& word) {
        return word.pattern ? patternMatches(name, word.text)
                            : foldedContains(name, word.text) || pinyinContains(name, word.text);
    });
}

bool pinyinContains(std::wstring_view name, std::wstring_view text) {
    // Without a letter typed or a Chinese character in the name, only the characters themselves can match.
    if (std::none_of(text.begin(), text.end(), isLetter) ||
        std::none_of(name.begin(), name.end(), [](wchar_t c) { return c >= 0x3000; }))
        return foldedContains(name, text);

    // reached[k]: the text's first k units match the name up to its current character, from
    // some start; next: the same after that character.
    const std::size_t n = text.size();
    std::vector<unsigned char> reached(n + 1), next(n + 1);
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t units = charUnitsAt(name, i);
        const PinyinReadings readings(codePointAt(name, i));
        reached[0] = 1;
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t k = 0; k < n; ++k) {
            if (!reached[k]) continue;
            if (k + units <= n && std::equal(text.begin() + k, text.begin() + k + units, name.begin() + i, sameFolded))
                next[k + units] = 1;
            for (std::string_view reading : readings) {
                const std::size_t typed = lettersTyped(text.substr(k), reading);
                if (typed == 0) continue;
                if (k + typed == n) return true;  // the text ends in this reading
                next[k + 1] = 1;                  // its first letter
                if (typed == reading.size()) next[k + typed] = 1;
            }
        }
        if (next[n]) return true;
        reached.swap(next);
        i += units;
    }
    return false;
}
