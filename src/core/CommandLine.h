#pragma once
#include <string>
#include <string_view>

// One argument for a program that splits its command line by the C runtime's rules
// (explorer.exe, notepad.exe, our own program): always in quotes, so blanks and
// & ^ ( ) stay inside; backslashes before a quote are doubled so "C:\" stays C:\.
std::wstring quoteArgument(std::wstring_view argument);
