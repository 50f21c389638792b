#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/WorkQueue.h"
#include "platform/win/Handles.h"
#include "platform/win/Win.h"

// The program's background work: a fixed pool of threads, made once, each with COM in a
// single-threaded apartment that pumps messages while it waits, as shell objects expect. A job
// runs on a worker, touches no window and nothing the user-interface thread keeps, and returns
// what is to be done with its result on the user-interface thread; that is posted there and
// runs only while the job's owner is there and has not cancelled it since. Made and destroyed on
// the user-interface thread.
class WorkPool {
public:
    // Higher goes first: what the user waits for, then what is on screen, then the rest.
    enum class Priority : int { Later = 0, Soon = 1, Now = 2 };
    using Delivery = WorkQueue::Continuation;  // runs on the user-interface thread
    using Job = WorkQueue::Task;
    // How long the end of the pool waits for running jobs; any still running then is left to
    // the end of the process.
    static constexpr DWORD shutdownDeadlineMs = 1500;

    // min(cores, 4) threads.
    static unsigned defaultThreadCount();
    explicit WorkPool(unsigned threads = defaultThreadCount());
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    unsigned threadCount() const { return unsigned(threads_.size()); }
    WorkQueue::OwnerId addOwner();
    void cancel(WorkQueue::OwnerId owner);
    void removeOwner(WorkQueue::OwnerId owner);
    // False when the owner is gone or the pool is ending: the job never runs.
    bool submit(WorkQueue::OwnerId owner, Priority priority, Job job);
    // Work whose result nobody waits for (a file written on the way out): runs unless the pool
    // ends first. What it returns, if anything, runs on the user-interface thread.
    bool submitUnowned(Priority priority, std::function<Delivery()> job);
    // Jobs waiting and running, of every owner.
    std::size_t pending() const;

private:
    struct Shared;
    static DWORD WINAPI runWorker(void* shared);
    static LRESULT CALLBACK onResults(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::shared_ptr<Shared> shared_;  // also held by each worker, which may outlive the pool
    std::vector<KernelHandle> threads_;
    WorkQueue::OwnerId unowned_;
};

// One part's share of the background work, for as long as the part lives: destroying it cancels
// the part's waiting jobs, asks its running ones to stop and drops their results.
class WorkOwner {
public:
    explicit WorkOwner(WorkPool& pool) : pool_(pool), id_(pool.addOwner()) {}
    ~WorkOwner() { pool_.removeOwner(id_); }
    WorkOwner(const WorkOwner&) = delete;
    WorkOwner& operator=(const WorkOwner&) = delete;

    // job(stop) runs on a worker; onDone(result) on the user-interface thread, unless this owner
    // is gone or has cancelled meanwhile. A job's failure reaches the error box there instead.
    template <class Job, class OnDone>
    bool submit(WorkPool::Priority priority, Job job, OnDone onDone);
    // Nothing submitted so far delivers a result.
    void cancel() { pool_.cancel(id_); }

private:
    WorkPool& pool_;
    WorkQueue::OwnerId id_;
};

template <class Job, class OnDone>
bool WorkOwner::submit(WorkPool::Priority priority, Job job, OnDone onDone) {
    using Result = std::invoke_result_t<Job&, const StopToken&>;
    return pool_.submit(id_, priority,
                        [job = std::move(job), onDone = std::move(onDone)](const StopToken& stop) -> WorkPool::Delivery {
                            if constexpr (std::is_void_v<Result>) {
                                job(stop);
                                return onDone;
                            } else {
                                auto result = std::make_shared<Result>(job(stop));
                                return [onDone, result] { onDone(std::move(*result)); };
                            }
                        });
}
