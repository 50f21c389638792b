#pragma once
#include <functional>

#include "platform/win/Win.h"

// A timer of the user-interface thread owned by this object: it never ticks after stop() or
// after the object is gone. A tick does not start while the previous one is still running (a
// modal loop inside a tick pumps messages), and a failure in a tick goes to the error box.
class Timer {
public:
    explicit Timer(std::function<void()> onTick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    void start(unsigned intervalMs);   // ticks every intervalMs until stopped; restarts a running timer
    void startOnce(unsigned delayMs);  // one tick after delayMs; restarts a running timer
    void stop();
    bool running() const;

private:
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD);
    void run(unsigned ms, bool once);

    std::function<void()> onTick_;
    UINT_PTR id_ = 0;  // the thread timer while running
    bool once_ = false;
    bool* goneDuringTick_ = nullptr;  // while a tick runs: set when the object goes
};
