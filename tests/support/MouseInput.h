#pragma once
#include "platform/win/Win.h"

namespace guitest {

// The mouse as a user's hand moves it: input the system takes as from the device, so that
// what reads the pointer and the buttons (a list view starting a drag, the drag's own loop)
// sees it. The left button goes down at `from` (screen coordinates), the pointer moves to
// `to` in steps and the button comes up there. The steps run from a thread timer, which a
// drag's modal loop runs too; returns once the button is up and the messages are handled.
void dragWithMouse(POINT from, POINT to);

}  // namespace guitest
