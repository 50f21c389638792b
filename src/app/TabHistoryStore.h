#pragma once
#include <string>
#include <vector>

#include "platform/win/WindowGroup.h"

class TabManager;

// The tabs' folders kept from one run of the program to the next, in config\history.dat; the
// rules of the file are in core/TabHistory. Every main window of the installation shares the
// file, in this process or another (a new window is a process of its own).
class TabHistoryStore {
public:
    explicit TabHistoryStore(std::wstring file);

    // The window counts among those open on the file until it closes or goes.
    void join(HWND window) const;
    void drop(HWND window) const;
    // At a close of the window, which then counts no more: the folders of its tabs, in strip
    // order, without the Desktop and virtual folders; a window without any leaves the file alone
    // (core/TabHistory's historyAtClose says when the last one writes it empty).
    void saveAtClose(HWND window, const TabManager& tabs) const;
    // The tabs of a start: the command line's, or those of the file. A missing or unreadable
    // file is an empty history, and so is one over 1 MB, which is set aside (KeptFile).
    void openStartupTabs(TabManager& tabs, const std::vector<std::wstring>& arguments) const;

private:
    std::wstring file_;
    WindowGroup windows_;
};
