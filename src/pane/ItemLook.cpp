#include "pane/ItemLook.h"

#include "core/Paths.h"
#include "files/FileUtil.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"

namespace {
constexpr unsigned clearTooltipsMs = 1589;
}  // namespace

ItemLook::ItemLook(ShellList& list, std::function<void()> onPointerAway)
    : list_(list), onPointerAway_(std::move(onPointerAway)), clearTimer_([this] { clearTooltips(); }) {
    clearTimer_.start(clearTooltipsMs);
}

void ItemLook::addInfoTip(int row, std::wstring& tip) const {
    const std::wstring folder = list_.path();
    if (folder.empty()) return;
    const std::wstring full = withTrailingBackslash(folder) + list_.displayName(row);
    if (fileutil::fileExists(full)) tip += L"\t\r" + fileutil::typeAndSizeTip(full);
}

void ItemLook::clearTooltips() {
    list_.hideToolTipWhenAway(switches().isOn(OptionSwitches::Switch::ListTips));
    if (!list_.pointerInside()) onPointerAway_();
}
