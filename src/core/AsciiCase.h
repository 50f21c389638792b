#pragma once
#include <string>
#include <string_view>

// Letter case of the ASCII letters only, as the system's file names and setting keys compare.
std::wstring lowerAscii(std::wstring_view text);
bool equalsIgnoreCaseAscii(std::wstring_view a, std::wstring_view b);
