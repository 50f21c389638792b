#include "core/ThumbnailQueue.h"

#include <vector>

#include <gtest/gtest.h>

namespace {
std::vector<int> drain(ThumbnailQueue& queue) {
    std::vector<int> rows;
    for (; !queue.empty(); queue.takeFront()) rows.push_back(queue.front());
    return rows;
}
}  // namespace

TEST(ThumbnailQueue, WindowCountsEachLineOfCellsTwiceAndOneMore) {
    struct Case {
        int top, width, height;
        int first, last;
    };
    const Case cases[] = {
        {10, 800, 600, 10, 36},  // 4 columns, 3 lines: 3 x 9 + 10 - 1
        {0, 800, 600, 0, 26},
        {0, 199, 600, 0, 2},     // no whole column: each line still counts one
        {5, 800, 179, 5, 4},     // no whole line: an empty window
        {0, 1000, 720, 0, 43},   // 5 columns, 4 lines
    };
    for (const Case& c : cases) {
        const ThumbnailWindow window = thumbnailWindowOf(c.top, c.width, c.height);
        EXPECT_TRUE(window.known());
        EXPECT_EQ(window.first, c.first) << c.width << " x " << c.height;
        EXPECT_EQ(window.last, c.last) << c.width << " x " << c.height;
    }
    const ThumbnailWindow none = thumbnailWindowOf(-1, 800, 600);
    EXPECT_FALSE(none.known());
    EXPECT_EQ(none.first, -1);
    EXPECT_EQ(none.last, -1);
}

TEST(ThumbnailQueue, NewestDrawnIsServedFirstAndEachRowIsQueuedOnce) {
    ThumbnailQueue queue;
    for (int row : {3, 4, 5}) {
        ASSERT_TRUE(queue.firstDrawing(row));
        queue.push(row);
    }
    EXPECT_FALSE(queue.firstDrawing(4)) << "a repaint does not queue again";
    EXPECT_EQ(drain(queue), (std::vector<int>{5, 4, 3}));
    EXPECT_FALSE(queue.firstDrawing(3)) << "served rows stay handled";
    queue.clearHandled();
    EXPECT_TRUE(queue.firstDrawing(3));
}

TEST(ThumbnailQueue, PruningDropsRowsOutsideTheWindowSoTheyComeBackWhenDrawnAgain) {
    ThumbnailQueue queue;
    for (int row : {1, 10, 20, 36, 37, 50}) {
        queue.firstDrawing(row);
        queue.push(row);
    }
    queue.prune(thumbnailWindowOf(10, 800, 600), 45);  // 10..36; 50 names no item
    EXPECT_EQ(queue.size(), 3u);
    for (int row : {1, 37, 50}) EXPECT_TRUE(queue.firstDrawing(row)) << row;
    for (int row : {10, 20, 36}) EXPECT_FALSE(queue.firstDrawing(row)) << row;
    EXPECT_EQ(drain(queue), (std::vector<int>{36, 20, 10}));

    // An unknown window prunes only rows beyond the list.
    queue.push(7);
    queue.push(90);
    queue.prune(ThumbnailWindow{}, 45);
    EXPECT_EQ(drain(queue), (std::vector<int>{7}));
}

TEST(ThumbnailQueue, ForgottenAndClearedRowsAreQueuedAgain) {
    ThumbnailQueue queue;
    queue.firstDrawing(2);
    queue.push(2);
    queue.takeFront();  // served: two marks
    queue.forget(2);
    EXPECT_TRUE(queue.firstDrawing(2)) << "every mark goes";
    queue.push(2);
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.firstDrawing(2));
}

// Rows the strip can show go before rows ahead of them that wait for a worker.
TEST(ThumbnailQueue, ARowTakenFromTheMiddleLeavesTheOthersInOrder) {
    ThumbnailQueue queue;
    for (int row : {1, 2, 3, 4}) {
        queue.firstDrawing(row);
        queue.push(row);
    }
    queue.take(2);
    queue.take(9);  // not waiting: nothing happens
    EXPECT_EQ(std::vector<int>(queue.rows().begin(), queue.rows().end()), (std::vector<int>{4, 3, 1}));
    queue.prune(thumbnailWindowOf(3, 800, 180), 10);  // a window without row 2
    EXPECT_FALSE(queue.firstDrawing(2)) << "taken rows stay handled";
    EXPECT_EQ(drain(queue), (std::vector<int>{4, 3}));
}

// A row that waits, is drawn again (its type's thumbnail, a hover) and is scrolled away comes back
// into the queue when it is drawn again.
TEST(ThumbnailQueue, RepaintedWaitingRowIsQueuedAgainAfterScrollingBack) {
    ThumbnailQueue queue;
    ASSERT_TRUE(queue.firstDrawing(40));
    queue.push(40);
    EXPECT_FALSE(queue.firstDrawing(40));
    EXPECT_FALSE(queue.firstDrawing(40));
    queue.prune(thumbnailWindowOf(0, 800, 600), 100);  // rows 0..26
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.firstDrawing(40));
}
