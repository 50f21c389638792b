/*
 * Runs FolderWatcher against real folders: a test starts a watch, changes the folder through the
 * file system and polls for the reported changes. Notifications arrive some time after the change,
 * so the tests poll again and again while pumping messages, up to a deadline, instead of looking
 * once. One poll may return only part of what happened, so a helper joins the batches before the
 * checks run.
 */
#include "platform/shell/FolderWatcher.h"

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include "support/GuiTest.h"
#include "support/TempFolder.h"

using namespace std::chrono_literals;
using Kind = FolderWatcher::Change::Kind;

namespace {
// Polls until the changes seen so far satisfy the check, or a few seconds pass.
std::vector<FolderWatcher::Change> collect(FolderWatcher& watcher,
                                           const std::function<bool(const std::vector<FolderWatcher::Change>&)>& enough) {
    // Kept across polls, because a rename can arrive split: the old name in one batch, the new
    // name in the next.
    std::vector<FolderWatcher::Change> seen;
    guitest::pumpUntil(
        [&] {
            bool overflowed = false;
            for (auto& c : watcher.poll(overflowed)) seen.push_back(std::move(c));
            return enough(seen);
        },
        5s);
    return seen;
}

bool has(const std::vector<FolderWatcher::Change>& changes, Kind kind, const std::wstring& name) {
    return std::any_of(changes.begin(), changes.end(),
                       [&](const FolderWatcher::Change& c) { return c.kind == kind && c.name == name; });
}
}  // namespace

TEST(FolderWatcher, SeesCreatedRenamedAndRemovedEntries) {
    TempFolder folder;
    FolderWatcher watcher;
    ASSERT_TRUE(watcher.watch(folder.path()));
    // Non-ASCII letters, an ampersand and percent signs must all come back unchanged in the
    // reported name.
    const std::wstring name = L"新 R&D %x% 한.txt";
    folder.writeFile(name, "x");
    auto seen = collect(watcher, [&](const auto& c) { return has(c, Kind::Added, name); });
    EXPECT_TRUE(has(seen, Kind::Added, name));

    ASSERT_TRUE(MoveFileW((folder / name).c_str(), (folder / L"renamed.txt").c_str()));
    // Waiting for the new name is enough for both checks, since Windows reports the old name of a
    // rename first.
    seen = collect(watcher, [&](const auto& c) { return has(c, Kind::RenamedTo, L"renamed.txt"); });
    EXPECT_TRUE(has(seen, Kind::RenamedFrom, name));
    EXPECT_TRUE(has(seen, Kind::RenamedTo, L"renamed.txt"));

    ASSERT_TRUE(DeleteFileW((folder / L"renamed.txt").c_str()));
    seen = collect(watcher, [&](const auto& c) { return has(c, Kind::Removed, L"renamed.txt"); });
    EXPECT_TRUE(has(seen, Kind::Removed, L"renamed.txt"));
}

TEST(FolderWatcher, AFolderThatCannotBeWatchedGivesNothing) {
    FolderWatcher watcher;
    EXPECT_FALSE(watcher.watch(L"C:\\no\\such\\folder"));
    // Starts as true, so the check below proves that poll itself resets the flag.
    bool overflowed = true;
    EXPECT_TRUE(watcher.poll(overflowed).empty());
    EXPECT_FALSE(overflowed);
}

TEST(FolderWatcher, AFolderRemovedWhileWatchedIsHarmless) {
    TempFolder folder;
    const std::wstring watched = folder.makeFolder(L"gone");
    FolderWatcher watcher;
    ASSERT_TRUE(watcher.watch(watched));
    RemoveDirectoryW(watched.c_str());
    guitest::pumpUntil(
        [&] {
            bool overflowed = false;
            watcher.poll(overflowed);
            // Either outcome ends the wait: the watch stops, or it reports an overflow.
            return !watcher.watching() || overflowed;
        },
        3s);
    bool overflowed = false;
    EXPECT_NO_THROW(watcher.poll(overflowed));  // polling a dead watch is harmless
}
