/*
 * Presses V while Ctrl is held and releases in reverse order.
 */
#include "platform/win/Keyboard.h"

#include "platform/win/Win.h"

void typeCtrlV() {
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event('V', 0, 0, 0);
    keybd_event('V', 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
}
