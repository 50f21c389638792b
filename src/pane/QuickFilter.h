#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/EasyFilterGroups.h"
#include "core/NameQuery.h"
#include "platform/win/Timer.h"
#include "platform/win/WindowSubclass.h"

// The quick filter box in the pane's "File Filter" bar: the list shows only the items whose
// names contain its text, ASCII letters in either case, or contain it in pinyin (xz for 下载),
// out of the items it holds. The easy filter's choice still applies. Keys typed in a burst are
// taken in once the burst is in.
class QuickFilter {
public:
    // refilter shows the held items again through the filters.
    QuickFilter(HWND box, std::function<void()> refilter);
    QuickFilter(const QuickFilter&) = delete;
    QuickFilter& operator=(const QuickFilter&) = delete;

    bool accepts(std::wstring_view name) const { return nameContains(name, text_) || pinyinContains(name, text_); }
    const std::wstring& text() const { return text_; }
    HWND box() const { return box_; }
    // The box's text is not taken in yet.
    bool pending() const { return applyTimer_.running(); }
    // As typed: kept and the items shown again.
    void setText(std::wstring text);
    // Another folder: the box empty and nothing filtered, without showing the items again.
    void clear();

private:
    HWND box_;
    std::function<void()> refilter_;
    std::wstring text_;
    bool clearing_ = false;
    // A timer's message comes only once no key waits in the queue.
    Timer applyTimer_;
    WindowSubclass changeHook_;  // the box tells its parent of every change
};
