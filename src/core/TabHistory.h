#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tab history file: the folders of the open tabs, one a line, reopened at the next
// start. Text only; reading and writing the file is the caller's.

// The tabs worth reopening: those with a path that is not the Desktop. The Desktop path
// is given with its trailing backslash and compared exactly.
std::vector<std::wstring> keptTabPaths(const std::vector<std::wstring>& panePaths,
                                       std::wstring_view desktopPathWithBackslash);

// Every path ended by CR LF.
std::wstring historyFileText(const std::vector<std::wstring>& paths);

// What a window's close writes to the file, or nothing to leave the file as it is. A window
// writes the paths it keeps whenever it has some. One that keeps none must not wipe what another
// window or an earlier run saved: a new window's blank tab, or a start whose folders are gone (a
// drive not plugged in), leaves the file alone. Only the last window open, and only when it had
// folder tabs and the user closed them or moved them away, writes the empty history the user made.
std::optional<std::vector<std::wstring>> historyAtClose(std::vector<std::wstring> keptPaths, bool lastWindow,
                                                         bool hadFolderTabs);

// One number per history file, never zero, the same for paths that differ in the case of ASCII
// letters only: the windows that share the file find each other by it.
std::uint64_t historyFileKey(std::wstring_view historyFile);

// The lines of the file, CR LF or LF ended, as they stand.
std::vector<std::wstring> historyFileLines(std::wstring_view text);

// An empty path is a blank tab.
struct StartupTab {
    std::wstring path;
    bool operator==(const StartupTab&) const = default;
};

// The tabs to open at start. A first command-line argument decides alone: NEW_WINDOW_ONLY
// (exactly so written) gives one blank tab, an existing folder opens in one tab, anything
// else gives one blank tab.
// Without arguments the history lines that name existing folders by full paths reopen in
// order; the rest (blank, relative, garbage, gone) are skipped, and no line left gives one
// blank tab.
std::vector<StartupTab> startupTabs(const std::vector<std::wstring>& arguments,
                                    const std::optional<std::vector<std::wstring>>& historyLines,
                                    const std::function<bool(const std::wstring&)>& isDirectory);
