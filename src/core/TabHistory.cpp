/*
 * Decides which folders a window saves when it closes and which tabs it opens when it starts. For
 * closing, keptTabPaths picks the paths, historyAtClose says whether to write them, and
 * historyFileText lays them out; for starting, historyFileLines takes that layout apart and
 * startupTabs checks the lines. The disk is asked only through the caller's isDirectory.
 */
#include "core/TabHistory.h"

#include "core/Paths.h"

std::vector<std::wstring> keptTabPaths(const std::vector<std::wstring>& panePaths,
                                       std::wstring_view desktopPathWithBackslash) {
    std::vector<std::wstring> kept;
    for (const auto& path : panePaths) {
        // The Desktop is where a new tab starts anyway; virtual folders have no path to reopen.
        if (!path.empty() && withTrailingBackslash(path) != desktopPathWithBackslash) kept.push_back(path);
    }
    return kept;
}

std::wstring historyFileText(const std::vector<std::wstring>& paths) {
    std::wstring text;
    for (const auto& path : paths) text += path + L"\r\n";
    return text;
}

std::optional<std::vector<std::wstring>> historyAtClose(std::vector<std::wstring> keptPaths, bool lastWindow,
                                                         bool hadFolderTabs) {
    // An empty list and no list differ: the first means an empty history is written, the second
    // that nothing is.
    if (!keptPaths.empty() || (lastWindow && hadFolderTabs)) return keptPaths;
    return std::nullopt;
}

std::uint64_t historyFileKey(std::wstring_view historyFile) {
    // FNV-1a, one character a step: stable from build to build and process to process, unlike
    // std::hash.
    std::uint64_t key = 14695981039346656037ull;
    for (const wchar_t c : historyFile) {
        // Only A to Z are folded, so the key does not depend on the locale.
        key ^= std::uint64_t(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
        key *= 1099511628211ull;
    }
    // Keeps the promise that a key is never 0, should the hash come out as 0.
    return key ? key : 1;
}

std::vector<std::wstring> historyFileLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    while (!text.empty()) {
        const auto end = text.find(L'\n');
        // Without a further LF, end is npos and the line is all that remains.
        std::wstring_view line = text.substr(0, end);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // An unended last line has been added by now; a text that ends in LF leaves the loop by
        // its condition, with no extra empty line.
        if (end == std::wstring_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<StartupTab> startupTabs(const std::vector<std::wstring>& arguments,
                                    const std::optional<std::vector<std::wstring>>& historyLines,
                                    const std::function<bool(const std::wstring&)>& isDirectory) {
    // Arguments after the first are ignored, and the history is not consulted even when the first
    // names no folder.
    if (!arguments.empty()) {
        const std::wstring& first = arguments.front();
        if (first != L"NEW_WINDOW_ONLY" && !first.empty() && isDirectory(first)) return {{first}};
        return {StartupTab{}};
    }
    std::vector<StartupTab> tabs;
    if (historyLines)
        for (const auto& line : *historyLines)
            // The text test first: a damaged file must not cost a disk query per line.
            if (isWellFormedAbsolutePath(line) && isDirectory(line)) tabs.push_back({line});
    // Covers a missing history as well as one with no usable line, so the result always holds at
    // least one tab.
    if (tabs.empty()) tabs.push_back({});
    return tabs;
}
