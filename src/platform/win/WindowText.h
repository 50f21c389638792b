#pragma once
#include <string>

#include "platform/win/Win.h"

// The window's text (an edit box's content, a window's caption).
inline std::wstring windowText(HWND window) {
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}
