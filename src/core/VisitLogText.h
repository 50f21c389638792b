#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of a folder's visit log: the count lines "0001|path" (path lower case) and the
// recent list, most recent first.

// The count before the first "|"; a count that is no decimal number counts as 0.
int visitCountOfLine(std::wstring_view line);
// The path after the first "|", as written (lower case); "" without a "|".
std::wstring_view visitPathOfLine(std::wstring_view line);
// Counts one more visit of the path: its line (compared without regard to case) goes up by
// one in place, a new path gets a line at the end. Past countLinesKept lines the least counted
// go, the earliest of equal counts first, never the line just counted.
inline constexpr std::size_t countLinesKept = 10000;
void countVisit(std::vector<std::wstring>& countLines, std::wstring_view path);
// The path goes first, once; the list keeps at most 11 paths.
void putRecentFirst(std::vector<std::wstring>& recent, const std::wstring& path);

// A path of a log and how often it was visited.
struct VisitedPath {
    std::wstring path;
    int count = 0;
    bool operator==(const VisitedPath&) const = default;
};
// The count lines' paths, most visited first, equal counts in path order. A path written on two
// lines counts by the first, as the list's colours do; a line without a "|" names nothing.
std::vector<VisitedPath> rankVisits(const std::vector<std::wstring>& countLines);
// A count file as found in the cache: its name without ".dat" (the folder's cache name) and lines.
struct NamedLog {
    std::wstring cacheName;
    std::vector<std::wstring> lines;
};
// Every log's paths ranked as one. A path counts by its line in its parent folder's log, where
// its visits are counted; a line in any other log (a file copied from elsewhere) is left out.
std::vector<VisitedPath> rankVisitsAcrossLogs(const std::vector<NamedLog>& logs);

// The file of a folder's last visit holds its moment: FILETIME ticks in decimal, on one line.
std::string lastVisitText(std::uint64_t ticks);
// None for a damaged file: anything but one decimal number above 0 between blanks and line ends.
std::optional<std::uint64_t> parseLastVisit(std::string_view text);
// Changed since the folder's last visit (0: none): written or created after it.
bool changedSinceVisit(std::uint64_t lastVisit, std::uint64_t writeTime, std::uint64_t createTime);
// The mark of a changed item, as 0xBBGGRR: a red that stands out on white, on every visit
// colour, on the selection and on every skin, drawn with a white ring.
inline constexpr std::uint32_t changedMarkColour = 0x2030E0;

// How an item is marked: its background as 0xBBGGRR (none keeps the list's) and bold or not.
struct VisitMark {
    std::optional<std::uint32_t> background;
    bool bold = false;
    bool operator==(const VisitMark&) const = default;
};
inline constexpr std::uint32_t touchedTodayColour = 0x71FF71;
inline constexpr std::uint32_t plainBackground = 0xFFFFFF;
// The background warms with the count; none for 0.
std::optional<std::uint32_t> visitCountColour(int count);
// The folder pane's mark: green for an item touched today wins over the count's colour.
VisitMark paneVisitMark(int count, bool touchedToday);
// The side list's: green only for items without a count; the others white.
VisitMark sideListVisitMark(int count, bool touchedToday);
