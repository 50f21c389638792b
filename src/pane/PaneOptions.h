#pragma once
#include <functional>
#include <optional>

#include "platform/controls/BarItem.h"

class Settings;
class Splitter;
class ToolBar;

// The pane options as stored: which of the pane's bars show.
struct PaneOptions {
    bool easyFilterBarShown = true;
    bool statusPanelShown = true;
    static PaneOptions load(const Settings& settings);
};

// The options on one pane: the status panel's switch and the easy filter bar's show and hide
// buttons, which store the user's choice, and the tree/list splitter, whose position is
// shared by all panes through the settings (the tree folded away by its hot spot is not stored).
class PanelSwitches {
public:
    // The windows it switches and where its buttons go; the pane lays them out.
    struct Controls {
        ToolBar& filterBar;
        ToolBar& easyFilterBar;
        Splitter& treeListSplitter;
        std::function<void(bool shown)> showStatusPanel, showEasyFilterBar;
        std::function<void()> fitFilterBar;  // after the filter bar's buttons changed
    };

    explicit PanelSwitches(Controls controls);
    ~PanelSwitches();
    PanelSwitches(const PanelSwitches&) = delete;
    PanelSwitches& operator=(const PanelSwitches&) = delete;

    // As stored: nothing is written back.
    void apply(const PaneOptions& options);
    void toggleStatusPanel();
    void showEasyFilterBar();
    void hideEasyFilterBar();
    // The stored position; from then on every move is stored, this one included.
    void restoreSplitterPosition();

    const BarItem& statusPanelToggle() const { return statusPanelToggle_.item(); }
    const BarItem& showEasyFilterButton() const { return showEasyFilterButton_.item(); }

private:
    void setStatusPanelShown(bool shown);
    void setEasyFilterBarShown(bool shown);
    void storeSplitterPosition();

    Controls controls_;
    BarItemRef statusPanelToggle_, showEasyFilterButton_;
    // As last applied: every tab opening applies the options to many panes again.
    std::optional<bool> statusPanelShown_, easyFilterBarShown_;
    bool splitterRestored_ = false;
};
