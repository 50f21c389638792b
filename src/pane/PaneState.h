#pragma once
#include <string>
#include <vector>

// An item the user selected that the file operations may act on.
struct SelectedItem {
    int row;  // where it stood when last looked at
    std::wstring path;
};

// What several parts of a pane read and one of them keeps: the folder pane owns it, the list
// views keep it up to date, the others get it read-only.
struct PaneState {
    // The list holds its folder's items; no selection is tracked before.
    bool listFilled = false;
    // The held items are shown again through the filters: the rows are made anew, and no
    // selection is tracked meanwhile.
    bool refiltering = false;
    // The operable items the list shows selected, in the order they became selected (those
    // selected otherwise, all at once or by the program, after them in row order).
    std::vector<SelectedItem> selection;
};
