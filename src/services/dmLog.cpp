/*
 * Appends timestamped lines to app.log by reading the file, adding a line and writing everything
 * back. DataModuleCreate needs dmConfig with its programFolder already set, and it switches
 * logging off, so logEnabled has to be set after it.
 */
#include "services/dmLog.h"

#include "core/LogLine.h"
#include "platform/TextFile.h"
#include "platform/Win.h"
#include "services/dmConfig.h"

TdmLog* dmLog = nullptr;

namespace {
std::wstring localeText(LCTYPE type, const wchar_t* fallback) {
    wchar_t buffer[8];
    // The returned length counts the closing null: 0 is failure and 1 an empty separator, so both
    // take the fallback.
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
        // Skips the \r\n. After a last line without one, this passes the end and stops the loop.
        start = end + 2;
    }
    return lines;
}
}  // namespace

void TdmLog::DataModuleCreate() {
    logEnabled = false;
    logPath = dmConfig->programFolder + L"app.log";
    DeleteFileW(logPath.c_str());
}

void TdmLog::writeLog(const std::wstring& message) {
    if (!logEnabled) return;
    const std::wstring line = timestampNow() + L" " + message;
    // The file's content replaces logLines; if it can't be read, the lines in memory are written
    // out again.
    if (auto text = readTextFile(logPath)) logLines = splitLines(*text);
    logLines.push_back(line);
    std::wstring text;
    for (const auto& l : logLines) text += l + L"\r\n";
    writeTextFile(logPath, text);
}
