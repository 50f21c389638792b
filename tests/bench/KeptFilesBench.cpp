// The files the program keeps for itself, grown big:
// - Alt+Up into a folder whose visit log is 50 MB, and out of a folder whose parent's log is
//   50 MB: how long the call and the whole move take, and the process's memory after;
// - Alt+Up beside a visit log of 10,000 lines of long paths;
// - a start and a close with a 50 MB config\system.ini, beside a start and a close with a small one;
// - reading one setting from a system.ini of just under 1 MB.
// Prints "name: value unit" lines and checks nothing. Run under Wine with:
//   cmake --build --preset win64 --target kept_files_bench
//   scripts/wine-run build/win64/tests/bench/kept_files_bench.exe [folder for the test files]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "BenchSupport.h"
#include "core/Paths.h"
#include "platform/win/TextFile.h"
#include "services/Services.h"
#include "services/Settings.h"

#include <psapi.h>

namespace {

struct Memory {
    double workingSetMb, peakWorkingSetMb;
};

Memory memoryNow() {
    PROCESS_MEMORY_COUNTERS counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {counters.WorkingSetSize / 1048576.0, counters.PeakWorkingSetSize / 1048576.0};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Written at an earlier close, not a moment ago.
void writeOldFile(const std::wstring& path, const std::string& bytes) {
    writeFileBytes(path, bytes);
    FileHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= 3600ULL * 10000000ULL;
    const FILETIME hourAgo{t.LowPart, t.HighPart};
    SetFileTime(file.get(), nullptr, nullptr, &hourAgo);
}

// Count lines of paths below folder, to at least the given size.
std::string visitLogOf(const std::wstring& folder, std::size_t bytes, std::size_t maxLines = SIZE_MAX) {
    const std::string prefix = toGbk(folder) + "\\a folder with a long name to make the line longer, number ";
    std::string text;
    for (std::size_t i = 0; text.size() < bytes && i < maxLines; ++i)
        text += "0001|" + prefix + std::to_string(i) + "\r\n";
    return text;
}

std::wstring countFileOf(const std::wstring& program, const std::wstring& folder) {
    return program + L"cache\\intelinav\\m\\" + pathToCacheName(withTrailingBackslash(folder)) + L".dat";
}

bool showsFolder(FolderPane& pane, const std::wstring& path) {
    return pane.list().path() == path && !pane.list().listing();
}

struct Move {
    double call, whole;
};

// Alt+Up in the active pane, which shows `from`, to its parent.
Move altUp(MainWindow& window, const std::wstring& to) {
    FolderPane& pane = *window.tabs().activePane();
    const MSG msg{pane.list().listView(), WM_SYSKEYDOWN, VK_UP, 1 << 29};
    const auto start = Clock::now();
    window.preTranslateMessage(msg);
    Move m{secondsSince(start), 0};
    pumpUntil([&] { return showsFolder(pane, to); });
    m.whole = secondsSince(start);
    return m;
}

std::unique_ptr<MainWindow> windowAt(const std::wstring& folder) {
    auto window = std::make_unique<MainWindow>(std::vector<std::wstring>{folder});
    window->show(SW_SHOWNORMAL);
    pumpUntil([&] { return window->tabs().activePane() && showsFolder(*window->tabs().activePane(), folder); });
    return window;
}

void bigVisitLogs(const std::wstring& program, const std::wstring& base) {
    const std::wstring top = base + L"\\visits", a = top + L"\\a", b = a + L"\\b";
    for (const std::wstring& f : {top, a, b}) CreateDirectoryW(f.c_str(), nullptr);
    constexpr std::size_t big = 50u << 20;

    {
        // The bound the log is kept to: 10,000 lines.
        auto window = windowAt(b);
        writeOldFile(countFileOf(program, a), visitLogOf(a, big, 10000));
        writeOldFile(countFileOf(program, top), visitLogOf(top, big, 10000));
        std::vector<double> calls, wholes;
        for (int round = 0; round < 5; ++round) {
            const Move m = altUp(*window, a);
            calls.push_back(m.call);
            wholes.push_back(m.whole);
            window->tabs().activePane()->open(FolderTarget::atPath(b));
            pumpUntil([&] { return showsFolder(*window->tabs().activePane(), b); });
        }
        std::printf("Alt+Up beside visit logs of 10000 lines (%.2f MB each, median of 5): call %.3f s, until shown %.3f s\n",
                    visitLogOf(a, big, 10000).size() / 1048576.0, median(calls), median(wholes));
    }

    struct Case {
        const char* what;
        std::wstring bigLog;
    } cases[] = {{"into a folder whose visit log is 50 MB", a}, {"out of a folder whose parent's visit log is 50 MB", top}};
    for (const Case& c : cases) {
        // Entering b counts it in a's log: the big log comes after.
        auto window = windowAt(b);
        DeleteFileW(countFileOf(program, a).c_str());
        DeleteFileW(countFileOf(program, top).c_str());
        writeOldFile(countFileOf(program, c.bigLog), visitLogOf(c.bigLog, big));
        const Memory before = memoryNow();
        const Move m = altUp(*window, a);
        const Memory after = memoryNow();
        std::printf("Alt+Up %s: call %.3f s, until shown %.3f s; working set %.0f MB before, %.0f MB after, "
                    "peak so far %.0f MB\n",
                    c.what, m.call, m.whole, before.workingSetMb, after.workingSetMb, after.peakWorkingSetMb);
    }
    DeleteFileW(countFileOf(program, a).c_str());
    DeleteFileW(countFileOf(program, top).c_str());
}

std::string settingsOf(std::size_t bytes) {
    std::string text = "[common]\r\nApplication_FirstRun=0\r\nWebSite=127.0.0.1:9\r\nStartup_LoadHistory=-1\r\n\r\n[QL1]\r\n";
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        text += "c:\\program files\\tool" + n + "\\tool" + n + ".exe=C:\\icons\\tool" + n + ".png\r\n";
    }
    return text;
}

struct StartAndClose {
    double start, close;
};

// From the services' making until the tab at folder shows it; from the close until the services are gone.
StartAndClose startAndClose(const std::wstring& program, const std::wstring& folder) {
    StartAndClose t{};
    auto start = Clock::now();
    auto services = std::make_unique<AppServices>(program + L"TidewrenExplorer.exe");
    auto window = windowAt(folder);
    t.start = secondsSince(start);
    start = Clock::now();
    SendMessageW(window->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    window.reset();
    services.reset();
    t.close = secondsSince(start);
    return t;
}

void bigSettings(const std::wstring& program, const std::wstring& base) {
    const std::wstring ini = program + L"config\\system.ini", folder = base + L"\\visits";
    CreateDirectoryW(folder.c_str(), nullptr);
    struct Case {
        const char* what;
        std::size_t bytes;
    } cases[] = {{"a small", 0}, {"a 50 MB", 50u << 20}};
    for (const Case& c : cases) {
        writeOldFile(ini, settingsOf(c.bytes));
        const StartAndClose t = startAndClose(program, folder);
        std::printf("start with %s system.ini until the tab shows its folder: %.3f s, close %.3f s\n", c.what, t.start,
                    t.close);
    }

    // Just under the limit a settings file is read.
    writeOldFile(ini, settingsOf((1u << 20) - 100));
    AppServices services(program + L"TidewrenExplorer.exe");
    auto start = Clock::now();
    settings().common(L"Tootip_Tree");
    const double first = secondsSince(start);
    std::vector<double> reads;
    for (int i = 0; i < 50; ++i) {
        start = Clock::now();
        settings().common(L"Tootip_Tree");
        reads.push_back(secondsSince(start));
    }
    std::printf("one setting read from a system.ini of 1 MB: first %.4f s, then (median of 50) %.5f s\n", first,
                median(reads));
    DeleteFileW(ini.c_str());
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring base = benchBaseFolder(argc, argv);
    const std::wstring program = benchProgramFolder(base);
    for (const wchar_t* sub : {L"cache", L"cache\\intelinav", L"cache\\intelinav\\m", L"cache\\intelinav\\t"})
        CreateDirectoryW((program + sub).c_str(), nullptr);
    {
        AppServices services(program + L"TidewrenExplorer.exe");
        settings().setCommon(L"Application_FirstRun", L"0");
        settings().setCommon(L"WebSite", L"127.0.0.1:9");
        bigVisitLogs(program, base);
    }
    bigSettings(program, base);
    return 0;
}
