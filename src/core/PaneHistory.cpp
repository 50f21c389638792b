/*
 * Keeps a bounded list of distinct paths and a current position, which back and forward read
 * around without moving.
 */
#include "core/PaneHistory.h"

bool PaneHistory::record(const std::wstring& path) {
    for (int i = lastUsedIndex(); i >= 0; --i) {
        if (entries_[static_cast<std::size_t>(i)] == path) {
            // A known path keeps its place: after A, B, C, recording A makes B the forward entry.
            current_ = i;
            return false;
        }
    }
    if (entries_.size() == slotCount) entries_.erase(entries_.begin());
    entries_.push_back(path);
    current_ = lastUsedIndex();
    return true;
}

std::optional<std::wstring> PaneHistory::at(int index) const {
    if (index < 0 || index > lastUsedIndex()) return std::nullopt;
    return entries_[static_cast<std::size_t>(index)];
}

std::optional<std::wstring> PaneHistory::back() const { return at(current_ - 1); }

std::optional<std::wstring> PaneHistory::forward() const { return at(current_ + 1); }

std::optional<std::wstring> PaneHistory::slot(int k) const { return at(k); }
