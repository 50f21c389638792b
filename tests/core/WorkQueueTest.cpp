/*
 * Exercises a priority queue whose jobs belong to owners. Submitting returns a ticket, a worker
 * takes a job together with its stop token, runs it and reports it finished; cancelling, removing
 * an owner or closing drops waiting jobs and raises the stop flag of running ones. All tests but
 * the last play the worker on the test thread, which makes the order exact. The last one uses real
 * threads and checks only what holds under any timing.
 */
#include "core/WorkQueue.h"

#include <atomic>
#include <condition_variable>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Runs every job taken, in the order taken.
void runAll(WorkQueue& queue) {
    // An empty result ends the loop. Each job taken must also be reported finished, or the running
    // count would stay above zero.
    while (auto job = queue.tryTake()) {
        job->task(job->stop);
        queue.finished(*job);
    }
}

WorkQueue::Task noting(std::vector<std::string>& log, std::string name) {
    // The task keeps a reference to the log and its own copy of the name, so the log must still
    // exist when the job runs. The null continuation means nothing follows the job.
    return [&log, name](const StopToken&) -> WorkQueue::Continuation {
        log.push_back(name);
        return nullptr;
    };
}
}  // namespace

TEST(WorkQueue, JobsRunByPriorityThenAge) {
    WorkQueue queue;
    const auto owner = queue.addOwner();
    std::vector<std::string> log;
    // Priorities arrive as 0, 5, -1, 0, 5. Both fives come out first, then the zeros, then -1,
    // with equal priorities in order of submission.
    queue.submit(owner, 0, noting(log, "a"));
    queue.submit(owner, 5, noting(log, "urgent 1"));
    queue.submit(owner, -1, noting(log, "late"));
    queue.submit(owner, 0, noting(log, "b"));
    queue.submit(owner, 5, noting(log, "urgent 2"));
    runAll(queue);
    EXPECT_EQ(log, (std::vector<std::string>{"urgent 1", "urgent 2", "a", "b", "late"}));
    EXPECT_EQ(queue.waiting(), 0u);
    EXPECT_EQ(queue.running(), 0u);
}

TEST(WorkQueue, CancelDropsWaitingJobsStopsRunningOnesAndMakesTheirResultsStale) {
    WorkQueue queue;
    const auto owner = queue.addOwner(), other = queue.addOwner();
    std::vector<std::string> log;
    const auto runningTicket = queue.submit(owner, 0, noting(log, "running"));
    queue.submit(owner, 0, noting(log, "dropped"));
    queue.submit(other, 0, noting(log, "other's"));
    ASSERT_TRUE(runningTicket);

    // All three jobs have priority 0, so the oldest is taken and the other two are still waiting
    // when the cancel comes.
    auto running = queue.tryTake();
    ASSERT_TRUE(running);
    EXPECT_FALSE(running->stop.stopRequested());
    queue.cancel(owner);
    EXPECT_TRUE(running->stop.stopRequested());
    // The late result of the running job is not wanted; its owner still is there and goes on.
    EXPECT_FALSE(queue.isCurrent(running->ticket));
    const auto fresh = queue.submit(owner, 0, noting(log, "fresh"));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(queue.isCurrent(*fresh));
    // Cancelling only raises a flag; this task never looks at it and so still writes its name.
    running->task(running->stop);
    queue.finished(*running);

    runAll(queue);
    EXPECT_EQ(log, (std::vector<std::string>{"running", "other's", "fresh"}));
}

TEST(WorkQueue, AnOwnerGoneSubmitsNothingAndNoneOfItsResultsIsCurrent) {
    WorkQueue queue;
    const auto owner = queue.addOwner(), other = queue.addOwner();
    std::vector<std::string> log;
    const auto mine = queue.submit(owner, 0, noting(log, "mine"));
    const auto theirs = queue.submit(other, 0, noting(log, "theirs"));
    auto taken = queue.tryTake();  // "mine" runs while its owner goes
    queue.removeOwner(owner);
    EXPECT_TRUE(taken->stop.stopRequested());
    EXPECT_FALSE(queue.isCurrent(*mine));
    EXPECT_TRUE(queue.isCurrent(*theirs));
    // A removed owner gets no ticket at all, so there is nothing to ask isCurrent about.
    EXPECT_FALSE(queue.submit(owner, 0, noting(log, "after")));
    queue.finished(*taken);
    // Unknown and removed owners alike: nothing happens.
    queue.cancel(owner);
    queue.removeOwner(owner);
    queue.cancel(12345);
    runAll(queue);
    // The task of "mine" was taken but never called here, hence its absence from the log.
    EXPECT_EQ(log, (std::vector<std::string>{"theirs"}));
}

TEST(WorkQueue, CloseDropsWaitingJobsStopsRunningOnesAndRefusesNewOnes) {
    int wakes = 0;
    // The callback counts without a lock because submit and close are called on this thread only.
    WorkQueue queue([&] { ++wakes; });
    const auto owner = queue.addOwner();
    std::vector<std::string> log;
    queue.submit(owner, 0, noting(log, "running"));
    queue.submit(owner, 0, noting(log, "waiting"));
    EXPECT_EQ(wakes, 2);
    auto running = queue.tryTake();
    queue.close();
    EXPECT_EQ(wakes, 3);  // waiting workers look again and find the queue closed
    EXPECT_TRUE(queue.closed());
    EXPECT_TRUE(running->stop.stopRequested());
    EXPECT_EQ(queue.waiting(), 0u);
    // Closing leaves the taken job in the running count; only finished takes it out.
    EXPECT_EQ(queue.running(), 1u);
    EXPECT_FALSE(queue.submit(owner, 0, noting(log, "new")));
    // A refused submit wakes nobody.
    EXPECT_EQ(wakes, 3);
    queue.finished(*running);
    EXPECT_EQ(queue.running(), 0u);
    EXPECT_FALSE(queue.tryTake());
}

TEST(WorkQueue, ADroppedJobIsDestroyedWithoutRunning) {
    WorkQueue queue;
    const auto owner = queue.addOwner();
    // The pointer's count shows when the task is destroyed: one reference is held here and one by
    // the stored task. If the queue kept the task after the cancel, the count would stay at 2.
    auto held = std::make_shared<int>(0);
    bool ran = false;
    queue.submit(owner, 0, [held, &ran](const StopToken&) -> WorkQueue::Continuation {
        ran = true;
        return nullptr;
    });
    EXPECT_EQ(held.use_count(), 2);
    queue.cancel(owner);
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_FALSE(ran);
}

// Workers take and run jobs while owners come, submit, cancel and go on another thread: every
// job either runs once or is dropped, and no result of a cancelled generation counts as current.
TEST(WorkQueue, WorkersAndOwnersOnManyThreads) {
    std::mutex mutex;
    std::condition_variable wake;
    // The callback takes the mutex that workers hold while they look for a job, so a notification
    // cannot fall between a failed look and the sleep. The queue must not call it while holding a
    // lock that tryTake needs: a worker holds this mutex during tryTake, and the two would
    // deadlock.
    WorkQueue queue([&] {
        std::lock_guard lock(mutex);
        wake.notify_all();
    });
    std::atomic<int> ran{0}, staleDelivered{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (;;) {
                std::optional<WorkQueue::Taken> job;
                {
                    std::unique_lock lock(mutex);
                    // The condition takes the job itself, so finding and claiming it are one step.
                    // It ends without a job only once the queue is closed, which is the worker's
                    // signal to leave.
                    wake.wait(lock, [&] {
                        job = queue.tryTake();
                        return job || queue.closed();
                    });
                }
                if (!job) return;
                // The job runs outside the mutex; otherwise workers would run one at a time and
                // submitters would wait for them in the callback.
                job->task(job->stop);
                queue.finished(*job);
            }
        });

    // Two submitters with 20 owners of 200 jobs each make 8000 submissions.
    constexpr int owners = 20, jobsEach = 200;
    std::atomic<int> submitted{0};
    std::vector<std::thread> submitters;
    for (int s = 0; s < 2; ++s)
        submitters.emplace_back([&] {
            for (int o = 0; o < owners; ++o) {
                const auto owner = queue.addOwner();
                for (int j = 0; j < jobsEach; ++j) {
                    // A job of a generation cancelled before it ran must see it as stale.
                    auto ticket = std::make_shared<std::optional<WorkQueue::Ticket>>();
                    // A worker may run the job before submit has returned its ticket. The flag is
                    // set after the ticket is written, so a job that sees it set can read the
                    // ticket, and one that doesn't skips the check.
                    auto ready = std::make_shared<std::atomic<bool>>(false);
                    const auto given = queue.submit(owner, j % 3, [&, ticket, ready](const StopToken& stop) {
                        ++ran;
                        // Counts a violation: a job told to stop whose ticket still passes as
                        // current.
                        if (ready->load() && stop.stopRequested() && queue.isCurrent(**ticket)) ++staleDelivered;
                        return WorkQueue::Continuation();
                    });
                    *ticket = given;
                    ready->store(true);
                    ++submitted;
                    // Cancels after jobs 49, 99, 149 and 199, so each owner goes through four
                    // generations of 50 jobs.
                    if (j % 50 == 49) queue.cancel(owner);
                }
                if (o % 2) queue.removeOwner(owner);
            }
        });
    for (auto& thread : submitters) thread.join();
    // Wait for the queue to drain, then close it.
    while (queue.waiting() > 0 || queue.running() > 0) std::this_thread::yield();
    // Workers asleep on the condition leave only after the close, so joining them earlier would
    // hang.
    queue.close();
    for (auto& thread : workers) thread.join();

    // Cancelled jobs may be dropped before they run, and how many depends on timing, so only the
    // bounds are checked.
    EXPECT_LE(ran.load(), submitted.load());
    EXPECT_GT(ran.load(), 0);
    EXPECT_EQ(staleDelivered.load(), 0);
    EXPECT_EQ(queue.running(), 0u);
}
