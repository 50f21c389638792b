/*
 * Decides which place the list shows and keeps the way back. open sends a target to the list by
 * its kind, and plain paths go through openPlace, which looks on disk first and tells the user
 * when nothing is there. Back, Forward and the history slots end in openPlace too, while remember
 * records a folder shown and rewrites the drop-down's slots. A start folder waits from
 * openWhenReady until openFirstFolder or openStartFolder takes it, once. New tabs are asked of the
 * pane's host and do not touch this list.
 */
#include "pane/Navigation.h"

#include <utility>

#include "core/Format.h"
#include "core/Paths.h"
#include "files/FileUtil.h"
#include "imaging/Imaging.h"
#include "imaging/SmallIcons.h"
#include "pane/PaneHost.h"
#include "platform/controls/ToolBar.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellLocation.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/TextTable.h"

Navigation::Navigation(ShellList& list, ToolBar& pathBar, ToolBar& viewsBar, PaneHost& host,
                       std::function<void()> nameTab)
    : list_(list), host_(host), nameTab_(std::move(nameTab)) {
    const HFONT font = texts().uiFont();
    // History: ten hidden slots, shown as they are used.
    historyMenu_.setImageList(smallIcons().list());
    historyMenu_.setFont(font);
    for (int k = 0; k < PaneHistory::slotCount; ++k) {
        // The button knows only its slot number; the path is looked up at the click, so remember
        // can refill the slots without new handlers.
        historyItems_[size_t(k)] = BarItemRef(
            historyMenu_, historyMenu_.addButton(L"", [this, k] { goToHistorySlot(k); }, SmallIcons::currentHistoryEntry));
        historyItems_[size_t(k)]->visible = false;
    }
    // Both arrows drop down the same menu; they differ only in what a click does.
    pathBar.item(pathBar.addDropDown(L"\u2190", historyMenu_)).onClick = [this] { goBack(); };
    pathBar.item(pathBar.addDropDown(L"\u2192", historyMenu_)).onClick = [this] { goForward(); };

    newTabMenu_.setFont(font);
    fillNewTabMenu();
    // Refilled at each popup, because the closed tabs change between two openings.
    newTabMenu_.onPopup = [this] { fillNewTabMenu(); };
    viewsBar.item(viewsBar.addDropDown(texts().txtNewTab(), newTabMenu_)).onClick = [this] { openNewTab(); };
}

// The order of the tests decides: an id list wins over a path, and a search over a name to select.
// That name is joined to its folder, as C:\\Docs and a.txt to C:\\Docs\\a.txt, and openPlace takes
// the two apart again. A blank target does nothing.
void Navigation::open(const FolderTarget& target) {
    if (target.item())
        list_.setIdList(target.item());
    else if (target.isSearch())
        list_.search(target.path(), target.searchText());
    else if (!target.selectName().empty())
        openPlace(withTrailingBackslash(target.path()) + target.selectName());
    else if (!target.isBlank())
        openPlace(target.path());
}

bool Navigation::openPlace(const std::wstring& path) {
    if (fileutil::directoryExists(path)) {
        list_.setPath(path);
    } else if (fileutil::fileExists(path)) {
        list_.setPath(getParentFolder(path), lastFolderName(path));
    } else {
        host_.showMessage(fillFormat(texts().txtPathNotFoundFmt(), {path}));
        return false;
    }
    return true;
}

void Navigation::remember(const std::wstring& path) {
    history_.record(path);
    const auto& entries = history_.entries();
    for (int k = 0; k < PaneHistory::slotCount; ++k) {
        BarItem& slot = historyItems_[size_t(k)].item();
        // With three entries slots 0 to 2 show; the rest are hidden and their captions emptied.
        slot.visible = k < int(entries.size());
        slot.caption = slot.hint = slot.visible ? entries[size_t(k)] : std::wstring();
        slot.imageIndex = k == history_.current() ? SmallIcons::currentHistoryEntry : SmallIcons::historyEntry;
    }
}

void Navigation::goToHistorySlot(int slot) {
    if (const auto path = history_.slot(slot)) openPlace(*path);
}

void Navigation::goBack() {
    // Back goes one slot down and Forward one up: from slot 2 to 1 or 3. At either end the call
    // does nothing.
    if (history_.current() > 0) goToHistorySlot(history_.current() - 1);
}

void Navigation::goForward() {
    if (history_.current() < history_.lastUsedIndex()) goToHistorySlot(history_.current() + 1);
}

void Navigation::goUp() { list_.goUp(); }

void Navigation::openWhenReady(FolderTarget target) {
    // A blank target leaves one handed over earlier in place.
    if (!target.isBlank()) startFolder_ = std::move(target);
}

bool Navigation::isDesktop(const FolderTarget& target) const {
    // A target with an id list is not recognised as the Desktop. The host's path must end in a
    // backslash as well, or the two could never be equal.
    return !target.item() && withTrailingBackslash(target.path()) == host_.desktopPath();
}

void Navigation::openFirstFolder() {
    // For a start folder elsewhere the Desktop is skipped. When the start folder is the Desktop
    // itself it is listed here, and openStartFolder then only names the tab, unless there is an
    // item to select.
    if (!startFolder_ || isDesktop(*startFolder_)) list_.setFolder(ShellLocation());
    openStartFolder();
}

void Navigation::openStartFolder() {
    if (!startFolder_) return;
    // Taken out before it is opened, so that a second call finds nothing and startFolder() is
    // already empty while the list loads.
    const FolderTarget target = *std::exchange(startFolder_, std::nullopt);
    if (target.item())
        list_.setIdList(target.item());
    else if (target.isSearch())
        list_.search(target.path(), target.searchText());
    else if (!isDesktop(target) || !target.selectName().empty())
        list_.setFolder(ShellLocation::fromPath(target.path()), target.readAhead(), target.selectName());
    else
        nameTab_();  // shown already; the tab must not stay "Loading..."
}

void Navigation::openNewTab() {
    if (switches().isOn(OptionSwitches::Switch::NewTabAtCurrentFolder))
        openNewTabHere();
    else
        host_.openTab(FolderTarget::blank());
}

void Navigation::openNewTabHere() {
    const int row = list_.selectedIndex();
    if (row < 0) {
        // A place without a path can only be handed on by its id list.
        if (const std::wstring path = list_.path(); !path.empty())
            host_.openTab(FolderTarget::atPath(path));
        else
            host_.openTab(FolderTarget::atItem(list_.folder().idList().get()));
    } else if (list_.isFileSystem(row)) {
        // The item's folder; a drive root is its own.
        host_.openTab(FolderTarget::atPath(getParentFolder(list_.itemPath(row))));
    } else {
        // Held in a local so that the pointer from get() stays valid during the call.
        const IdList item = list_.itemIdList(row);
        host_.openTab(FolderTarget::atItem(item.get()));
    }
}

void Navigation::openSearchTab(const std::wstring& text) {
    const std::wstring path = list_.path();
    if (path.empty() || !list_.folder().isFileSystemFolder()) {
        host_.showMessage(texts().txtSearchNeedsFolder());
        return;
    }
    host_.openTab(FolderTarget::searchIn(path, text));
}

void Navigation::openTabShowing(const std::wstring& itemPath) { host_.openTab(FolderTarget::showingItem(itemPath)); }

void Navigation::fillNewTabMenu() {
    newTabMenu_.clear();
    newTabMenu_.addButton(texts().txtNewTabFromHere(), [this] { openNewTabHere(); });
    newTabMenu_.addButton(texts().txtNewWindow(), [this] { openNewWindow(); });
    const auto closed = host_.closedTabs();
    if (closed.empty()) return;
    newTabMenu_.addSeparator();
    newTabMenu_.addLabel(texts().txtRecentlyClosedTabs());
    for (std::size_t i = 0; i < closed.size(); ++i) {
        // The entry remembers only a position in the closed tabs as they were when the menu was
        // filled, which is why onPopup fills it anew.
        const int entry = newTabMenu_.addButton(closed[i].caption, [this, i] { host_.reopenClosedTab(i); });
        newTabMenu_.item(entry).hint = closed[i].place.path();
    }
}

void Navigation::openNewWindow() {
    wchar_t program[MAX_PATH] = L"";
    // A null module asks for the path of the running program, so the new window comes from the
    // same executable.
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    fileutil::runInOwnFolder(program, L"NEW_WINDOW_ONLY");
}

void Navigation::applySkinColours(const SkinColours& colours) {
    for (PopupMenu* menu : {&historyMenu_, &newTabMenu_}) menu->setColours(colours);
}
