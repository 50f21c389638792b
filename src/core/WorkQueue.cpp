/*
 * Hands jobs from submitters to worker threads. submit() files a job in waiting_, a worker moves
 * it to running_ with tryTake() and must report it with finished(), and whoever receives the
 * result asks isCurrent() with the job's ticket. One mutex guards the maps, the counters and the
 * closed flag, while wake_ and the destruction of dropped jobs wait until it is released.
 */
#include "core/WorkQueue.h"

WorkQueue::OwnerId WorkQueue::addOwner() {
    std::lock_guard lock(mutex_);
    // Ids only count up, so a removed owner's id is not given out again and its old tickets stay
    // stale.
    const OwnerId id = nextOwner_++;
    owners_.emplace(id, Owner{});
    return id;
}

// The caller must hold mutex_. Running jobs stay in running_ until finished(); only their stop
// flag is set.
void WorkQueue::dropLocked(OwnerId owner, std::vector<Task>& dropped) {
    for (auto job = waiting_.begin(); job != waiting_.end();) {
        if (job->second.ticket.owner == owner) {
            dropped.push_back(std::move(job->second.task));
            job = waiting_.erase(job);
        } else {
            ++job;
        }
    }
    for (auto& [id, job] : running_)
        if (job.owner == owner) job.stop->store(true, std::memory_order_relaxed);
}

void WorkQueue::cancel(OwnerId owner) {
    // The dropped jobs are destroyed outside the lock: what they hold may take its time to go.
    std::vector<Task> dropped;
    std::lock_guard lock(mutex_);
    const auto found = owners_.find(owner);
    if (found == owners_.end()) return;
    ++found->second.generation;
    dropLocked(owner, dropped);
}

void WorkQueue::removeOwner(OwnerId owner) {
    std::vector<Task> dropped;
    std::lock_guard lock(mutex_);
    if (owners_.erase(owner) == 0) return;
    dropLocked(owner, dropped);
}

std::optional<WorkQueue::Ticket> WorkQueue::submit(OwnerId owner, int priority, Task task) {
    Ticket ticket;
    {
        std::lock_guard lock(mutex_);
        const auto found = owners_.find(owner);
        if (closed_ || found == owners_.end()) return std::nullopt;
        ticket = {owner, found->second.generation};
        // The negated priority puts higher ones first in the ascending map, and the sequence
        // number breaks ties by age: priorities 5, 1, 5 submitted in that order get the keys
        // (-5,0), (-1,1), (-5,2) and are taken as first, third, second.
        waiting_.emplace(Key{-priority, nextSequence_++}, Waiting{ticket, std::move(task)});
    }
    notify();
    return ticket;
}

std::optional<WorkQueue::Taken> WorkQueue::tryTake() {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return std::nullopt;
    auto first = waiting_.begin();
    Taken taken;
    taken.ticket = first->second.ticket;
    taken.task = std::move(first->second.task);
    taken.id = first->first.second;
    waiting_.erase(first);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    taken.stop = StopToken(stop);
    running_.emplace(taken.id, Running{taken.ticket.owner, std::move(stop)});
    return taken;
}

void WorkQueue::finished(const Taken& job) {
    std::lock_guard lock(mutex_);
    running_.erase(job.id);
}

bool WorkQueue::isCurrent(const Ticket& ticket) const {
    std::lock_guard lock(mutex_);
    const auto found = owners_.find(ticket.owner);
    return found != owners_.end() && found->second.generation == ticket.generation;
}

void WorkQueue::close() {
    std::vector<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock that empties waiting_, so no submission slips in between. Generations
        // stay as they are, so closing makes no ticket stale.
        closed_ = true;
        for (auto& [key, job] : waiting_) dropped.push_back(std::move(job.task));
        waiting_.clear();
        for (auto& [id, job] : running_) job.stop->store(true, std::memory_order_relaxed);
    }
    notify();
}

bool WorkQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

std::size_t WorkQueue::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

std::size_t WorkQueue::running() const {
    std::lock_guard lock(mutex_);
    return running_.size();
}
