#include "platform/win/Timer.h"

#include <unordered_map>
#include <utility>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "platform/win/ErrorReport.h"

namespace {
// The running timers by thread-timer id. A WM_TIMER already queued when its timer stopped
// finds nothing here, so it can never reach a stopped or destroyed Timer.
std::unordered_map<UINT_PTR, Timer*>& runningTimers() {
    static std::unordered_map<UINT_PTR, Timer*> timers;
    return timers;
}
}  // namespace

Timer::Timer(std::function<void()> onTick) : onTick_(std::move(onTick)) {}

Timer::~Timer() {
    stop();
    if (goneDuringTick_) *goneDuringTick_ = true;
}

void Timer::start(unsigned intervalMs) { run(intervalMs, false); }
void Timer::startOnce(unsigned delayMs) { run(delayMs, true); }

void Timer::run(unsigned ms, bool once) {
    stop();
    id_ = SetTimer(nullptr, 0, ms, onTimer);
    if (!id_) throw AppError(outOfResourcesText(L"SetTimer"));
    once_ = once;
    runningTimers()[id_] = this;
}

void Timer::stop() {
    if (!id_) return;
    KillTimer(nullptr, id_);
    runningTimers().erase(id_);
    id_ = 0;
}

bool Timer::running() const { return id_ != 0; }

void CALLBACK Timer::onTimer(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = runningTimers().find(id);
    if (found == runningTimers().end()) return;
    Timer& timer = *found->second;
    if (timer.goneDuringTick_) return;  // the tick before is still running
    if (timer.once_) timer.stop();
    // The tick may destroy its own Timer (its owner goes): then neither the handler nor the
    // object may be touched once it returns.
    bool gone = false;
    timer.goneDuringTick_ = &gone;
    const std::function<void()> tick = timer.onTick_;
    runGuarded(tick);
    if (!gone) timer.goneDuringTick_ = nullptr;
}
