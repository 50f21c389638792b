#include "pane/QuickFilter.h"

#include "pane/PaneControls.h"
#include "platform/WindowText.h"

QuickFilter::QuickFilter(PaneControls& controls, std::function<void()> refill)
    : box_(controls.quickFilterBox()),
      refill_(std::move(refill)),
      changeHook_(GetParent(box_), [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
          const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
          if (message == WM_COMMAND && HWND(lParam) == box_ && HIWORD(wParam) == EN_CHANGE) setText(windowText(box_));
          return result;
      }) {}

void QuickFilter::setText(std::wstring text) {
    text_ = std::move(text);
    refill_();
}
