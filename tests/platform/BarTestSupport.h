#pragma once
#include <gtest/gtest.h>

#include "platform/win/Handles.h"
#include "platform/controls/PopupMenu.h"
#include "support/GuiTest.h"

// What the tool bar and pop-up menu tests share: input as the user gives it, geometry, a
// stand-in for the skin picker, and a shown window in the skin's colours and font.
namespace bartest {

POINT centre(const RECT& r);
RECT screenRect(HWND window);
RECT toScreen(HWND window, RECT r);
bool isEmpty(RECT r);

// Runs what is queued, so posted input takes the path the user's input takes (the
// message loop and its hooks).
void dispatchPending();
LPARAM packed(POINT p);
// The real pointer goes there too, so Wine's own mouse tracking agrees with the messages.
void moveTo(HWND window, POINT client);
void click(HWND window, POINT client);
void press(HWND focus, UINT key);

// A stand-in for the skin picker: a panel that counts the clicks it gets in panelClicks.
extern int panelClicks;
HWND createPanel(HWND parent);

class BarsFixture : public ::testing::Test {
protected:
    BarsFixture();

    // Out of the way of every window a test shows, so no real mouse move lands on one.
    static void parkPointer();
    void setUp(PopupMenu& menu);

    guitest::TestWindow window;
    GdiObject<HFONT> font;
    const SkinColours colours{RGB(255, 255, 255), RGB(228, 236, 247), RGB(214, 226, 244),
                              RGB(24, 32, 52),    RGB(64, 124, 214),  RGB(150, 168, 196)};
};

}  // namespace bartest
