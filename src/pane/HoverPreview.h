#pragma once
#include "platform/shell/ShellList.h"

class PreviewWindow;

// The hover preview as the pointer moves over the list: while the list tips switch is on or
// Shift is held, the program's preview window follows the pointer over an item's name and
// shows that item, built once for each item entered.
class HoverPreview {
public:
    HoverPreview(ShellList& list, PreviewWindow& window);

    // A pointer move over the list view, at a point of its client area.
    void onPointerMoved(POINT at, bool shiftHeld);
    // The window goes once the pointer has left the list; a pane out of sight leaves it to
    // the one the user sees.
    void hideWhenAway();

private:
    ShellList& list_;
    PreviewWindow& window_;
};
