#pragma once
#include <string>
#include <string_view>
#include <vector>

// What the user typed to find names by: words apart at blanks, each of which the name must
// match. A word matches when the name contains it, or contains it in pinyin (pinyinContains);
// a word with * or ? is a pattern of the whole name instead (*.txt, report?.doc). Letter case
// does not count, and full-width letters, digits and signs count as their ASCII forms, in the
// words and in the name.
class NameQuery {
public:
    explicit NameQuery(std::wstring_view text);
    bool empty() const { return words_.empty(); }  // nothing but blanks typed
    bool matches(std::wstring_view name) const;    // const, safe on any thread

private:
    struct Word {
        std::wstring text;  // full-width forms and case folded
        bool pattern;
    };
    std::vector<Word> words_;
};

// Whether the text occurs in the name when each Chinese character of the name may be typed as
// the first letter or the whole of one of its readings (PinyinReadings), mixed freely with the
// name's other characters as they are: xz, xiazai and xiaz find 下载, zp2024 finds 照片2024. The
// last character the text reaches may also be typed part way (xiaza finds 下载), so a name stays
// found while its pinyin is being typed. A ü is typed v or u. Case and full-width forms as above.
bool pinyinContains(std::wstring_view name, std::wstring_view text);
