#pragma once
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Text splitting as the record files use it: every separator ends an item (empty items
// included); what follows the last separator is an item only when it is not empty.
std::vector<std::wstring> splitDelimited(std::wstring_view text, std::wstring_view separator);
std::wstring joinDelimited(const std::vector<std::wstring>& items, std::wstring_view separator);

// Item `index` of the text split as above; "" when there is no such item.
std::wstring delimitedItem(std::wstring_view text, std::wstring_view separator, long long index);
// Replaces item `index` and rebuilds the text; no such item leaves the text as it is.
void replaceDelimitedItem(std::wstring& text, std::wstring_view separator, std::wstring_view newItem, long long index);

// The text itself when it has at most n GBK bytes, else at most n bytes (never half a
// character) followed by "...".
std::wstring shortenWithEllipsis(std::wstring_view text, long long n);
// The value behind as many leading characters of the pattern as it is shorter: ("7", "0000") gives "0007".
std::wstring padLeftFromTemplate(std::wstring_view value, std::wstring_view pattern);

// A random number 1..2146 followed by the local time as hhnnss; two calls within a second
// can give the same text.
std::wstring uniqueId(std::mt19937& random);
