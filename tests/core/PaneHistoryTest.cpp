/*
 * Checks the folder history of a pane: a bounded list, oldest first, with a position in it. Asking
 * for a neighbour only returns its path; the position moves when that path is recorded, as the
 * walk helper does. Recording a path already in the list moves the position and returns false,
 * while a new path goes to the end, pushing out the oldest when the list is full.
 */
#include "core/PaneHistory.h"

#include <gtest/gtest.h>

namespace {
std::wstring folder(int i) { return L"D:\\f" + std::to_wstring(i) + L"\\"; }

// Both ends are included, so folders(1, 10) gives ten paths.
std::vector<std::wstring> folders(int from, int to) {
    std::vector<std::wstring> out;
    for (int i = from; i <= to; ++i) out.push_back(folder(i));
    return out;
}

PaneHistory visited(const std::vector<std::wstring>& paths) {
    PaneHistory history;
    for (const auto& p : paths) history.record(p);
    return history;
}

// What the window does for Back and Forward: open the neighbour, which records it.
std::vector<std::wstring> walk(PaneHistory& history, bool backwards) {
    std::vector<std::wstring> seen;
    // Ends when there is no neighbour left in that direction.
    while (auto next = backwards ? history.back() : history.forward()) {
        // Recording is what moves the position; without it the same neighbour would come back on
        // each pass.
        EXPECT_FALSE(history.record(*next));
        seen.push_back(*next);
        if (seen.size() > std::size_t{PaneHistory::slotCount}) break;  // a position that never moves
    }
    return seen;
}
}  // namespace

TEST(PaneHistory, EmptyHistoryHasNoNeighboursOrSlots) {
    // An index of -1 means no entry, both for the position and for the last used slot.
    const PaneHistory history;
    EXPECT_EQ(history.current(), -1);
    EXPECT_EQ(history.lastUsedIndex(), -1);
    EXPECT_EQ(history.back(), std::nullopt);
    EXPECT_EQ(history.forward(), std::nullopt);
    EXPECT_EQ(history.slot(0), std::nullopt);
}

TEST(PaneHistory, KeepsTheLastTenOldestFirst) {
    PaneHistory history;
    // Eleven folders for ten slots: recording folder 10 drops folder 0.
    for (const auto& p : folders(0, 10)) EXPECT_TRUE(history.record(p));
    EXPECT_EQ(history.entries(), folders(1, 10));
    EXPECT_EQ(history.lastUsedIndex(), 9);
    EXPECT_EQ(history.current(), 9);
    EXPECT_EQ(history.slot(0), folder(1));
    EXPECT_EQ(history.slot(9), folder(10));

    // The dropped folder is new again and pushes the next oldest out.
    EXPECT_TRUE(history.record(folder(0)));
    auto expected = folders(2, 10);
    expected.push_back(folder(0));
    EXPECT_EQ(history.entries(), expected);
    EXPECT_EQ(history.current(), 9);
}

TEST(PaneHistory, BackAndForwardStepOneByOneAndStopAtTheEnds) {
    // With 13 folders, 4 to 13 are kept, so the walk also runs over a list that has dropped
    // entries.
    for (int count : {1, 4, 10, 13}) {
        SCOPED_TRACE(count);
        PaneHistory history = visited(folders(1, count));
        const auto kept = history.entries();
        EXPECT_EQ(history.forward(), std::nullopt);

        const auto back = walk(history, true);
        // Skips the newest entry, where the position already is; with one folder nothing is left.
        const std::vector<std::wstring> older(kept.rbegin() + 1, kept.rend());
        EXPECT_EQ(back, older);
        EXPECT_EQ(history.current(), 0);
        EXPECT_EQ(history.back(), std::nullopt);

        const auto forward = walk(history, false);
        EXPECT_EQ(forward, std::vector<std::wstring>(kept.begin() + 1, kept.end()));
        EXPECT_EQ(history.current(), history.lastUsedIndex());
        EXPECT_EQ(history.entries(), kept);
    }
}

TEST(PaneHistory, NewFolderAfterGoingBackGoesAfterTheNewest) {
    PaneHistory history = visited({L"A", L"B", L"C"});
    // Two steps, from C at index 2 to A at index 0.
    history.record(*history.back());
    history.record(*history.back());
    ASSERT_EQ(history.current(), 0);

    EXPECT_TRUE(history.record(L"D"));
    // B and C stay although the position was on A: a new folder does not cut off the ones ahead.
    EXPECT_EQ(history.entries(), (std::vector<std::wstring>{L"A", L"B", L"C", L"D"}));
    EXPECT_EQ(history.current(), 3);
    EXPECT_EQ(history.back(), L"C");
    EXPECT_EQ(history.forward(), std::nullopt);
}

TEST(PaneHistory, RevisitingMovesThePositionOnly) {
    PaneHistory history = visited(folders(1, 10));
    // Folder 4 sits at index 3, since the list starts with folder 1.
    EXPECT_FALSE(history.record(folder(4)));
    EXPECT_EQ(history.entries(), folders(1, 10));
    EXPECT_EQ(history.current(), 3);
    EXPECT_EQ(history.back(), folder(3));
    EXPECT_EQ(history.forward(), folder(5));
}

TEST(PaneHistory, OnlyTheExactTextIsTheSameFolder) {
    struct Case { std::wstring first, second; bool same; };
    const Case cases[] = {
        {L"C:\\Work\\", L"C:\\Work\\", true},
        {L"D:\\照片\\", L"D:\\照片\\", true},
        {L"C:\\Work\\", L"C:\\work\\", false},
        {L"C:\\Work\\", L"c:\\Work\\", false},
        {L"C:\\Work\\", L"C:\\Work", false},
    };
    for (const auto& c : cases) {
        // The second folder takes the position off the first, so a match shows as a move from 1 to
        // 0 and a mismatch as a third entry at index 2.
        PaneHistory history = visited({c.first, L"E:\\"});
        EXPECT_EQ(history.record(c.second), !c.same) << testing::PrintToString(c.second);
        EXPECT_EQ(history.lastUsedIndex(), c.same ? 1 : 2);
        EXPECT_EQ(history.current(), c.same ? 0 : 2);
    }
}

TEST(PaneHistory, SlotsOutsideTheUsedOnesAreEmpty) {
    const PaneHistory history = visited({L"A", L"B", L"C"});
    struct Case { int k; std::optional<std::wstring> path; };
    // Slot 9 is within capacity but unused, slot 10 is beyond it; both give nullopt, as does a
    // negative index.
    const Case cases[] = {
        {-1, std::nullopt}, {0, L"A"}, {2, L"C"}, {3, std::nullopt}, {9, std::nullopt}, {10, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(history.slot(c.k), c.path) << c.k;
}
