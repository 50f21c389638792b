#pragma once
#include <functional>
#include <string>

#include "platform/win/Win.h"

// A one-line text on its own background colour, sized to its caption. With a click handler
// it is a link: a hand cursor, and the pointer's coming and going are reported.
class LinkLabel {
public:
    LinkLabel(HWND parent, std::wstring caption, HFONT font);  // the font is not owned
    ~LinkLabel();
    LinkLabel(const LinkLabel&) = delete;
    LinkLabel& operator=(const LinkLabel&) = delete;

    HWND handle() const { return hwnd_; }
    const std::wstring& caption() const { return caption_; }
    // Sized anew to the caption.
    void setCaption(std::wstring caption);
    void setColour(COLORREF background);
    COLORREF colour() const { return background_; }
    void setTextColour(COLORREF text);
    // Shown while the pointer rests on the label; lines break at a TAB followed by a CR.
    void setHint(const std::wstring& hint);
    const std::wstring& hint() const { return hint_; }

    void moveTo(int x, int y);
    int left() const;
    int top() const;
    int width() const { return width_; }

    std::function<void()> onClick;
    std::function<void()> onMouseEnter, onMouseLeave;

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc) const;
    // The size the caption takes in the font, as the window's device context measures it.
    void measure(HWND window);
    void makeTooltip();
    void showHintText();

    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    std::wstring caption_, hint_;
    HFONT font_;
    COLORREF background_ = RGB(255, 255, 255);
    COLORREF text_ = RGB(0, 51, 153);
    int width_ = 0, height_ = 0;
    bool tracking_ = false;  // the pointer is over the label and its leaving is awaited
};
