/*
 * Reads which bars a pane shows from the settings, and ties one pane's buttons and splitter to
 * those settings. A button click changes the screen through a setter and then stores the choice,
 * while apply() calls the setters alone and so writes nothing. Splitter moves are stored only once
 * restoreSplitterPosition() has run.
 */
#include "pane/PaneOptions.h"

#include <string>
#include <utility>

#include "core/SettingValue.h"
#include "imaging/SmallIcons.h"
#include "platform/controls/Splitter.h"
#include "platform/controls/ToolBar.h"
#include "platform/win/ErrorReport.h"
#include "services/SettingKeys.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/TextTable.h"

PaneOptions PaneOptions::load(const Settings& settings) {
    return {settingToBool(settings.common(settingkeys::easyFilterBarShown), true),
            settingToBool(settings.common(settingkeys::statusPanelShown), true)};
}

PanelSwitches::PanelSwitches(Controls controls) : controls_(std::move(controls)) {
    ToolBar& filterBar = controls_.filterBar;
    statusPanelToggle_ = BarItemRef(filterBar, filterBar.addButton(texts().txtHideStatusPanel(),
                                                                   [this] { toggleStatusPanel(); },
                                                                   SmallIcons::hideStatusPanel));
    showEasyFilterButton_ = BarItemRef(filterBar, filterBar.addButton(L"\u25BD", [this] { showEasyFilterBar(); }));
    ToolBar& easyFilterBar = controls_.easyFilterBar;
    easyFilterBar.addButton(L"\u00D7", [this] { hideEasyFilterBar(); });
    controls_.treeListSplitter.onChange = guarded([this] { storeSplitterPosition(); });
    controls_.fitFilterBar();
}

// The splitter is held by reference and its handler captures this object, so the handler must be
// gone before the object is.
PanelSwitches::~PanelSwitches() { controls_.treeListSplitter.onChange = nullptr; }

void PanelSwitches::apply(const PaneOptions& options) {
    setEasyFilterBarShown(options.easyFilterBarShown);
    setStatusPanelShown(options.statusPanelShown);
}

void PanelSwitches::setStatusPanelShown(bool shown) {
    // The remembered value starts empty, which equals neither true nor false, so the first call
    // goes through whatever it asks for; a repeat of the same value ends here without a redraw.
    if (std::exchange(statusPanelShown_, shown) == shown) return;
    BarItem& toggle = statusPanelToggle_.item();
    toggle.caption = shown ? texts().txtHideStatusPanel() : texts().txtShowStatusPanel();
    toggle.imageIndex = shown ? SmallIcons::hideStatusPanel : SmallIcons::showStatusPanel;
    controls_.filterBar.refresh();
    controls_.showStatusPanel(shown);
}

void PanelSwitches::setEasyFilterBarShown(bool shown) {
    if (std::exchange(easyFilterBarShown_, shown) == shown) return;
    controls_.showEasyFilterBar(shown);
    showEasyFilterButton_.item().visible = !shown;
    controls_.filterBar.refresh();
    // Showing or hiding the button changes the room the filter bar needs, so it is fitted again.
    controls_.fitFilterBar();
}

void PanelSwitches::toggleStatusPanel() {
    // Until options are applied the panel counts as shown, so a first toggle hides it.
    const bool show = !statusPanelShown_.value_or(true);
    setStatusPanelShown(show);
    settings().setCommon(settingkeys::statusPanelShown, boolSettingText(show));
}

void PanelSwitches::showEasyFilterBar() {
    setEasyFilterBarShown(true);
    settings().setCommon(settingkeys::easyFilterBarShown, boolSettingText(true));
}

void PanelSwitches::hideEasyFilterBar() {
    setEasyFilterBarShown(false);
    settings().setCommon(settingkeys::easyFilterBarShown, boolSettingText(false));
}

void PanelSwitches::restoreSplitterPosition() {
    // Set before the move, so that a change reported by setPosition() is already stored. 300 is
    // the fallback handed to settingToInt().
    splitterRestored_ = true;
    controls_.treeListSplitter.setPosition(settingToInt(settings().common(settingkeys::paneSplitterPosition), 300));
}

void PanelSwitches::storeSplitterPosition() {
    // A tree folded away by the hot spot is no position: the next pane opens with the tree.
    const Splitter& splitter = controls_.treeListSplitter;
    // The position is shared by all panes, so moves before the restore must not overwrite it.
    if (splitterRestored_ && !splitter.collapsed())
        settings().setCommon(settingkeys::paneSplitterPosition, std::to_wstring(splitter.position()));
}
