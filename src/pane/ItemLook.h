#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/VisitLogText.h"
#include "platform/shell/ShellList.h"
#include "platform/win/Timer.h"

// A list item's tip, its caption on entry: a file's type and size, as listed, follow.
void addFileTip(ShellList& list, int row, std::wstring& tip);
// While the visit colouring is on, the item's background and boldness by the mark the rule
// gives its full path; an item without a path is drawn as it is.
void markVisits(const ShellList& list, int row, ShellList::ItemLook& look,
                const std::function<VisitMark(const std::wstring& path)>& rule);

// How the list's items present themselves beyond their names: the colours of visited items and
// of those touched today, the mark of those changed since the folder's last visit, the info tip
// of an item, and the list's tips cleared away where the user does not want them or no longer
// looks.
class ItemLook {
public:
    // visitCount: how often the item of a full path was visited; previousVisit: when the
    // folder shown was entered before, 0 for never; onPointerAway: each tick of the timer while
    // the pointer is not on the list.
    ItemLook(ShellList& list, std::function<int(const std::wstring& path)> visitCount,
             std::function<std::uint64_t()> previousVisit, std::function<void()> onPointerAway);

    // While the visit colouring is on: the background by the item's visit count, green when
    // touched today; bold when visited.
    void markItem(int row, ShellList::ItemLook& look) const;
    // While the visit colouring is on, after the list drew the row: a dot on the icon of an item
    // written or created since the folder's previous visit.
    void drawChangedMark(int row, HDC dc) const;

    // The list's tip goes while the list tips switch is off, while the main window is not the
    // active one, and once the pointer has left the list. Runs on a timer while awake.
    void clearTooltips();
    void setAwake(bool awake);

private:
    ShellList& list_;
    std::function<int(const std::wstring& path)> visitCount_;
    std::function<std::uint64_t()> previousVisit_;
    std::function<void()> onPointerAway_;
    Timer clearTimer_;
};
