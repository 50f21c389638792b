#pragma once
#include <string>
#include <vector>

class TabManager;

// The tabs' folders kept from one run of the program to the next, in config\history.dat; the
// rules of the file are in core/TabHistory.
class TabHistoryStore {
public:
    explicit TabHistoryStore(std::wstring file) : file_(std::move(file)) {}

    // The folders of the tabs, in strip order, without the Desktop and virtual folders.
    void save(const TabManager& tabs) const;
    // The tabs of a start: the command line's, or those of the file. A missing or unreadable
    // file is an empty history.
    void openStartupTabs(TabManager& tabs, const std::vector<std::wstring>& arguments) const;

private:
    std::wstring file_;
};
