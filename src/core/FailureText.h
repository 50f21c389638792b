#pragma once
#include <string>
#include <string_view>

// How a failure is told to the user: what could not be done, to which file or place, and what
// to do; the system's own words, when there are any, follow in brackets. These are thrown below
// the text table and cannot reach it, so their words live here.
std::wstring cannotReadText(std::wstring_view path, std::wstring_view systemText);
std::wstring cannotWriteText(std::wstring_view path, std::wstring_view systemText);
std::wstring cannotReadPictureText(std::wstring_view path);
std::wstring cannotWritePictureText(std::wstring_view path);
std::wstring cannotOpenText(std::wstring_view path, std::wstring_view systemText);
std::wstring noProgramForText(std::wstring_view path);
// The system ran short of windows, memory or timers; what failed goes in the brackets.
std::wstring outOfResourcesText(std::wstring_view what);
// What the program keeps for itself could not be stored in the folder; it carries on.
std::wstring cannotStoreText(std::wstring_view folder, std::wstring_view systemText);
// A fault of the program's own; what it knows goes in the brackets.
std::wstring internalErrorText(std::wstring_view what);
