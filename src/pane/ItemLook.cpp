#include "pane/ItemLook.h"

#include "core/Paths.h"
#include "core/VisitLogText.h"
#include "files/FileUtil.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"

namespace {
constexpr unsigned clearTooltipsMs = 1589;
}  // namespace

ItemLook::ItemLook(ShellList& list, std::function<int(const std::wstring& path)> visitCount,
                   std::function<void()> onPointerAway)
    : list_(list),
      visitCount_(std::move(visitCount)),
      onPointerAway_(std::move(onPointerAway)),
      clearTimer_([this] { clearTooltips(); }) {
    clearTimer_.start(clearTooltipsMs);
}

void markVisits(const ShellList& list, int row, ShellList::ItemLook& look,
                const std::function<VisitMark(const std::wstring& path)>& rule) {
    if (!switches().isOn(OptionSwitches::Switch::VisitColouring)) return;
    const std::wstring path = list.itemPath(row);
    if (path.empty()) return;
    const VisitMark mark = rule(path);
    if (mark.background) look.background = COLORREF(*mark.background);
    if (mark.bold) look.fontStyle = ShellList::ItemLook::Bold;
}

void ItemLook::markItem(int row, ShellList::ItemLook& look) const {
    markVisits(list_, row, look, [this, row](const std::wstring& path) {
        return paneVisitMark(visitCount_(path), list_.touchedToday(row));
    });
}

void addFileTip(ShellList& list, int row, std::wstring& tip) {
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
    if (!list_.pointerInside()) onPointerAway_();
}
