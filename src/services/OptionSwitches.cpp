/*
 * Keeps the switches as an array of bools indexed by Switch, filled from the settings by load()
 * and updated by set(). Eight of them share a table of keys and defaults; the visit colouring goes
 * through its own pair of Settings methods.
 */
#include "services/OptionSwitches.h"

#include "core/SettingValue.h"
#include "services/SettingKeys.h"
#include "services/Settings.h"

namespace {
// By Switch; the visit colouring has a place of its own in the settings.
struct Stored {
    const wchar_t* key;
    bool defaultValue;
};
// Rows stand in the order of Switch, whose value is the index: ReopenTabs is 4, and so is its row.
// VisitColouring must stay last, as the table stops one short of count.
constexpr Stored stored[OptionSwitches::count - 1] = {
    {settingkeys::treeTips, true},
    {settingkeys::listTips, false},
    {settingkeys::quickLaunchTips, true},
    {settingkeys::sideListTips, true},
    {settingkeys::reopenTabs, true},
    {settingkeys::newTabAtCurrentFolder, false},
    {settingkeys::deleteWithoutAsking, false},
    {settingkeys::hoverSwitchesGroup, true},
};
}  // namespace

OptionSwitches::OptionSwitches(const Settings& settings) : settings_(settings) { load(); }

void OptionSwitches::load() {
    for (std::size_t i = 0; i < std::size(stored); ++i)
        on_[i] = settingToBool(settings_.common(stored[i].key), stored[i].defaultValue);
    on_[std::size_t(Switch::VisitColouring)] = settings_.visitColouringOn();
}

void OptionSwitches::set(Switch s, bool on) {
    if (s == Switch::VisitColouring)
        settings_.setVisitColouringOn(on);
    else
        settings_.setCommon(stored[std::size_t(s)].key, boolSettingText(on));
    on_[std::size_t(s)] = on;
}
