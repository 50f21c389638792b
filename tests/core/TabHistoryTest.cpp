/*
 * These tests follow tab paths around a full circle: pane paths are filtered, joined into the
 * history text, split into lines again and turned into the tabs of the next start. Beside that
 * they check what a closing window writes and the key made from a history file's path. The
 * directory test is passed in as a callable over a fixed set, so no result depends on the folders
 * of the machine.
 */
#include "core/TabHistory.h"

#include <set>

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup when a comparison of tabs fails, so it must
// stay out of the unnamed namespace below.
void PrintTo(const StartupTab& t, std::ostream* os) { *os << testing::PrintToString(t.path); }

namespace {
using namespace std::string_literals;
using Lines = std::vector<std::wstring>;
const std::wstring desktop = L"C:\\Users\\潮鹪\\Desktop\\";
}  // namespace

// The desktop is dropped with or without its final backslash, though the constant has one, and the
// other paths keep their order.
TEST(TabHistory, KeepsTabsWithAPathOtherThanTheDesktop) {
    const Lines panes = {
        L"C:\\",
        L"",                               // a virtual folder
        L"D:\\Music",
        L"C:\\Users\\潮鹪\\Desktop",
        L"C:\\Users\\潮鹪\\Desktop\\",
        L"c:\\users\\潮鹪\\desktop\\",     // not the same text
        L"C:\\Users\\潮鹪\\Desktop\\Work",
    };
    EXPECT_EQ(keptTabPaths(panes, desktop),
              (Lines{L"C:\\", L"D:\\Music", L"c:\\users\\潮鹪\\desktop\\", L"C:\\Users\\潮鹪\\Desktop\\Work"}));
}

// The last line is ended too, and no tabs give an empty text; a lone line end would read back as
// one empty path.
TEST(TabHistory, FileTextOfTheOpenTabs) {
    EXPECT_EQ(historyFileText(keptTabPaths({L"C:\\", L"D:\\Music", desktop}, desktop)), L"C:\\\r\nD:\\Music\r\n");
    EXPECT_EQ(historyFileText(keptTabPaths({desktop, L""}, desktop)), L"");
}

// A line end closes a line and starts none, so a final one adds nothing, while a blank line in
// between stays as an empty string.
TEST(TabHistory, FileLines) {
    struct Case { std::wstring text; Lines lines; };
    const Case cases[] = {
        {L"", {}},
        {L"C:\\\r\nD:\\Music\r\n", {L"C:\\", L"D:\\Music"}},
        {L"C:\\\r\nD:\\Music", {L"C:\\", L"D:\\Music"}},
        {L"C:\\\nD:\\Music\n", {L"C:\\", L"D:\\Music"}},
        {L"C:\\\nD:\\Music\r\n", {L"C:\\", L"D:\\Music"}},
        {L"C:\\\r\n\r\nD:\\Music\r\n", {L"C:\\", L"", L"D:\\Music"}},
        {L"C:\\\r\n\r\n", {L"C:\\", L""}},
        {L"\r\n", {L""}},
    };
    for (const auto& c : cases) EXPECT_EQ(historyFileLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TabHistory, PathsComeBackFromTheirText) {
    const Lines paths = {L"C:\\", L"D:\\音乐\\周杰伦", L"D:\\음악", L"E:\\照片\\😀 2024\\", L"F:\\a b"};
    EXPECT_EQ(historyFileLines(historyFileText(paths)), paths);
}

// No value means that nothing is written, while an empty list is written and so empties the
// history. That takes both conditions: the last window, and folder tabs that were there before.
TEST(TabHistory, WhatACloseWrites) {
    const Lines folders = {L"C:\\", L"D:\\Music"};
    struct Case {
        const char* what;
        Lines kept;
        bool lastWindow, hadFolderTabs;
        std::optional<Lines> written;
    };
    const Case cases[] = {
        {"folders, other windows open", folders, false, true, folders},
        {"folders, the last window", folders, true, true, folders},
        {"blank new window, other windows open", {}, false, false, std::nullopt},
        {"the last window, blank from its start", {}, true, false, std::nullopt},
        {"folder tabs closed, other windows open", {}, false, true, std::nullopt},
        {"folder tabs closed in the last window", {}, true, true, Lines{}},
    };
    for (const auto& c : cases) EXPECT_EQ(historyAtClose(c.kept, c.lastWindow, c.hadFolderTabs), c.written) << c.what;
}

TEST(TabHistory, FileKeyIgnoresTheCaseOfAsciiLettersOnly) {
    const std::wstring file = L"C:\\Tools\\潮鹪\\config\\history.dat";
    EXPECT_EQ(historyFileKey(file), historyFileKey(L"c:\\TOOLS\\潮鹪\\CONFIG\\History.DAT"));
    // A set drops equal keys, so a size of seven proves that they all differ, Ä and ä included.
    const std::set<std::uint64_t> keys = {
        historyFileKey(file),
        historyFileKey(L"C:\\Tools2\\潮鹪\\config\\history.dat"),
        historyFileKey(L"C:\\Tools\\潮鹩\\config\\history.dat"),
        historyFileKey(L"D:\\Tools\\潮鹪\\config\\history.dat"),
        historyFileKey(L"C:\\Tools\\Ä\\config\\history.dat"),
        historyFileKey(L"C:\\Tools\\ä\\config\\history.dat"),
        historyFileKey(L""),
    };
    EXPECT_EQ(keys.size(), 7u);
    EXPECT_EQ(keys.count(0), 0u);
}

TEST(TabHistory, StartupTabs) {
    // Folders named like the switch show which rule decides.
    // As the system's calls, which end a path at its first NUL, would find them.
    const std::set<std::wstring> folders = {L"C:\\",  L"D:\\Music", L"NEW_WINDOW_ONLY", L"New_Window_Only",
                                            L"Music", L"\\Music",  L"\\\\nas\\photos", L" "};
    const auto isDirectory = [&](const std::wstring& p) { return folders.count(p.c_str()) > 0; };
    const Lines history = {L"C:\\", L"D:\\Music"};
    const std::vector<StartupTab> blank = {StartupTab{}};

    struct Case {
        const char* what;
        Lines arguments;
        std::optional<Lines> history;
        std::vector<StartupTab> tabs;
    };
    // The first argument decides alone, and the history counts only when there is none. The exact
    // switch wins over a folder of the same name. Music and \Music are in the set yet give no tab
    // from the history, so a line there must also be a full path.
    const Case cases[] = {
        {"history", {}, history, {{L"C:\\"}, {L"D:\\Music"}}},
        {"blank, gone, relative and damaged lines",
         {},
         Lines{L"", L"C:\\", L" ", L"   ", L"E:\\gone", L"Music", L"\\Music", L"D:Music", L"C:\\\0garbage"s,
               L"D:\\Music", L"\\\\nas\\photos"},
         {{L"C:\\"}, {L"D:\\Music"}, {L"\\\\nas\\photos"}}},
        {"nothing usable", {}, Lines{L"", L" ", L"E:\\gone", L"\x01\x02\xfffd"}, blank},
        {"empty history", {}, Lines{}, blank},
        {"no history", {}, std::nullopt, blank},
        {"new window", {L"NEW_WINDOW_ONLY"}, history, blank},
        {"new window in lower case", {L"new_window_only"}, history, blank},
        {"folder named like the switch", {L"New_Window_Only"}, history, {{L"New_Window_Only"}}},
        {"folder", {L"D:\\Music"}, history, {{L"D:\\Music"}}},
        {"folder, no history", {L"C:\\"}, std::nullopt, {{L"C:\\"}}},
        {"file", {L"C:\\boot.ini"}, history, blank},
        {"missing", {L"X:\\nowhere"}, history, blank},
        {"empty argument", {L""}, history, blank},
        {"file then folder", {L"C:\\boot.ini", L"D:\\Music"}, history, blank},
        {"folder then new window", {L"D:\\Music", L"NEW_WINDOW_ONLY"}, history, {{L"D:\\Music"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(startupTabs(c.arguments, c.history, isDirectory), c.tabs) << c.what;
}
