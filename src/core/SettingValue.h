#pragma once
#include <string_view>

// How a stored setting text becomes a boolean: any number (true when not zero), or
// True / False in any letter case; anything else gives the caller's default.
bool settingToBool(std::wstring_view text, bool defaultValue);
// Decimal digits with an optional sign that fit an int; anything else gives the default.
int settingToInt(std::wstring_view text, int defaultValue);

// Booleans are stored as "-1" and "0".
inline const wchar_t* boolSettingText(bool value) { return value ? L"-1" : L"0"; }
