#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

// Tells a running job that nobody wants its result any more; long jobs look at it between
// steps and end early.
class StopToken {
public:
    StopToken() = default;  // never asked to stop
    bool stopRequested() const { return flag_ && flag_->load(std::memory_order_relaxed); }

private:
    friend class WorkQueue;
    explicit StopToken(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<const std::atomic<bool>> flag_;
};

// The rules of the program's background work, shared by any number of worker threads. Jobs wait
// in order of priority (higher first), then of age. Each job belongs to an owner and to the
// owner's generation when it was submitted: cancelling an owner drops its waiting jobs, asks its
// running ones to stop and starts a new generation, so that whatever the old jobs still produce
// is known to be stale. Every member may be called from any thread.
class WorkQueue {
public:
    using OwnerId = std::uint64_t;
    // What is to be done with a job's result afterwards, by whoever takes the results.
    using Continuation = std::function<void()>;
    // A job: runs on a worker, returns its continuation (or none).
    using Task = std::function<Continuation(const StopToken& stop)>;
    // Whose job it was, to decide later whether its result is still wanted.
    struct Ticket {
        OwnerId owner = 0;
        std::uint64_t generation = 0;
    };
    struct Taken {
        Ticket ticket;
        Task task;
        StopToken stop;
        std::uint64_t id = 0;
    };

    // wake runs after each submission and at close, outside the queue's lock, so that a worker
    // waiting for work looks again.
    explicit WorkQueue(std::function<void()> wake = nullptr) : wake_(std::move(wake)) {}
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    OwnerId addOwner();
    // The owner's waiting jobs go, its running ones are asked to stop; a new generation starts.
    void cancel(OwnerId owner);
    // As cancel, and the owner is gone: none of its tickets is current again and it can submit no more.
    void removeOwner(OwnerId owner);
    // No ticket when the queue is closed or the owner unknown; the job then never runs.
    std::optional<Ticket> submit(OwnerId owner, int priority, Task task);

    // The next job for a worker, which calls finished() once it has run it.
    std::optional<Taken> tryTake();
    void finished(const Taken& job);
    // Whether the result of a job with this ticket is still wanted: its owner is there and has
    // not been cancelled since.
    bool isCurrent(const Ticket& ticket) const;

    // No more jobs: the waiting ones go, the running ones are asked to stop.
    void close();
    bool closed() const;
    std::size_t waiting() const;
    std::size_t running() const;

private:
    struct Owner {
        std::uint64_t generation = 0;
    };
    // Waiting jobs by (-priority, sequence): the first is the next to run.
    using Key = std::pair<int, std::uint64_t>;
    struct Waiting {
        Ticket ticket;
        Task task;
    };
    struct Running {
        OwnerId owner;
        std::shared_ptr<std::atomic<bool>> stop;
    };

    void dropLocked(OwnerId owner, std::vector<Task>& dropped);
    void notify() const {
        if (wake_) wake_();
    }

    std::function<void()> wake_;
    mutable std::mutex mutex_;
    std::unordered_map<OwnerId, Owner> owners_;
    std::map<Key, Waiting> waiting_;
    std::unordered_map<std::uint64_t, Running> running_;  // by job id
    OwnerId nextOwner_ = 1;
    std::uint64_t nextSequence_ = 0;
    bool closed_ = false;
};
