/*
 * Finds a character's readings in the generated table and tells whether one begins with a given
 * letter. The constructor goes from code point to run, from run to cell, from cell to a set of
 * syllable numbers, and from those to pieces of the syllable text.
 */
#include "core/Pinyin.h"

#include <algorithm>

PinyinReadings::PinyinReadings(char32_t c) {
    const PinyinTable& table = pinyinTable();
    if (c < table.runs.front().first) return;  // most characters of most names
    // The run that holds c is the one before the first that starts after it.
    const auto after = std::upper_bound(table.runs.begin(), table.runs.end(), c,
                                        [](char32_t code, const PinyinTable::Run& run) { return code < run.first; });
    // The last run only ends the one before it, so a character at or past its first has no
    // readings.
    if (after == table.runs.begin() || after == table.runs.end()) return;
    const PinyinTable::Run& run = *(after - 1);
    const std::size_t cell = run.start + (c - run.first);
    // The next run's start bounds this run's cells, so a character in a gap between runs stops
    // here.
    if (cell >= after->start || table.characters[cell] == PinyinTable::none) return;
    for (std::size_t i = table.characters[cell];; ++i) {
        const std::uint16_t entry = table.readingSets[i];
        const std::size_t syllable = entry & ~PinyinTable::lastOfSet;
        const std::size_t from = table.syllableStarts[syllable];
        // The end of a syllable is the start of the next, which is why the starts hold one extra
        // entry.
        readings_[count_++] = table.syllableText.substr(from, table.syllableStarts[syllable + 1] - from);
        if (entry & PinyinTable::lastOfSet) return;
    }
}

bool hasPinyinInitial(char32_t c, wchar_t letter) {
    if (letter >= L'A' && letter <= L'Z') letter = wchar_t(letter - L'A' + L'a');
    const PinyinReadings readings(c);
    return std::any_of(readings.begin(), readings.end(),
                       [letter](std::string_view reading) { return wchar_t(reading.front()) == letter; });
}
