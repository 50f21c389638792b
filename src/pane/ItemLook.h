#pragma once
#include <functional>
#include <string>

#include "platform/ShellList.h"
#include "platform/Timer.h"

// How the list's items present themselves beyond their names: the info tip of an item, and
// the list's tips cleared away where the user does not want them or no longer looks.
class ItemLook {
public:
    // onPointerAway: each tick of the timer while the pointer is not on the list.
    ItemLook(ShellList& list, std::function<void()> onPointerAway);

    // The tip of the item, its caption on entry: a file's type and size follow.
    void addInfoTip(int row, std::wstring& tip) const;
    // The list's tip goes while the list tips switch is off, while the main window is not the
    // active one, and once the pointer has left the list. Runs on a timer from the start.
    void clearTooltips();

private:
    ShellList& list_;
    std::function<void()> onPointerAway_;
    Timer clearTimer_;
};
