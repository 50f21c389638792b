/*
 * Turns typing in the filter box into a refilter: the change notice, caught at the box's parent,
 * starts a timer that hands the text to setText().
 */
#include "pane/QuickFilter.h"

#include <utility>

#include "platform/win/WindowText.h"

QuickFilter::QuickFilter(HWND box, std::function<void()> refilter)
    : box_(box),
      refilter_(std::move(refilter)),
      applyTimer_([this] { setText(windowText(box_)); }),
      changeHook_(GetParent(box_), [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
          const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
          if (message == WM_COMMAND && HWND(lParam) == box_ && HIWORD(wParam) == EN_CHANGE && !clearing_)
              applyTimer_.startOnce(0);
          return result;
      }) {}

void QuickFilter::setText(std::wstring text) {
    // A pending timer would otherwise replace this text with the box's.
    applyTimer_.stop();
    text_ = std::move(text);
    refilter_();
}

void QuickFilter::clear() {
    applyTimer_.stop();
    text_.clear();
    // SetWindowTextW() sends EN_CHANGE before it returns; the flag keeps that from starting a
    // refilter, which clear() leaves to its caller.
    clearing_ = true;
    SetWindowTextW(box_, L"");
    clearing_ = false;
}
