#include "platform/win/WindowGroup.h"

#include "platform/win/Handles.h"

namespace {
constexpr wchar_t markName[] = L"TidewrenExplorer.WindowGroup";
// The step holds a count and one small file's writing; far longer means a process hangs.
constexpr DWORD stepWaitMs = 5000;

struct Count {
    HANDLE mark;
    int members = 0;
};

BOOL CALLBACK countMember(HWND window, LPARAM param) {
    auto& count = *reinterpret_cast<Count*>(param);
    count.members += GetPropW(window, markName) == count.mark;
    return TRUE;
}

// A property holds a pointer's width: a 32-bit build folds the key in half.
HANDLE markOf(std::uint64_t key) {
    if constexpr (sizeof(HANDLE) < sizeof key) key ^= key >> 32;
    const auto value = std::uintptr_t(key);
    return reinterpret_cast<HANDLE>(value ? value : 1);
}

std::wstring hex(std::uint64_t value) {
    std::wstring text(16, L'0');
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value >>= 4) *digit = L"0123456789abcdef"[value & 15];
    return text;
}

class StepLock {
public:
    explicit StepLock(const std::wstring& name) : mutex_(CreateMutexW(nullptr, FALSE, name.c_str())) {
        if (!mutex_) return;
        // Abandoned: its holder died within the step, which leaves nothing half done to us.
        const DWORD got = WaitForSingleObject(mutex_.get(), stepWaitMs);
        held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
    }
    ~StepLock() {
        if (held_) ReleaseMutex(mutex_.get());
    }
    StepLock(const StepLock&) = delete;
    StepLock& operator=(const StepLock&) = delete;
    bool held() const { return held_; }

private:
    KernelHandle mutex_;
    bool held_ = false;
};
}  // namespace

WindowGroup::WindowGroup(std::uint64_t key)
    : mark_(markOf(key)), mutexName_(L"TidewrenExplorer.WindowGroup." + hex(key)) {}

void WindowGroup::join(HWND window) const { SetPropW(window, markName, mark_); }

void WindowGroup::drop(HWND window) const { RemovePropW(window, markName); }

void WindowGroup::leave(HWND window, const std::function<void(bool last)>& then) const {
    const StepLock lock(mutexName_);
    drop(window);
    then(lock.held() && members() == 0);
}

int WindowGroup::members() const {
    Count count{mark_};
    EnumWindows(countMember, reinterpret_cast<LPARAM>(&count));
    return count.members;
}
