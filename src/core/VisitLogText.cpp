#include "core/VisitLogText.h"

#include <algorithm>

#include "core/AsciiCase.h"
#include "core/StringUtil.h"

namespace {
constexpr std::size_t recentKept = 11;

void dropLeastCounted(std::vector<std::wstring>& countLines, std::size_t counted) {
    if (countLines.size() <= countLinesKept) return;
    std::vector<std::pair<int, std::size_t>> order;  // count, then place: the earliest first
    order.reserve(countLines.size());
    for (std::size_t i = 0; i < countLines.size(); ++i)
        if (i != counted) order.emplace_back(visitCountOfLine(countLines[i]), i);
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
    const std::size_t counted = std::size_t(line - countLines.begin());
    if (line == countLines.end())
        countLines.push_back(L"0001|" + lower);
    else
        *line = padLeftFromTemplate(std::to_wstring(visitCountOfLine(*line) + 1), L"0000") + L"|" + lower;
    dropLeastCounted(countLines, counted);
}

void putRecentFirst(std::vector<std::wstring>& recent, const std::wstring& path) {
    std::erase_if(recent, [&](const std::wstring& p) { return equalsIgnoreCaseAscii(p, path); });
    // The tenth makes room, so the oldest path stays.
    if (recent.size() >= recentKept) recent.erase(recent.begin() + 9);
    recent.insert(recent.begin(), path);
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

VisitMark sideListVisitMark(int count, bool touchedToday) {
    if (count > 0) return {visitCountColour(count), true};
    return {touchedToday ? touchedTodayColour : plainBackground, false};
}
