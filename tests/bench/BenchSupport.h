#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/win/Handles.h"
#include "platform/win/Win.h"

// What the benchmarks that start the program's parts share.

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Dispatches messages until done() is true, or two minutes have passed.
inline void pumpUntil(const std::function<bool()>& done) {
    const auto start = Clock::now();
    MSG msg;
    while (!done() && secondsSince(start) < 120) {
        // Looked at after each message: a queue that never runs dry must not hide the moment.
        while (!done() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(1);
    }
}

// How busy the user-interface thread was while an action ran: the gaps between two turns of a
// message loop that runs while a 1 ms timer ticks, until done() or the time limit.
struct Busy {
    double longest = 0;  // seconds
    UINT message = 0;    // handled in the longest gap
    int over30ms = 0;    // gaps longer than 30 ms
};
inline Busy measureBusy(const std::function<bool()>& done, double limitSeconds) {
    const UINT_PTR ticker = SetTimer(nullptr, 0, 1, nullptr);
    Busy busy;
    auto last = Clock::now();
    MSG msg;
    const auto start = Clock::now();
    while (!done() && secondsSince(start) < limitSeconds) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
        DispatchMessageW(&msg);
        const auto now = Clock::now();
        const double gap = std::chrono::duration<double>(now - last).count();
        busy.over30ms += gap > 0.030;
        if (gap > busy.longest) {
            busy.longest = gap;
            busy.message = msg.message;
        }
        last = now;
    }
    KillTimer(nullptr, ticker);
    return busy;
}

// One pass over the folder's names, as fast as the system lists it.
inline double bareEnumeration(const std::wstring& folder) {
    const auto start = Clock::now();
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH));
    if (find)
        while (FindNextFileW(find.get(), &data)) {
        }
    return secondsSince(start);
}

// The folder the benchmarks make their fixtures in: the first argument, or tidewren-bench in
// the temporary folder.
inline std::wstring benchBaseFolder(int argc, wchar_t** argv) {
    if (argc > 1) return argv[1];
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"tidewren-bench";
}

// The program folder the benchmarks start the services on: base\program\ with config\ and the
// icon service's page picture, taken from the built installation beside the benchmark.
inline std::wstring benchProgramFolder(const std::wstring& base) {
    const std::wstring program = base + L"\\program\\";
    CreateDirectoryW(base.c_str(), nullptr);
    CreateDirectoryW(program.c_str(), nullptr);
    CreateDirectoryW((program + L"config").c_str(), nullptr);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring bench = self;
    CreateDirectoryW((program + L"Skin").c_str(), nullptr);
    CopyFileW((bench.substr(0, bench.rfind(L'\\')) + L"\\..\\..\\dist\\Skin\\filew3.bmp").c_str(),
              (program + L"Skin\\filew3.bmp").c_str(), FALSE);
    return program;
}
