#include "core/ThumbnailQueue.h"

#include <algorithm>

namespace {
constexpr int cellWidth = 200, cellHeight = 180;  // the wide view's icon spacing
}  // namespace

ThumbnailWindow thumbnailWindowOf(int topRow, int clientWidth, int clientHeight) {
    if (topRow < 0) return {};
    const int columns = clientWidth / cellWidth, lines = clientHeight / cellHeight;
    return {topRow, lines * (2 * columns + 1) + topRow - 1};
}

bool ThumbnailQueue::firstDrawing(int row) {
    // A repaint adds no mark: a queued row must lose its only one when pruned, or it would never
    // be queued again when it comes back into view.
    return handled_.try_emplace(row, 1).second;
}

void ThumbnailQueue::takeFront() {
    ++handled_[queue_.front()];
    queue_.pop_front();
}

void ThumbnailQueue::take(int row) {
    const auto it = std::find(queue_.begin(), queue_.end(), row);
    if (it == queue_.end()) return;
    queue_.erase(it);
    ++handled_[row];
}

void ThumbnailQueue::dropMark(int row) {
    const auto it = handled_.find(row);
    if (it != handled_.end() && --it->second <= 0) handled_.erase(it);
}

void ThumbnailQueue::prune(const ThumbnailWindow& window, int count) {
    std::erase_if(queue_, [&](int row) {
        const bool gone = row >= count || (window.known() && !window.contains(row));
        if (gone) dropMark(row);
        return gone;
    });
}

void ThumbnailQueue::clear() {
    queue_.clear();
    handled_.clear();
}
