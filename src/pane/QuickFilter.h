#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/EasyFilterGroups.h"
#include "platform/WindowSubclass.h"

class PaneControls;

// The quick filter box in the pane's "File Filter" bar: at every change of its text the folder
// is listed again with only the items whose names contain the text, ASCII letters in either
// case. The easy filter's choice still applies.
class QuickFilter {
public:
    // refill lists the same folder again.
    QuickFilter(PaneControls& controls, std::function<void()> refill);
    QuickFilter(const QuickFilter&) = delete;
    QuickFilter& operator=(const QuickFilter&) = delete;

    bool accepts(std::wstring_view name) const { return nameContains(name, text_); }
    const std::wstring& text() const { return text_; }
    HWND box() const { return box_; }
    // As typed: kept and the folder listed again.
    void setText(std::wstring text);
    // A new folder has been listed: its items are no longer filtered, though the box keeps
    // showing the text.
    void forget() { text_.clear(); }

private:
    HWND box_;
    std::function<void()> refill_;
    std::wstring text_;
    WindowSubclass changeHook_;  // the box tells its parent of every change
};
