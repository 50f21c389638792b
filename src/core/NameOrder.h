#pragma once
#include <string_view>

// The order Windows Explorer shows names in: <0 when a comes first, >0 when b does, 0
// only when the names are equal ignoring case (a sort that must not depend on its input
// order breaks that tie itself, by code units for instance).
//
// - Letters compare without regard to case. Case is folded for ASCII, Latin-1, Greek,
//   Cyrillic and the full-width Latin letters; every other character compares by its
//   code point (so accented letters do not sit next to their base letter, and Chinese
//   follows its code points rather than pinyin).
// - A run of ASCII digits compares as one number, however long: 2 < 10, and a run of
//   thirty digits is fine. Equal numbers written differently ("01" and "1") are told
//   apart only when nothing else differs: fewer leading zeros first, so "x1" < "x01".
// - Punctuation and symbols come before numbers, numbers before letters and the rest:
//   "_a" < "1a" < "a".
// - A name that is the beginning of the other comes first.
//
// The result is the same whether wchar_t holds UTF-16 (Windows) or UTF-32: characters
// beyond U+FFFF sort after every other character on both.
int compareNamesLikeExplorer(std::wstring_view a, std::wstring_view b);
