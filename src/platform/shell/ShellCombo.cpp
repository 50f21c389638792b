/*
 * Shows the list's current folder and its ancestors in an extended combo box, inside a container
 * window that receives the combo's messages. A folder listener on the list rebuilds the entries
 * through followList, and a user's choice goes the other way, through pick to the list's
 * setFolder. The combo thus never changes its own entries on a pick: it waits for the list to
 * report the new folder.
 */
#include "platform/shell/ShellCombo.h"

#include <algorithm>

#include <commctrl.h>

#include "platform/win/OwnedWindow.h"

namespace {
constexpr wchar_t containerClass[] = L"TidewrenShellCombo";
// For a drop-down combo the window height includes the opened list, so WM_SIZE passes this and not
// the container's height.
constexpr int dropDownHeight = 400;

}  // namespace

ShellCombo::ShellCombo(HWND parent, ShellList& list) : list_(list) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
    registerWindowClass(containerClass, ownedWindowProc<ShellCombo>);
    // The result is not kept: hwnd_ has to be set during creation, through the `this` passed last,
    // because the combo box below is created inside it.
    CreateWindowExW(0, containerClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
    combo_ = CreateWindowExW(0, WC_COMBOBOXEXW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 0, 0,
                             dropDownHeight, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(combo_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(systemImageList(SHGFI_SMALLICON)));
    list_.addFolderListener([this] { followList(); });
    followList();
}

ShellCombo::~ShellCombo() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void ShellCombo::followList() {
    // Climbs from the folder to the Desktop, then reverses, so that an entry's index is also its
    // depth and its indent: the Desktop is 0 and the shown folder is last.
    entries_.clear();
    for (ShellLocation at = list_.folder();; at = at.parent()) {
        entries_.push_back(at);
        if (at.isDesktop()) break;
    }
    std::reverse(entries_.begin(), entries_.end());
    SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::wstring text = entries_[i].displayName();
        const int image = systemSmallIconIndex(entries_[i].idList().get());
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_INDENT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = INT_PTR(i);
        item.pszText = text.data();
        item.iIndent = int(i);
        item.iImage = item.iSelectedImage = image;
        SendMessageW(combo_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Setting the selection by message sends no CBN_SELCHANGE, so this does not call pick again.
    SendMessageW(combo_, CB_SETCURSEL, entries_.size() - 1, 0);
}

void ShellCombo::pick(int index) {
    // The reference passed points into entries_, which followList clears while setFolder is still
    // running.
    if (index >= 0 && index < entryCount()) list_.setFolder(entries_[size_t(index)]);
}

void ShellCombo::pickParent() {
    // With nothing selected this is CB_ERR, which is -1, so the test below covers that and the
    // Desktop at 0.
    const int shown = int(SendMessageW(combo_, CB_GETCURSEL, 0, 0));
    if (shown > 0) pick(shown - 1);
}

LRESULT ShellCombo::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        MoveWindow(combo_, 0, 0, LOWORD(lParam), dropDownHeight, TRUE);
        return 0;
    case WM_COMMAND:
        if (HWND(lParam) == combo_ && HIWORD(wParam) == CBN_SELCHANGE)
            pick(int(SendMessageW(combo_, CB_GETCURSEL, 0, 0)));
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
