#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/ThumbnailQueue.h"
#include "imaging/ThumbnailCache.h"
#include "platform/Timer.h"
#include "platform/Win.h"

class ShellList;

// The pictures of the wide view, made lazily: a row drawn for the first time is queued, the
// one drawn last first; worker threads read, hash, decode and scale the pictures; this
// thread alone looks up the caches, hands out the work and files the finished pages into
// the memory cache, the folder's strip and the list. A folder change drops all work at once.
class Thumbnails {
public:
    // How long one tick may spend filing finished pages (at least one is filed).
    static constexpr unsigned tickMs = 18, fileBudgetMs = 8;

    explicit Thumbnails(ShellList& list);
    // Waits for the pictures the workers are busy with.
    ~Thumbnails();
    Thumbnails(const Thumbnails&) = delete;
    Thumbnails& operator=(const Thumbnails&) = delete;

    // While the wide view shows: the list draws the rows' own pages and the queue is served.
    void setActive(bool active);
    // Before the list draws a row in the wide view.
    void onDrawItem(int row);
    // The rows counted as visible, from the list's top left item and client size.
    void computeWindow();
    const ThumbWindow& window() const { return window_; }

    // The fill cycle of the list; otherFolder when it lists another folder than before.
    void fillStarting(bool otherFolder);
    void fillCompleted(bool otherFolder);
    // After every folder change: the strips are swapped (an error writing the old one is
    // reported, not thrown).
    void openFolder(const std::wstring& folder);
    // The shown folder's strip on disk goes, and so does the loaded one.
    void discardStrip();
    // The list was sorted: rows now hold other items.
    void rowsMoved() { queue_.clear(); }

    const ThumbnailCache& cache() const { return cache_; }
    // Rows queued, work handed out and not yet filed.
    bool busy() const;

private:
    enum class Step { hash, page };
    struct Job {
        Step step;
        unsigned generation;
        int row;
        std::wstring path;
        std::wstring key;  // once hashed
    };
    struct Result {
        Job job;
        PixelImage page;  // empty when the picture could not be made
    };
    struct Work {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> jobs;
        std::deque<Result> results;
        bool stopping = false;
    };

    void onTick();
    void handOut();
    // False when there was nothing to file.
    bool fileOne();
    void onHashed(const Job& job);
    void file(const Job& job, int slot);
    void startWorkers();
    void dropWork();
    static void runWorker(Work& work);

    ShellList& list_;
    ThumbnailCache cache_;
    ThumbnailQueue queue_;
    ThumbWindow window_;
    unsigned generation_ = 0;
    int inFlight_ = 0;  // jobs handed out and not yet filed
    Work work_;
    std::vector<std::thread> workers_;
    Timer timer_;
};
