/*
 * Declares a control that owns its window and holds its picture and colours by value, so a change
 * goes through a setter that also requests repainting.
 */
#pragma once
#include "platform/images/Picture.h"
#include "platform/controls/SkinColours.h"

// A raised box in the skin's face colour showing one picture in its middle.
class PictureBox {
public:
    explicit PictureBox(HWND parent);
    ~PictureBox();
    // Two copies would share one window, and each destructor would try to destroy it.
    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    HWND handle() const { return hwnd_; }
    void setPicture(Picture picture);
    const Picture& picture() const { return picture_; }
    void setColours(const SkinColours& colours);

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    Picture picture_;
    SkinColours colours_ = SkinColours::plain();
};
