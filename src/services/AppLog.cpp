/*
 * Keeps a text log by rewriting it whole: write() reads the file, splits it into lines, adds the
 * stamped message and stores the lot again, so a call costs more as the log grows. No text is held
 * between calls, and a log that yields no text counts as empty.
 */
#include "services/AppLog.h"

#include <vector>

#include "core/LogLine.h"
#include "platform/win/ErrorReport.h"
#include "platform/win/TextFile.h"
#include "platform/win/Win.h"

namespace {
std::wstring localeText(LCTYPE type, const wchar_t* fallback) {
    wchar_t buffer[8];
    // The count returned includes the ending null: 0 is a failure and 1 an empty separator, and
    // both take the fallback.
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 8) > 1 ? buffer : fallback;
}

std::wstring timestampNow() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return formatLogTimestamp({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds},
                              localeText(LOCALE_SDATE, L"/"), localeText(LOCALE_STIME, L":"));
}

std::vector<std::wstring> splitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Steps over the two-character break: "a\r\nb\r\n" gives a and b, with no empty third
        // line.
        start = end + 2;
    }
    return lines;
}
}  // namespace

AppLog::AppLog(const std::wstring& programFolder) : path_(programFolder + L"app.log") { DeleteFileW(path_.c_str()); }

void AppLog::write(const std::wstring& message) const {
    if (!enabled_) return;
    storeKept([&] {
        std::vector<std::wstring> lines;
        if (auto text = readTextFile(path_)) lines = splitLines(*text);
        lines.push_back(timestampNow() + L" " + message);
        std::wstring text;
        for (const auto& line : lines) text += line + L"\r\n";
        writeTextFile(path_, text);
    });
}
