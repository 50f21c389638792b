#include "pane/ItemLook.h"

#include "core/Paths.h"
#include "files/FileUtil.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"

namespace {
constexpr unsigned clearTooltipsMs = 1589;

// Strictly inside: a pointer on the list's edge counts as gone.
bool pointerInside(HWND window) {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(window, &at);
    RECT client;
    GetClientRect(window, &client);
    return at.x > 0 && at.x < client.right && at.y > 0 && at.y < client.bottom;
}
}  // namespace

ItemLook::ItemLook(ShellList& list, HWND pane) : list_(list), pane_(pane), clearTimer_([this] { clearTooltips(); }) {
    clearTimer_.start(clearTooltipsMs);
}

void ItemLook::addInfoTip(int row, std::wstring& tip) const {
    const std::wstring folder = list_.path();
    if (folder.empty()) return;
    const std::wstring full = withTrailingBackslash(folder) + list_.displayName(row);
    if (fileutil::fileExists(full)) tip += L"\t\r" + fileutil::typeAndSizeTip(full);
}

void ItemLook::clearTooltips() {
    if (!switches().isOn(OptionSwitches::Switch::ListTips)) list_.hideToolTip();
    if (GetActiveWindow() != GetAncestor(pane_, GA_ROOT)) {
        list_.hideToolTip();
        return;
    }
    // The hover preview goes with the list's tip once the pane has one.
    if (!pointerInside(list_.listView())) list_.hideToolTip();
}
