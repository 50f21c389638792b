/*
 * Keeps two bars and an icon in step with the list's selection by comparing before changing. The
 * constructor adds the labels and links and keeps their item numbers; refresh then works out each
 * state anew, and setLink and setCaption report whether anything differed, so that a bar is laid
 * out again only then. The links follow the pane state's selection, while the count and the item's
 * facts are read from the list itself.
 */
#include "pane/StatusPanel.h"

#include "core/Format.h"
#include "core/Paths.h"
#include "imaging/IconService.h"
#include "imaging/Imaging.h"
#include "imaging/SmallIcons.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ToolBar.h"
#include "platform/shell/ShellList.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
// The caption is a pointer to a text table method, so the table can be constant while the text
// itself is fetched when the panel is built.
struct LinkLook {
    std::wstring (TextTable::*caption)() const;
    SmallIcons::Slot active, inactive;
};
// By StatusPanel::Link.
constexpr LinkLook linkLooks[] = {
    {&TextTable::txtDelete, SmallIcons::deleteLink, SmallIcons::deleteLinkOff},
    {&TextTable::txtCopy, SmallIcons::copyLink, SmallIcons::copyLinkOff},
    {&TextTable::txtCut, SmallIcons::cutLink, SmallIcons::cutLinkOff},
    {&TextTable::txtPaste, SmallIcons::pasteLink, SmallIcons::pasteLinkOff},
    {&TextTable::txtProperty, SmallIcons::propertiesLink, SmallIcons::propertiesLinkOff},
};
}  // namespace

StatusPanel::StatusPanel(ShellList& list, Controls controls, const PaneState& state, Sources sources,
                         Actions actions)
    : list_(list), controls_(controls), state_(state), sources_(std::move(sources)) {
    ToolBar& info = controls_.infoBar;
    searchLabel_ = info.addLabel(L"");
    countLabel_ = info.addLabel(L"");
    info.addSeparator();
    nameLabel_ = info.addLabel(L"", true);
    typeLabel_ = info.addLabel(L"");
    modifiedLabel_ = info.addLabel(L"");
    // The labels must start hidden to match their empty captions: setCaption returns early when
    // the caption is unchanged, so a first empty caption would not hide them.
    for (int label : {searchLabel_, countLabel_, nameLabel_, typeLabel_, modifiedLabel_}) info.item(label).visible = false;
    ToolBar& bar = controls_.operationsBar;
    for (std::size_t i = 0; i < links_.size(); ++i) {
        links_[i] = bar.addButton((texts().*linkLooks[i].caption)(), std::move(actions[i]), linkLooks[i].inactive);
        // Disabled goes with the inactive picture given above. setLink changes the two together
        // and returns early when the enabled state already matches, so they have to agree from the
        // start.
        bar.item(links_[i]).enabled = false;
    }
    clearSelectionInfo();
}

const BarItem& StatusPanel::link(Link which) const { return controls_.operationsBar.item(links_[std::size_t(which)]); }
const BarItem& StatusPanel::countLabel() const { return controls_.infoBar.item(countLabel_); }
const BarItem& StatusPanel::searchLabel() const { return controls_.infoBar.item(searchLabel_); }
const BarItem& StatusPanel::nameLabel() const { return controls_.infoBar.item(nameLabel_); }
const BarItem& StatusPanel::typeLabel() const { return controls_.infoBar.item(typeLabel_); }
const BarItem& StatusPanel::modifiedLabel() const { return controls_.infoBar.item(modifiedLabel_); }

bool StatusPanel::setLink(Link which, bool enabled) {
    BarItem& item = controls_.operationsBar.item(links_[std::size_t(which)]);
    const LinkLook& look = linkLooks[std::size_t(which)];
    if (item.enabled == enabled) return false;
    item.enabled = enabled;
    item.imageIndex = enabled ? look.active : look.inactive;
    return true;
}

// Returns true when the caption differed, which tells the caller to refresh the bar; the layout is
// not redone here, so that several captions can share one refresh.
bool StatusPanel::setCaption(ToolBar& bar, int item, const std::wstring& caption) {
    BarItem& label = bar.item(item);
    if (label.caption == caption) return false;
    label.caption = caption;
    label.visible = !caption.empty();  // no room taken, nothing in the chevron's drop-down
    return true;
}

void StatusPanel::refresh() {
    const std::size_t operable = state_.selection.size();
    bool changed = setLink(Link::Paste, sources_.canPaste());
    // The |= calls setLink for each link even when changed is already true; a short-circuiting ||
    // would leave later links stale.
    for (Link link : {Link::Delete, Link::Cut, Link::Copy}) changed |= setLink(link, operable >= 1);
    changed |= setLink(Link::Properties, operable == 1);
    // The bars are laid out again only when something changed: this runs three times a second.
    if (changed) controls_.operationsBar.refresh();
    showSearchProgress();
    const int selected = list_.selectedCount();
    ToolBar& infoBar = controls_.infoBar;
    if (setCaption(infoBar, countLabel_, fillFormat(texts().txtFilesSelectedFmt(), {std::to_wstring(selected)})))
        infoBar.refresh();
    if (selected == 1)
        showSelectedItem();
    else if (selected == 0)
        clearSelectionInfo();
}

// For a plain folder the caption stays empty, which hides the label. Once a search has ended, the
// count of finds remains and the folder being walked is dropped.
void StatusPanel::showSearchProgress() {
    std::wstring caption;
    if (list_.isSearch()) {
        const FolderContents& search = list_.contents();
        caption = fillFormat(texts().txtSearchFoundFmt(), {std::to_wstring(search.items().size())});
        if (search.searching())
            caption += L"  " + fillFormat(texts().txtSearchWalkingFmt(), {withoutTrailingBackslash(search.searchWalking())});
    }
    if (setCaption(controls_.infoBar, searchLabel_, caption)) controls_.infoBar.refresh();
}

void StatusPanel::showSelectedItem() {
    // Callers outside refresh may come with any selection, so the count is checked again here.
    if (list_.selectedCount() != 1) return;
    const int row = list_.selectedIndex();
    // The icon is made once per item; the facts are cheap and follow a renamed or changed item.
    if (const std::wstring item = list_.itemPath(row) + L"|" + list_.displayName(row); item != shownItem_) {
        // The key joins path and display name, so a change in either gives a new icon, while
        // repeated ticks on the same item skip the icon work.
        shownItem_ = item;
        showIcon(row);
    }
    std::wstring type, modified;
    // An item that is not operable shows its name alone: type and date stay empty and their labels
    // are hidden. A folder gets its type without a size.
    if (sources_.isOperable(row)) {
        type = list_.typeText(row);
        if (!list_.isFolder(row)) type += L"  ,  " + list_.sizeText(row);
        modified = fillFormat(texts().txtModifiedFmt(), {list_.modifiedText(row)});
    }
    ToolBar& bar = controls_.infoBar;
    bool changed = setCaption(bar, nameLabel_, list_.displayName(row));
    changed |= setCaption(bar, typeLabel_, type);
    changed |= setCaption(bar, modifiedLabel_, modified);
    if (changed) bar.refresh();
}

void StatusPanel::clearSelectionInfo() {
    // Forgetting the item makes showSelectedItem call showIcon again when the same item is
    // selected next; otherwise the picture hidden below would stay hidden.
    shownItem_.clear();
    ToolBar& bar = controls_.infoBar;
    bool changed = false;
    for (int label : {nameLabel_, typeLabel_, modifiedLabel_}) changed |= setCaption(bar, label, L"");
    if (changed) bar.refresh();
    const HWND icon = controls_.icon.handle();
    // The style bit is the window's own, whereas IsWindowVisible also answers false when a parent
    // is hidden. The icon is therefore hidden even while the panel itself is not showing.
    if (GetWindowLongW(icon, GWL_STYLE) & WS_VISIBLE) ShowWindow(icon, SW_HIDE);
}

void StatusPanel::showIcon(int row) {
    if (row < 0 || row >= list_.count()) return;
    // The local owns the id list, so the pointer passed to the icon service stays valid during the
    // call.
    const IdList item = list_.itemIdList(row);
    const int index = iconService().systemIconIndex(item.get(), false);
    PictureBox& box = controls_.icon;
    box.setPicture(iconService().systemIconBitmap(index, 32));
    // Shown only after the new picture is set, so the box does not reappear with the previous
    // item's icon.
    if (!IsWindowVisible(box.handle())) ShowWindow(box.handle(), SW_SHOW);
}
