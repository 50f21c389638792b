/*
 * Builds the settings and help menus on their tool bar and keeps a reference to each item. The
 * constructor makes nearly all items with empty captions, so applyCaptions has to run before they
 * can be read. The switch values live in OptionSwitches: showSwitches copies them into the check
 * marks, and a click writes the new mark back. The skin item's caption is written by both
 * applyCaptions and showSkinName, and the later call wins.
 */
#include "app/MainMenus.h"

#include <utility>

#include "platform/win/ErrorReport.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
using Switch = OptionSwitches::Switch;

// The check items and the switch each shows.
struct SwitchItem {
    // A pointer to member, so one constant table serves both the constructor's click handlers and
    // showSwitches.
    BarItemRef MainMenus::Items::*item;
    Switch value;
};
// A new check item needs a row here; without one its click stores nothing and showSwitches leaves
// its mark alone.
constexpr SwitchItem switchItems[] = {
    {&MainMenus::Items::visitColouringSwitch, Switch::VisitColouring},
    {&MainMenus::Items::treeTipsSwitch, Switch::TreeTips},
    {&MainMenus::Items::listTipsSwitch, Switch::ListTips},
    {&MainMenus::Items::quickLaunchTipsSwitch, Switch::QuickLaunchTips},
    {&MainMenus::Items::sideListTipsSwitch, Switch::SideListTips},
    {&MainMenus::Items::reopenTabsSwitch, Switch::ReopenTabs},
    {&MainMenus::Items::newTabAtCurrentFolderSwitch, Switch::NewTabAtCurrentFolder},
    {&MainMenus::Items::deleteWithoutAskingSwitch, Switch::DeleteWithoutAsking},
    {&MainMenus::Items::hoverSwitchesGroupSwitch, Switch::HoverSwitchesGroup},
};
}  // namespace

// updateCheck is captured by reference in the click handlers, so it must outlive the menus. The
// two callbacks are moved into their handlers.
MainMenus::MainMenus(HWND parent, HWND skinPicker, std::function<void()> clearVisitLog,
                     std::function<void()> visitColouringChanged, UpdateCheck& updateCheck)
    : bar_(std::make_unique<ToolBar>(parent)) {
    for (PopupMenu* menu : {&settingsMenu_, &skinMenu_, &tooltipMenu_, &startupMenu_, &helpMenu_})
        menu->setFont(texts().uiFont());
    bar_->setFont(texts().uiFont());

    Items& i = items_;
    // Starts unchecked and without a caption; showSwitches and applyCaptions fill in both later.
    auto check = [](PopupMenu& menu) { return BarItemRef(menu, menu.addCheck(L"", false)); };
    skinMenu_.addContainer(skinPicker);
    i.skinMenuItem = BarItemRef(settingsMenu_, settingsMenu_.addSubMenu(L"", skinMenu_));
    settingsMenu_.addSeparator();
    i.visitColouringSwitch = check(settingsMenu_);
    i.clearVisitLogItem = BarItemRef(settingsMenu_, settingsMenu_.addButton(L""));
    i.clearVisitLogItem->onClick = guarded(std::move(clearVisitLog));
    settingsMenu_.addSeparator();
    i.tooltipMenuItem = BarItemRef(settingsMenu_, settingsMenu_.addSubMenu(L"", tooltipMenu_));
    i.treeTipsSwitch = check(tooltipMenu_);
    i.listTipsSwitch = check(tooltipMenu_);
    i.quickLaunchTipsSwitch = check(tooltipMenu_);
    i.sideListTipsSwitch = check(tooltipMenu_);
    settingsMenu_.addSeparator();
    i.startupMenuItem = BarItemRef(settingsMenu_, settingsMenu_.addSubMenu(L"", startupMenu_));
    i.reopenTabsSwitch = check(startupMenu_);
    i.newTabAtCurrentFolderSwitch = check(settingsMenu_);
    settingsMenu_.addSeparator();
    i.deleteWithoutAskingSwitch = check(settingsMenu_);
    i.hoverSwitchesGroupSwitch = check(settingsMenu_);
    // A check item has changed its state when its click runs.
    for (const SwitchItem& s : switchItems) {
        // The item reference and the switch value are copied into the handler, because the loop's
        // variables are gone by the time of a click.
        const BarItemRef item = i.*s.item;
        item->onClick = guarded([item, value = s.value] { switches().set(value, item->checked); });
    }
    // Replaces the handler the loop has just given this item, so it must stay after the loop, or
    // the callback would be lost. The value is stored first, so that the callback's redraw already
    // sees the new setting.
    i.visitColouringSwitch->onClick = guarded([item = i.visitColouringSwitch, changed = std::move(visitColouringChanged)] {
        switches().set(Switch::VisitColouring, item->checked);
        changed();
    });

    i.topTipsItem = BarItemRef(helpMenu_, helpMenu_.addButton(L""));
    helpMenu_.addSeparator();
    i.helpItem = BarItemRef(helpMenu_, helpMenu_.addButton(L""));
    i.homePageItem = BarItemRef(helpMenu_, helpMenu_.addButton(L""));
    helpMenu_.addSeparator();
    i.aboutItem = BarItemRef(helpMenu_, helpMenu_.addButton(L""));
    i.topTipsItem->onClick = guarded([&updateCheck] { updateCheck.openTopTips(); });
    i.helpItem->onClick = guarded([&updateCheck] { updateCheck.openHelp(); });
    i.homePageItem->onClick = guarded([&updateCheck] { updateCheck.openHomePage(); });
    i.aboutItem->onClick = guarded([&updateCheck] { updateCheck.openAbout(); });

    // The one caption fixed here; applyCaptions has no row for this button.
    i.settingsButton = BarItemRef(*bar_, bar_->addDropDown(L"设置", settingsMenu_));
    i.checkUpdatesButton = BarItemRef(*bar_, bar_->addButton(L"", guarded([&updateCheck] { updateCheck.requestCheck(); })));
    bar_->addSeparator();
    i.helpButton = BarItemRef(*bar_, bar_->addDropDown(L"", helpMenu_));
}

// Puts the current texts on the items and can be run again. It sets the skin item back to the bare
// word, so a skin name shown earlier is gone until showSkinName runs.
void MainMenus::applyCaptions() {
    const TextTable& t = texts();
    const Items& i = items_;
    const std::pair<const BarItemRef*, std::wstring> captions[] = {
        {&i.clearVisitLogItem, t.txtClearNavigationLog()},
        {&i.visitColouringSwitch, t.txtIntelligentColor()},
        {&i.tooltipMenuItem, t.txtTooltip()},
        {&i.treeTipsSwitch, t.txtFolderTree()},
        {&i.listTipsSwitch, t.txtMainFileList()},
        {&i.quickLaunchTipsSwitch, t.txtQuickLaunchList()},
        {&i.sideListTipsSwitch, t.txtSideFileList()},
        {&i.reopenTabsSwitch, t.txtClosedFolders()},
        {&i.startupMenuItem, t.txtLoadAtStartup()},
        {&i.newTabAtCurrentFolderSwitch, t.txtNewTabAtCurrentFolder()},
        {&i.helpButton, t.txtHelp()},
        {&i.helpItem, t.txtHelp()},
        {&i.homePageItem, t.txtVisitHomepage()},
        {&i.checkUpdatesButton, t.txtCheckUpdates()},
        {&i.aboutItem, t.txtAbout()},
        {&i.topTipsItem, t.txtTopTips()},
        {&i.deleteWithoutAskingSwitch, t.txtShiftDeleteNoConfirm()},
        {&i.skinMenuItem, t.txtSkin()},
        {&i.hoverSwitchesGroupSwitch, t.txtMouseMoveSwitchGroups()},
    };
    for (const auto& [item, caption] : captions) (*item)->caption = caption;
    bar_->refresh();
}

// Reads OptionSwitches as it stands, so the switches must be loaded first.
void MainMenus::showSwitches() {
    for (const SwitchItem& s : switchItems) (items_.*s.item)->checked = switches().isOn(s.value);
}

// Built from the text table and not from the present caption, so repeated calls don't pile up
// names: with the word "Skin" and the name "Blue" it gives "Skin(Blue)".
void MainMenus::showSkinName(const std::wstring& displayName) {
    items_.skinMenuItem->caption = texts().txtSkin() + L"(" + displayName + L")";
}

void MainMenus::applySkinColours(const SkinColours& colours) {
    bar_->setColours(colours);
    bar_->refresh();  // takes the new hint colour
    // The menus are listed by hand here and in the constructor; a new one must join both lists to
    // get its font and its colours.
    for (PopupMenu* menu : {&settingsMenu_, &skinMenu_, &tooltipMenu_, &startupMenu_, &helpMenu_})
        menu->setColours(colours);
}
