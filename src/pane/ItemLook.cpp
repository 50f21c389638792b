/*
 * Gives list rows their visit colours, a dot for items changed since the previous visit and extra
 * tip lines, and runs the timer that clears tips. Visit counts and the previous visit's time are
 * asked for through callbacks at each use, so nothing here has to be renewed when they change.
 */
#include "pane/ItemLook.h"

#include <algorithm>

#include "core/Paths.h"
#include "core/VisitLogText.h"
#include "files/FileUtil.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"

namespace {
constexpr unsigned clearTooltipsMs = 1589;
}  // namespace

ItemLook::ItemLook(ShellList& list, std::function<int(const std::wstring& path)> visitCount,
                   std::function<std::uint64_t()> previousVisit, std::function<void()> onPointerAway)
    : list_(list),
      visitCount_(std::move(visitCount)),
      previousVisit_(std::move(previousVisit)),
      onPointerAway_(std::move(onPointerAway)),
      clearTimer_([this] { clearTooltips(); }) {
    clearTimer_.start(clearTooltipsMs);
}

// The switch and the path lookup are handled here and the colours are left to the rule, which is
// not asked about a row without a path.
void markVisits(const ShellList& list, int row, ShellList::ItemLook& look,
                const std::function<VisitMark(const std::wstring& path)>& rule) {
    if (!switches().isOn(OptionSwitches::Switch::VisitColouring)) return;
    const std::wstring path = list.itemPath(row);
    if (path.empty()) return;
    const VisitMark mark = rule(path);
    // What the mark leaves unset keeps the look the caller passed in.
    if (mark.background) look.background = COLORREF(*mark.background);
    if (mark.bold) look.fontStyle = ShellList::ItemLook::Bold;
}

void ItemLook::markItem(int row, ShellList::ItemLook& look) const {
    markVisits(list_, row, look, [this, row](const std::wstring& path) {
        return paneVisitMark(visitCount_(path), list_.touchedToday(row));
    });
}

void ItemLook::drawChangedMark(int row, HDC dc) const {
    if (!switches().isOn(OptionSwitches::Switch::VisitColouring) ||
        !changedSinceVisit(previousVisit_(), list_.writeTime(row), list_.createTime(row)))
        return;
    RECT icon;
    if (!ListView_GetItemRect(list_.listView(), row, &icon, LVIR_ICON)) return;
    // Small on a small icon, a little larger on big ones and pictures.
    const int size = std::clamp(int(std::min(icon.right - icon.left, icon.bottom - icon.top)) / 4, 7, 12);
    // The stock DC brush and pen take their colours from the DC, so nothing is created or deleted,
    // but the old objects must go back afterwards.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
    // The white ring keeps the dot apart from any background under it.
    SetDCPenColor(dc, RGB(255, 255, 255));
    SetDCBrushColor(dc, COLORREF(changedMarkColour));
    // Two pixels more than the size leave room for the ring: an icon area 16 pixels across gives
    // 4, raised to 7, and a box of 9; one of 48 gives 12 and a box of 14.
    Ellipse(dc, icon.left, icon.top, icon.left + size + 2, icon.top + size + 2);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

void addFileTip(ShellList& list, int row, std::wstring& tip) {
    // Folders, and lists whose contents have no folder path, keep their tip as it came.
    if (list.contents().folderPath().empty() || list.isFolder(row)) return;
    tip += L"\t\r" + list.typeText(row) + L"\t\r" + fileutil::localFileSizeText(list.fileSize(row));
}

void ItemLook::setAwake(bool awake) {
    if (awake)
        clearTimer_.start(clearTooltipsMs);
    else
        clearTimer_.stop();
}

void ItemLook::clearTooltips() {
    list_.hideToolTipWhenAway(switches().isOn(OptionSwitches::Switch::ListTips));
    // This runs at every tick while the pointer is outside, not once as it leaves, so the callback
    // must bear being repeated.
    if (!list_.pointerInside()) onPointerAway_();
}
