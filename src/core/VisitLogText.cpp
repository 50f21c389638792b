/*
 * Works on the text of visit logs, without touching files itself. countVisit() raises a path's
 * count and trims the list; the two rank functions turn count lines into sorted paths without
 * duplicates, the one across logs filtering lines before it hands them to the other. The rest
 * writes and reads the moment of the last visit, tells whether an item changed since, and picks
 * its colour and boldness from its count.
 */
#include "core/VisitLogText.h"

#include <algorithm>
#include <unordered_set>

#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "core/StringUtil.h"

namespace {
constexpr std::size_t recentKept = 11;

// Pairs compare by count and then by place, so nth_element brings the smallest ones to the front
// without a full sort. The counted line is left out of the choice: when the other lines all stand
// at 2 or more, a new path with 1 would otherwise be dropped at once.
void dropLeastCounted(std::vector<std::wstring>& countLines, std::size_t counted) {
    if (countLines.size() <= countLinesKept) return;
    std::vector<std::pair<int, std::size_t>> order;  // count, then place: the earliest first
    order.reserve(countLines.size());
    for (std::size_t i = 0; i < countLines.size(); ++i)
        if (i != counted) order.emplace_back(visitCountOfLine(countLines[i]), i);
    // At least 1 after the early return, so excess - 1 below cannot wrap.
    const std::size_t excess = countLines.size() - countLinesKept;
    std::nth_element(order.begin(), order.begin() + std::ptrdiff_t(excess - 1), order.end());
    std::vector<bool> dropped(countLines.size());
    for (std::size_t i = 0; i < excess; ++i) dropped[order[i].second] = true;
    std::vector<std::wstring> kept;
    kept.reserve(countLinesKept);
    for (std::size_t i = 0; i < countLines.size(); ++i)
        if (!dropped[i]) kept.push_back(std::move(countLines[i]));
    countLines = std::move(kept);
}
}  // namespace

int visitCountOfLine(std::wstring_view line) {
    const std::wstring_view digits = line.substr(0, line.find(L'|'));
    // Nine digits stay within int; a longer count reads as 0, like a damaged one. Without a "|"
    // the whole line is taken as the count, so countVisit() and rankVisits() look for the bar
    // themselves.
    if (digits.empty() || digits.size() > 9) return 0;
    int count = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return 0;
        count = count * 10 + (c - L'0');
    }
    return count;
}

std::wstring_view visitPathOfLine(std::wstring_view line) {
    const std::size_t bar = line.find(L'|');
    return bar == std::wstring_view::npos ? std::wstring_view() : line.substr(bar + 1);
}

void countVisit(std::vector<std::wstring>& countLines, std::wstring_view path) {
    const std::wstring lower = lowerAscii(path);
    const auto line = std::find_if(countLines.begin(), countLines.end(), [&](const std::wstring& l) {
        return l.find(L'|') != std::wstring::npos && lowerAscii(visitPathOfLine(l)) == lower;
    });
    // Taken before push_back, which can invalidate the iterator. For a new path it equals the old
    // size, exactly the place its line gets.
    const std::size_t counted = std::size_t(line - countLines.begin());
    if (line == countLines.end())
        countLines.push_back(L"0001|" + lower);
    else
        *line = padLeftFromTemplate(std::to_wstring(visitCountOfLine(*line) + 1), L"0000") + L"|" + lower;
    dropLeastCounted(countLines, counted);
}

void putRecentFirst(std::vector<std::wstring>& recent, const std::wstring& path) {
    // With the path removed first, revisiting a listed one frees its own place, and a full list of
    // 11 loses no other path.
    std::erase_if(recent, [&](const std::wstring& p) { return equalsIgnoreCaseAscii(p, path); });
    // The tenth makes room, so the oldest path stays.
    if (recent.size() >= recentKept) recent.erase(recent.begin() + 9);
    recent.insert(recent.begin(), path);
}

std::vector<VisitedPath> rankVisits(const std::vector<std::wstring>& countLines) {
    std::vector<VisitedPath> ranked;
    std::unordered_set<std::wstring> seen;
    for (const std::wstring& line : countLines) {
        if (line.find(L'|') == std::wstring::npos) continue;
        std::wstring path = lowerAscii(visitPathOfLine(line));
        if (seen.insert(path).second) ranked.push_back({std::move(path), visitCountOfLine(line)});
    }
    std::sort(ranked.begin(), ranked.end(), [](const VisitedPath& a, const VisitedPath& b) {
        return a.count != b.count ? a.count > b.count : a.path < b.path;
    });
    return ranked;
}

std::vector<VisitedPath> rankVisitsAcrossLogs(const std::vector<NamedLog>& logs) {
    std::vector<std::wstring> lines;
    for (const NamedLog& log : logs) {
        const std::wstring name = lowerAscii(log.cacheName);
        for (const std::wstring& line : log.lines)
            if (line.find(L'|') != std::wstring::npos &&
                pathToCacheName(getParentFolder(visitPathOfLine(line))) == name)
                lines.push_back(line);
    }
    // Strays must be gone by now, since rankVisits() keeps the first line of a path: a copy in an
    // earlier log would otherwise set the count.
    return rankVisits(lines);
}

std::string lastVisitText(std::uint64_t ticks) { return std::to_string(ticks) + "\r\n"; }

std::optional<std::uint64_t> parseLastVisit(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty() || text.size() > 19) return std::nullopt;  // 19 digits cannot overflow
    std::uint64_t ticks = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        ticks = ticks * 10 + std::uint64_t(c - '0');
    }
    if (ticks == 0) return std::nullopt;
    return ticks;
}

bool changedSinceVisit(std::uint64_t lastVisit, std::uint64_t writeTime, std::uint64_t createTime) {
    // A file copied into the folder can keep an old write time but gets a new creation time, so
    // both are compared.
    return lastVisit != 0 && (writeTime > lastVisit || createTime > lastVisit);
}

std::optional<std::uint32_t> visitCountColour(int count) {
    if (count <= 0) return std::nullopt;
    if (count <= 3) return 0xFEEDCF;
    if (count <= 7) return 0xB9DF99;
    if (count <= 10) return 0xF7AAB1;
    if (count <= 15) return 0x2DCFFF;
    return 0x4481FF;
}

VisitMark paneVisitMark(int count, bool touchedToday) {
    return {touchedToday ? touchedTodayColour : visitCountColour(count), count > 0};
}

// The count goes first, unlike in the pane: an item touched today with 5 visits is 0xB9DF99 here
// and 0x71FF71 there, bold in both.
VisitMark sideListVisitMark(int count, bool touchedToday) {
    if (count > 0) return {visitCountColour(count), true};
    return {touchedToday ? touchedTodayColour : plainBackground, false};
}
