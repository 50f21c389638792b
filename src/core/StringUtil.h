#pragma once
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Text splitting as the record files use it: every separator ends an item (empty items
// included); what follows the last separator is an item only when it is not empty.
std::vector<std::wstring> splitDelimited(std::wstring_view text, std::wstring_view separator);
std::wstring joinDelimited(const std::vector<std::wstring>& items, std::wstring_view separator);

// The string utility module.
class TdmStringUtil {
public:
    TdmStringUtil();

    std::wstring leftBytesMbcsSafe(std::wstring_view text, long long n) const;
    // A random number 1..2146 followed by the local time as hhnnss.
    std::wstring makeUniqueId();
    std::wstring getDelimitedItem(std::wstring_view text, std::wstring_view separator, long long index) const;
    // Replaces item `index` and rebuilds the text; no such item leaves the text as it is.
    void setDelimitedItem(std::wstring& text, std::wstring_view separator, std::wstring_view newItem,
                          long long index) const;
    // The text itself when it has at most n bytes, else at most n bytes (never half a
    // character) followed by "...".
    std::wstring shortenWithEllipsis(std::wstring_view text, long long n) const;
    std::wstring padLeftFromTemplate(std::wstring_view value, std::wstring_view pattern) const;

private:
    std::mt19937 random_;
};

extern TdmStringUtil* dmStringUtil;
