/*
 * Turns each pointer move over the list into a state of the one preview window: hidden, moved
 * along, or filled for another item. Each check that fails hides the window, so no item's preview
 * outlasts the pointer's leaving its name.
 */
#include "pane/HoverPreview.h"

#include <commctrl.h>

#include "imaging/PreviewWindow.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"

namespace {
// Where the window's top left lies from the pointer, clear of the cursor's picture.
constexpr POINT offsetFromPointer{12, 18};
}  // namespace

HoverPreview::HoverPreview(ShellList& list, PreviewWindow& window) : list_(list), window_(window) {}

void HoverPreview::onPointerMoved(POINT at, bool shiftHeld) {
    if (!switches().isOn(OptionSwitches::Switch::ListTips) && !shiftHeld) {
        window_.hide();
        return;
    }
    LVHITTESTINFO hit{};
    hit.pt = at;
    const int row = int(SendMessageW(list_.listView(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // The hit test gives -1 off the items, and the label flag leaves out a pointer on the icon.
    if (row < 0 || row >= list_.count() || !(hit.flags & LVHT_ONITEMLABEL)) {
        window_.hide();
        return;
    }
    POINT screen = at;
    ClientToScreen(list_.listView(), &screen);
    window_.moveTo({screen.x + offsetFromPointer.x, screen.y + offsetFromPointer.y});
    const std::wstring path = list_.itemPath(row);
    if (path.empty()) {
        window_.hide();
        return;
    }
    // The path tells whether the item changed, so moves along one name only shift the window.
    if (!window_.shown() || window_.item() != path) window_.showFor(path, list_.sizeText(row), list_.typeText(row));
    if (!window_.shown()) window_.show();
}

void HoverPreview::hideWhenAway() {
    if (IsWindowVisible(list_.listView()) && !list_.pointerInside()) window_.hide();
}
