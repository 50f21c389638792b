/*
 * Builds and runs a small folder browser: a tool bar on top, a folder combo below it and a shell
 * list filling the rest. The combo is tied to the list, and the tool bar's buttons and the list's
 * callbacks lead to the same few methods. The active tab's pane is asked for anew at each use
 * through activePane_, because it can change or be absent between two clicks. Captions start empty
 * and come from applyCaptions, which must run again when the texts change.
 */
#include "app/SideFileList.h"

#include <shlobj.h>

#include "app/MessageDialog.h"
#include "core/VisitLogText.h"
#include "pane/FileOperations.h"
#include "pane/FolderPane.h"
#include "pane/ItemLook.h"
#include "pane/ListViews.h"
#include "platform/shell/IdList.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
constexpr int comboHeight = 24;
}  // namespace

SideFileList::SideFileList(HWND parent, ActivePane activePane)
    : panel_(parent),
      toolPanel_(panel_.handle()),
      listPanel_(panel_.handle()),
      bar_(toolPanel_.handle()),
      list_(listPanel_.handle(), backgroundWork()),
      combo_(listPanel_.handle(), list_),
      activePane_(std::move(activePane)) {
    Items& i = items_;
    using Style = ShellList::ViewStyle;
    // The items are made without text and kept as references, so applyCaptions can name them and
    // setView can move the check mark.
    i.smallIconsItem = BarItemRef(viewMenu_, viewMenu_.addCheck(L"", false, [this] { setView(Style::SmallIcon); }));
    i.listItem = BarItemRef(viewMenu_, viewMenu_.addCheck(L"", false, [this] { setView(Style::List); }));
    i.iconsItem = BarItemRef(viewMenu_, viewMenu_.addCheck(L"", false, [this] { setView(Style::Icon); }));
    i.upButton = BarItemRef(bar_, bar_.addButton(L"", [this] { goUp(); }));
    i.viewButton = BarItemRef(bar_, bar_.addDropDown(L"", viewMenu_));
    bar_.addSeparator();
    i.openInMainListButton = BarItemRef(bar_, bar_.addButton(L"", [this] { openInMainList(); }));
    i.openInSideListButton = BarItemRef(bar_, bar_.addButton(L"", [this] { takeActivePaneFolder(); }));
    i.newFolderButton = BarItemRef(bar_, bar_.addButton(L"", [this] { newFolder(); }));

    toolPanel_.setClient(bar_.handle());
    panel_.dockTop(toolPanel_.handle(), bar_.preferredHeight());
    panel_.setClient(listPanel_.handle());
    listPanel_.dockTop(combo_.handle(), comboHeight);
    listPanel_.setClient(list_.handle());

    list_.emptySpaceMenu = [this] { return emptySpaceMenu(); };
    list_.onRenameRefused = [](const ShellList::RenameRefusal& refusal) { showInformation(renameRefusalText(refusal)); };
    // A double click that leaves nothing selected fell on empty space and leads to the parent
    // folder.
    list_.onDoubleClick = [this] {
        if (list_.selectedCount() == 0) list_.goUp();
    };
    list_.onInfoTip = [this](int row, std::wstring& tip) {
        // The switch is read at each tip, so a change takes effect at once; with it off, the text
        // passed in is emptied.
        if (!switches().isOn(OptionSwitches::Switch::SideListTips)) {
            tip.clear();
            return;
        }
        addFileTip(list_, row, tip);
    };
    list_.onCustomDrawItem = [this](int row, ShellList::ItemLook& look) { markItem(row, look); };
    // Comes after the menu items exist, since setView writes their check marks.
    setView(Style::List);
}

void SideFileList::start() {
    list_.setIdList(specialFolderIdList(CSIDL_DRIVES).get());  // none gives the Desktop
}

void SideFileList::goUp() { combo_.pickParent(); }

void SideFileList::setView(ShellList::ViewStyle style) {
    using Style = ShellList::ViewStyle;
    // The three marks are set together, so exactly one is on for these styles, whether the change
    // came from the bar's menu or from the empty-space menu.
    items_.smallIconsItem->checked = style == Style::SmallIcon;
    items_.listItem->checked = style == Style::List;
    items_.iconsItem->checked = style == Style::Icon;
    list_.setViewStyle(style);
}

void SideFileList::openInMainList() {
    FolderPane* pane = activePane_();
    if (!pane) return;
    // A negative row means that nothing is selected, and the list's own folder is taken instead. A
    // selected item without a path is opened through its id list, but only if it is a folder;
    // other such items do nothing.
    const int row = list_.selectedIndex();
    const std::wstring path = row >= 0 ? list_.itemPath(row) : list_.path();
    // Virtual items and folders (the computer's drive list) have no path to open.
    if (!path.empty())
        pane->open(FolderTarget::atPath(path));
    else if (row < 0)
        pane->open(FolderTarget::atItem(list_.folder().idList().get()));
    else if (list_.isFolder(row))
        pane->open(FolderTarget::atItem(list_.itemIdList(row).get()));
}

void SideFileList::takeActivePaneFolder() {
    // Hands over the folder object rather than a path, so folders without a path can be taken over
    // too.
    if (FolderPane* pane = activePane_()) list_.setFolder(pane->list().folder());
}

void SideFileList::newFolder() { list_.createNewFolder(texts().txtNewFolder()); }

ShellMenu SideFileList::emptySpaceMenu() {
    using Style = ShellList::ViewStyle;
    const struct {
        const BarItemRef& item;
        Style style;
        const wchar_t* verb;
    } views[] = {{items_.smallIconsItem, Style::SmallIcon, L"ViewSmallIcons"},
                 {items_.listItem, Style::List, L"ViewList"},
                 {items_.iconsItem, Style::Icon, L"ViewIcon"}};
    EmptySpaceCommands commands;
    // Caption and check mark are copied from the bar's menu items, so both menus agree. The style
    // is captured by value because the views array is gone by the time a command runs.
    for (const auto& view : views)
        commands.views.push_back(
            {view.verb, view.item->caption, [this, style = view.style] { setView(style); }, view.item->checked});
    commands.sorts = sortChoices([this](SortColumn column) { return list_.table().sortColumn() == column; },
                                 [this](SortColumn column) { list_.sortByColumn(column); });
    commands.refresh = [this] { list_.refresh(); };
    commands.paste = [this] { list_.paste(); };
    return emptySpaceMenuOf(list_, std::move(commands));
}

void SideFileList::markItem(int row, ShellList::ItemLook& look) const {
    // Without an active pane the count is 0, and the mark then depends on whether the item was
    // touched today.
    markVisits(list_, row, look, [this, row](const std::wstring& path) {
        const FolderPane* pane = activePane_();
        const int count = pane ? pane->visitCountOf(path) : 0;
        return sideListVisitMark(count, list_.touchedToday(row));
    });
}

void SideFileList::applyCaptions() {
    const TextTable& t = texts();
    const Items& i = items_;
    const std::pair<const BarItemRef*, std::wstring> captions[] = {
        {&i.viewButton, t.txtView()},
        {&i.smallIconsItem, t.txtSmallIcon()},
        {&i.listItem, t.txtList()},
        {&i.iconsItem, t.txtIcon()},
        {&i.upButton, t.txtUp()},
        {&i.openInMainListButton, t.txtOpenInMainList()},
        {&i.openInSideListButton, t.txtOpenInSideList()},
        {&i.newFolderButton, t.txtNewFolder()},
    };
    for (const auto& [item, caption] : captions) (*item)->caption = caption;
    i.viewButton->hint = t.txtView();
    bar_.refresh();
    // The new captions may change the height the bar wants, so its panel is docked again after the
    // refresh.
    panel_.dockTop(toolPanel_.handle(), bar_.preferredHeight());
}

void SideFileList::setFont(HFONT font) {
    bar_.setFont(font);
    viewMenu_.setFont(font);
    SendMessageW(combo_.comboBox(), WM_SETFONT, WPARAM(font), TRUE);
}

void SideFileList::applySkinColours(const SkinColours& colours) {
    bar_.setColours(colours);
    bar_.refresh();
    viewMenu_.setColours(colours);
    for (Panel* panel : {&panel_, &toolPanel_, &listPanel_}) panel->setColour(colours.content);
}
