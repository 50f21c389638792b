#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Fills the %s and %d places of a text-table format in order; "%%" is a percent sign.
// Places without a value stay empty.
std::wstring fillFormat(std::wstring_view format, std::initializer_list<std::wstring_view> values);

// The shortest decimal text that reads back as the same number: 1.0 gives "1", 1.25 "1.25".
std::wstring shortestDecimal(double number);
