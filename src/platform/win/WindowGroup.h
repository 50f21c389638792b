#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/Win.h"

// Top-level windows of any of the program's processes that share one thing (an installation's
// tab history), each carrying a mark with the group's number. Counting them needs no shared
// memory, and a process that ends, however it ends, takes its windows out of the count. A named
// mutex makes "leave, count who stays, act" one step across the processes, so of two windows
// closing at once exactly one finds itself the last.
class WindowGroup {
public:
    explicit WindowGroup(std::uint64_t key);

    void join(HWND window) const;
    // Out of the count without a step: at the window's end, which must not keep the mark.
    void drop(HWND window) const;
    // The window leaves, and `then` runs, told whether no member stays, before any other member
    // can leave. When another holds the step beyond a few seconds, `then` runs all the same, told
    // that members stay. What `then` throws comes out after the step is over.
    void leave(HWND window, const std::function<void(bool last)>& then) const;
    // Members in every process.
    int members() const;

private:
    HANDLE mark_;
    std::wstring mutexName_;
};
