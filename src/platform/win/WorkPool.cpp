/*
 * Runs jobs on a few worker threads and brings their results back to the user-interface thread.
 * submit puts a job into the shared queue; a worker takes it, runs it and stores the Delivery it
 * returns, then posts a message to a message-only window, whose procedure runs the stored
 * deliveries. The queue, the results, the window and the wake-up semaphore live in Shared, which
 * the pool and its workers own together. The mutex guards the results, the posted flag and the
 * window handle once workers run.
 */
#include "platform/win/WorkPool.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>

#include <objbase.h>

#include "platform/win/ErrorReport.h"
#include "platform/win/OwnedWindow.h"

namespace {
constexpr wchar_t windowClass[] = L"TidewrenWorkResults";
constexpr UINT resultsArrived = WM_APP + 1;
// A batch of results longer than this waits for the next message, so that input comes between.
constexpr auto deliveryBudget = std::chrono::milliseconds(8);
}  // namespace

// Each worker holds its own shared_ptr to this, so one that outlasts the destructor's wait still
// finds live state.
struct WorkPool::Shared {
    // A semaphore counts its wake-ups, so one released while the workers are busy is not lost: a
    // later wait returns at once. It stands before the queue because the queue's callback uses it.
    KernelHandle wake{CreateSemaphoreW(nullptr, 0, std::numeric_limits<LONG>::max(), nullptr)};
    WorkQueue queue{[this] { ReleaseSemaphore(wake.get(), 1, nullptr); }};
    HWND window = nullptr;  // message-only, on the user-interface thread

    struct Finished {
        WorkQueue::Ticket ticket;
        Delivery delivery;
    };
    std::mutex mutex;
    std::deque<Finished> finished;
    bool posted = false;  // a resultsArrived message is on its way

    // On a worker.
    void deliver(const WorkQueue::Ticket& ticket, Delivery delivery) {
        std::lock_guard lock(mutex);
        finished.push_back({ticket, std::move(delivery)});
        // One message serves many results, so none is posted while another is under way. If
        // posting fails, the flag stays false and the next result tries again. After the pool is
        // gone, the window is null and nothing is posted.
        if (!posted && window) posted = PostMessageW(window, resultsArrived, 0, 0) != FALSE;
    }

    // On the user-interface thread.
    void runDeliveries() {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            // Lives outside the lock's block, so the delivery runs and is destroyed with the mutex
            // free and workers can go on storing results.
            Finished next;
            {
                std::lock_guard lock(mutex);
                if (finished.empty()) {
                    posted = false;
                    return;
                }
                // Checked between deliveries, never within one: if the first takes 9 ms, the
                // second is left for a new message.
                if (std::chrono::steady_clock::now() - start > deliveryBudget) {
                    posted = PostMessageW(window, resultsArrived, 0, 0) != FALSE;
                    return;
                }
                next = std::move(finished.front());
                finished.pop_front();
            }
            // Asked for each: a delivery may cancel or remove owners, its own among them.
            if (next.delivery && queue.isCurrent(next.ticket)) runGuarded(next.delivery);
        }
    }
};

LRESULT CALLBACK WorkPool::onResults(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == resultsArrived) {
        // The pointer is still null for messages that come while the window is being created.
        if (auto* shared = reinterpret_cast<Shared*>(GetWindowLongPtrW(window, GWLP_USERDATA))) shared->runDeliveries();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

unsigned WorkPool::defaultThreadCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // One processor gives one thread, sixteen give four.
    return std::clamp<unsigned>(info.dwNumberOfProcessors, 1, 4);
}

WorkPool::WorkPool(unsigned threads) : shared_(std::make_shared<Shared>()) {
    registerWindowClass(windowClass, onResults);
    shared_->window = CreateWindowExW(0, windowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(shared_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(shared_.get()));
    unowned_ = shared_->queue.addOwner();
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) {
        // CreateThread passes a single pointer, so the worker's share of the state travels in a
        // heap object. The worker deletes it, or this loop does when no thread came to be.
        auto* held = new std::shared_ptr<Shared>(shared_);
        KernelHandle thread(CreateThread(nullptr, 0, runWorker, held, 0, nullptr));
        if (!thread) {
            delete held;
            continue;  // fewer threads; the work still gets done
        }
        threads_.push_back(std::move(thread));
    }
}

// Must run on the thread that made the pool, since a window can be destroyed only by its own
// thread.
WorkPool::~WorkPool() {
    // Closed before the wake-ups go out: a worker woken earlier would find the queue open and wait
    // again. One count is released for each thread.
    shared_->queue.close();
    ReleaseSemaphore(shared_->wake.get(), LONG(threads_.size()), nullptr);
    std::vector<HANDLE> handles;
    for (const KernelHandle& thread : threads_) handles.push_back(thread.get());
    if (!handles.empty()) WaitForMultipleObjects(DWORD(handles.size()), handles.data(), TRUE, shutdownDeadlineMs);
    {
        // Under the lock, so a worker still running sees either a live window or null, never a
        // destroyed one.
        std::lock_guard lock(shared_->mutex);
        DestroyWindow(std::exchange(shared_->window, nullptr));
        shared_->finished.clear();
    }
}

WorkQueue::OwnerId WorkPool::addOwner() { return shared_->queue.addOwner(); }
void WorkPool::cancel(WorkQueue::OwnerId owner) { shared_->queue.cancel(owner); }
void WorkPool::removeOwner(WorkQueue::OwnerId owner) { shared_->queue.removeOwner(owner); }

bool WorkPool::submit(WorkQueue::OwnerId owner, Priority priority, Job job) {
    return shared_->queue.submit(owner, int(priority), std::move(job)).has_value();
}

bool WorkPool::submitUnowned(Priority priority, std::function<Delivery()> job) {
    // Such a job gets no stop token, so once started it runs to its end.
    return submit(unowned_, priority, [job = std::move(job)](const StopToken&) { return job(); });
}

std::size_t WorkPool::pending() const { return shared_->queue.waiting() + shared_->queue.running(); }

DWORD WINAPI WorkPool::runWorker(void* held) {
    const std::shared_ptr<Shared> shared = std::move(*static_cast<std::shared_ptr<Shared>*>(held));
    delete static_cast<std::shared_ptr<Shared>*>(held);
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    for (;;) {
        if (auto job = shared->queue.tryTake()) {
            Delivery delivery;
            try {
                delivery = job->task(job->stop);
            } catch (...) {
                // A job's exception travels as a delivery that throws it again inside runGuarded
                // on the user-interface thread; like other results, it is dropped when its ticket
                // is no longer current.
                delivery = [error = std::current_exception()] { std::rethrow_exception(error); };
            }
            job->task = nullptr;  // what it holds goes here, not on another thread
            shared->queue.finished(*job);
            if (delivery) shared->deliver(job->ticket, std::move(delivery));
            continue;
        }
        if (shared->queue.closed()) break;
        const HANDLE wake = shared->wake.get();
        // The worker is a COM single-threaded apartment and must handle window messages while it
        // waits, or calls into its objects would hang. With one handle, WAIT_OBJECT_0 is the
        // semaphore and one more means messages; either way the queue is asked again.
        if (MsgWaitForMultipleObjectsEx(1, &wake, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0 + 1) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    if (com) CoUninitialize();
    return 0;
}
