#pragma once
#include <array>
#include <cstddef>

class Settings;

// The user's option switches of the settings menu: read from the settings by load(), stored at
// once on every change. Panes and the menus read the values here; the menus only show them.
class OptionSwitches {
public:
    enum class Switch {
        TreeTips,
        ListTips,
        QuickLaunchTips,
        SideListTips,
        ReopenTabs,
        NewTabAtCurrentFolder,
        DeleteWithoutAsking,
        HoverSwitchesGroup,
        VisitColouring,
    };
    static constexpr int count = int(Switch::VisitColouring) + 1;

    explicit OptionSwitches(const Settings& settings);

    // Takes the stored values; a missing or unreadable one is the switch's default.
    void load();
    bool isOn(Switch s) const { return on_[std::size_t(s)]; }
    void set(Switch s, bool on);

private:
    const Settings& settings_;
    std::array<bool, count> on_{};
};
