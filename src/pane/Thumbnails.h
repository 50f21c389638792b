#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/ThumbnailQueue.h"
#include "imaging/ThumbnailCache.h"
#include "platform/win/WorkPool.h"

class ShellList;

// The pictures of the wide view, made lazily: a row drawn for the first time is queued, the
// one drawn last first. A picture whose strip cell was made at the size and write time the
// listing tells now is shown from the strip without being read; the others are hashed,
// decoded and scaled on the background work, a few at a time, so that rows drawn later still
// go before those drawn earlier. This thread alone looks up the caches and places the thumbnails
// into the memory cache, the folder's strip and the list. A folder change drops all work.
class Thumbnails {
public:
    // How long one message may spend placing cells from the strip (at least one is placed); the
    // rest are placed in turns of their own.
    static constexpr unsigned placeBudgetMs = 8;

    explicit Thumbnails(ShellList& list);
    // Returns at once: work still running is asked to stop, and its results are dropped.
    ~Thumbnails() = default;
    Thumbnails(const Thumbnails&) = delete;
    Thumbnails& operator=(const Thumbnails&) = delete;

    // While the wide view shows: the list draws the rows' own thumbnails and the queue is served.
    void setActive(bool active);
    // Before the list draws a row in the wide view.
    void onDrawItem(int row);
    // The rows counted as visible, from the list's top left item and client size.
    void computeWindow();
    const ThumbnailWindow& window() const { return window_; }

    // The fill cycle of the list; otherFolder when it lists another folder than before.
    void fillStarting(bool otherFolder);
    void fillCompleted(bool otherFolder);
    // After every folder change: the strip of the folder left goes to disk, the new one's is
    // read; the rows drawn meanwhile wait for it.
    void openFolder(const std::wstring& folder);
    // The shown folder's strip on disk goes, and so does the loaded one.
    void discardStrip();
    // The list was sorted: rows now hold other items.
    void rowsMoved() { queue_.clear(); }

    const ThumbnailCache& cache() const { return cache_; }
    // Rows queued, work handed out and not yet placed, or the strip still loading.
    bool busy() const;

private:
    // A row's picture as the listing told it when its work was handed out.
    struct PictureFile {
        int row;
        std::wstring path;
        std::int64_t size;
        std::uint64_t writeTime;
    };
    // What a row's picture needs: nothing when the memory cache has its thumbnail, its strip cell
    // placed when that still stands for it, a decode when its key is known, else a hash.
    enum class Need { nothing, cell, decode, hash };
    struct Plan {
        Need need;
        int slot = -1;         // for nothing
        std::size_t cell = 0;  // for cell
    };

    // Prunes the queue, places what needs no worker (cells of the strip only when placeCells,
    // within the budget) and hands out work while places are free.
    void serve(bool placeCells);
    Plan planFor(const PictureFile& picture) const;
    // The cells left are placed in a turn that comes back as a message of its own.
    void askTurn();
    void hash(const PictureFile& picture);
    void onHashed(const PictureFile& picture, std::wstring key);
    void decode(const PictureFile& picture, std::wstring key);
    void onDecoded(const PictureFile& picture, const std::wstring& key, PixelImage thumbnail);
    void place(const PictureFile& picture, int slot);
    void dropWork();

    ShellList& list_;
    ThumbnailCache cache_;
    ThumbnailQueue queue_;
    ThumbnailWindow window_;
    // Keys of the pictures hashed since the folder was entered, by lower-case path, with the
    // size and write time they were hashed at.
    std::unordered_map<std::wstring, CellStamp> hashed_;
    int inFlight_ = 0;       // jobs handed out whose results are still to come
    bool filling_ = false;   // between the fill cycle's start and end
    bool turnAsked_ = false;
    WorkOwner work_;         // goes first: no result arrives at a part half gone
};
