#pragma once
#include <vector>

#include "platform/shell/ShellList.h"

// A folder combo linked to a shell list: the list's folder and its ancestors, the Desktop
// first, each indented one step deeper; picking one opens it in the list.
class ShellCombo {
public:
    ShellCombo(HWND parent, ShellList& list);
    ~ShellCombo();
    ShellCombo(const ShellCombo&) = delete;
    ShellCombo& operator=(const ShellCombo&) = delete;

    HWND handle() const { return hwnd_; }    // the container, to place and size
    HWND comboBox() const { return combo_; }  // the extended combo box inside it

    int entryCount() const { return int(entries_.size()); }
    const ShellLocation& entry(int index) const { return entries_[size_t(index)]; }
    // Opens the entry in the list, as picking it does.
    void pick(int index);
    // Up one level through the combo: opens the entry above the shown one, as each entry is
    // indented one step deeper than the one before; nothing on the first entry or with none shown.
    void pickParent();

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void followList();

    HWND hwnd_ = nullptr;
    HWND combo_ = nullptr;
    ShellList& list_;
    std::vector<ShellLocation> entries_;
};
