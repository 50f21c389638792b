#pragma once
#include <optional>
#include <string>
#include <vector>

// The folders one pane has shown, newest last, for Back, Forward and the Alt+0..Alt+9
// slots. Going back and then somewhere new never cuts the newer entries off: the new
// folder goes after the newest one, so every slot stays reachable.
class PaneHistory {
public:
    static constexpr int slotCount = 10;

    // A folder the pane now shows. One already held (same text, case included) only
    // becomes the current entry and gives false; a new one is appended, the oldest
    // dropped when all slots are used, and gives true.
    bool record(const std::wstring& path);

    // The entry before / after the current one; nothing at either end.
    std::optional<std::wstring> back() const;
    std::optional<std::wstring> forward() const;

    // Nothing for a slot not used yet or outside 0..9.
    std::optional<std::wstring> slot(int k) const;

    // -1 while empty.
    int lastUsedIndex() const { return static_cast<int>(entries_.size()) - 1; }
    int current() const { return current_; }
    // The used slots, oldest first; a full history shifts them all on each new entry.
    const std::vector<std::wstring>& entries() const { return entries_; }

private:
    std::optional<std::wstring> at(int index) const;

    std::vector<std::wstring> entries_;
    int current_ = -1;
};
