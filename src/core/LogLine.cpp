/*
 * Builds a timestamp from separate time fields, leaving month and day unpadded.
 */
#include "core/LogLine.h"

#include <cwchar>

std::wstring formatLogTimestamp(const LocalTime& t, std::wstring_view ds, std::wstring_view ts) {
    auto pad = [](int value, int width) {
        wchar_t buffer[16];
        // The star takes its width from the argument: 7 at width 3 gives 007, and a longer value
        // is not cut.
        std::swprintf(buffer, 16, L"%0*d", width, value);
        return std::wstring(buffer);
    };
    std::wstring out = std::to_wstring(t.month);
    out.append(ds).append(std::to_wstring(t.day)).append(ds).append(pad(t.year, 4)).append(L" ");
    out.append(pad(t.hour, 2)).append(ts).append(pad(t.minute, 2)).append(ts).append(pad(t.second, 2));
    out.append(ts).append(pad(t.millisecond, 3));
    return out;
}
