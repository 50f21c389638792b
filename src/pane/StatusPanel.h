#pragma once
#include <array>
#include <functional>
#include <vector>

#include "pane/PaneState.h"

class PictureBox;
class ShellList;
class ToolBar;
struct BarItem;

// The status panel below the list: the five file-operation links, each with its picture in
// colour while it can act and grey otherwise, the selection count, and the icon, name, type and
// date of the one item selected, however it was chosen.
class StatusPanel {
public:
    enum class Link { Delete, Copy, Cut, Paste, Properties };
    // What the panel needs of the pane's other parts.
    struct Sources {
        std::function<bool()> canPaste;
        std::function<bool(int row)> isOperable;
    };
    using Actions = std::array<std::function<void()>, 5>;  // by Link
    // The panel's rows: the version, the selection count and the chosen item's facts above,
    // the links below, and the chosen item's icon at the left.
    struct Controls {
        ToolBar& infoBar;
        ToolBar& operationsBar;
        PictureBox& icon;
    };

    // The selection it counts is the state's, as last looked at.
    StatusPanel(ShellList& list, Controls controls, const PaneState& state, Sources sources, Actions actions);
    StatusPanel(const StatusPanel&) = delete;
    StatusPanel& operator=(const StatusPanel&) = delete;

    // On the pane's state tick: the links and their pictures, the count, and the facts of the
    // one item selected (none when it is not one).
    void refresh();
    // At once, as after a mouse button went up in the list: the facts of the one selected item.
    void showSelectedItem();
    void clearSelectionInfo();
    // A search's count of finds and the folder its walk is in; nothing for a folder.
    void showSearchProgress();

    const BarItem& link(Link which) const;
    const BarItem& countLabel() const;
    const BarItem& searchLabel() const;
    const BarItem& nameLabel() const;
    const BarItem& typeLabel() const;
    const BarItem& modifiedLabel() const;

private:
    // True when it changed.
    bool setLink(Link which, bool enabled);
    // The row's icon in the picture box, which shows from then on.
    void showIcon(int row);
    static bool setCaption(ToolBar& bar, int item, const std::wstring& caption);

    ShellList& list_;
    Controls controls_;
    const PaneState& state_;
    Sources sources_;
    std::wstring shownItem_;  // whose facts and icon show
    std::array<int, 5> links_{};
    int searchLabel_ = -1, countLabel_ = -1, nameLabel_ = -1, typeLabel_ = -1, modifiedLabel_ = -1;
};
