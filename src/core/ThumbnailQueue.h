#pragma once
#include <cstddef>
#include <deque>
#include <unordered_map>

// The rows of the wide view counted as visible. Known once an item was found at the list's
// top left; until then nothing is pruned.
struct ThumbnailWindow {
    int first = -1, last = -1;
    bool known() const { return first >= 0; }
    bool contains(int row) const { return row >= first && row <= last; }
};

// The window from the row at the top left of the client area (-1 for none) and the client
// size. Generous on purpose: each visible line of 200 x 180 cells counts twice and one more,
// so a half-scrolled line is not dropped.
ThumbnailWindow thumbnailWindowOf(int topRow, int clientWidth, int clientHeight);

// The wide view's lazy work: rows waiting for their picture, the one drawn last served
// first, and the rows the draw handler has already seen (a row may be marked more than once).
class ThumbnailQueue {
public:
    // The draw handler's first look at a row: false when it was handled already; otherwise it
    // is marked handled from now on.
    bool firstDrawing(int row);
    // To the front: the newest drawn goes first.
    void push(int row) { queue_.push_front(row); }
    bool empty() const { return queue_.empty(); }
    std::size_t size() const { return queue_.size(); }
    int front() const { return queue_.front(); }
    // The front row taken for work: out of the queue, marked handled once more.
    void takeFront();
    // The rows waiting, the newest drawn first.
    const std::deque<int>& rows() const { return queue_; }
    // The same for a row wherever it waits (one the strip can show goes before those ahead of
    // it that wait for a worker).
    void take(int row);
    // The front row gone (it names no item any more).
    void dropFront() { queue_.pop_front(); }
    // Rows outside a known window, or not below count, leave the queue and lose one handled
    // mark, so that they are queued again when drawn again.
    void prune(const ThumbnailWindow& window, int count);
    // The row is queued again when it is drawn again.
    void forget(int row) { handled_.erase(row); }
    void clearHandled() { handled_.clear(); }
    void clear();

private:
    void dropMark(int row);

    std::deque<int> queue_;
    std::unordered_map<int, int> handled_;  // row -> marks
};
