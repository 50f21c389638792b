#pragma once
#include <functional>
#include <string>

#include "platform/win/WindowSubclass.h"

class ToolBar;

// The search box at the right end of the pane's top bar. It filters nothing: Enter or its first
// button searches the pane's folder and everything below it for the text, in a tab of its own;
// the other two open a Baidu or a Google web search for the text in the default browser. Empty,
// the box shows the prompt; leaving it empties it again, which starts nothing.
class SearchBox {
public:
    enum Button { SearchHere, Baidu, Google };  // left to right

    // The buttons go on their bar, which fitBar lays out again; searchFiles opens the search.
    SearchBox(HWND box, ToolBar& bar, std::function<void(const std::wstring& text)> searchFiles,
              const std::function<void()>& fitBar);
    SearchBox(const SearchBox&) = delete;
    SearchBox& operator=(const SearchBox&) = delete;

private:
    void act(Button button);
    LRESULT onBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void(const std::wstring& text)> searchFiles_;
    HWND box_;
    WindowSubclass boxHook_;
};
