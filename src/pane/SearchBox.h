#pragma once
#include <functional>
#include <string>

#include "platform/win/WindowSubclass.h"

class ShellList;
class ToolBar;

// The search box at the right end of the pane's top bar. It filters nothing: Enter or its first
// button opens the system's file search on the pane's folder with the text pasted into it; the
// other two open a Baidu or a Google web search for the text in the default browser. Empty, the
// box shows the prompt; leaving it empties it again, which starts nothing.
class SearchBox {
public:
    enum Button { SearchHere, Baidu, Google };  // left to right

    // The buttons go on their bar, which fitBar lays out again; the search is on the list's folder.
    SearchBox(HWND box, ToolBar& bar, const ShellList& list, const std::function<void()>& fitBar);
    SearchBox(const SearchBox&) = delete;
    SearchBox& operator=(const SearchBox&) = delete;

private:
    void act(Button button);
    void searchFiles(const std::wstring& text);
    LRESULT onBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

    const ShellList& list_;
    HWND box_;
    WindowSubclass boxHook_;
};
