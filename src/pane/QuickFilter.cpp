#include "pane/QuickFilter.h"

#include "pane/PaneControls.h"

namespace {
std::wstring textOf(HWND window) {
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}
}  // namespace

QuickFilter::QuickFilter(PaneControls& controls, std::function<void()> refill)
    : box_(controls.quickFilterBox()),
      refill_(std::move(refill)),
      changeHook_(GetParent(box_), [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
          const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
          if (message == WM_COMMAND && HWND(lParam) == box_ && HIWORD(wParam) == EN_CHANGE) setText(textOf(box_));
          return result;
      }) {}

void QuickFilter::setText(std::wstring text) {
    text_ = std::move(text);
    refill_();
}
