#pragma once
#include <string>
#include <string_view>

struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};

// "m/d/yyyy hh:mm:ss:zzz", with the system's date and time separators in place of / and :.
std::wstring formatLogTimestamp(const LocalTime& t, std::wstring_view dateSeparator, std::wstring_view timeSeparator);
