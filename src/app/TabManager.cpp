/*
 * Keeps a window's tabs: each entry in tabs_ ties a sheet of the strip to its pane or, until that
 * pane is made, to the target it will open. A single opening reveals a hidden spare sheet, or
 * makes a sheet when there is none, and then schedules the next spare. When several open together,
 * all but the last start without a pane; selecting such a tab or an idle timer tick builds it.
 * Sheets are recognised by window handle, since their strip positions change, and their tags tell
 * spare sheets from those in use. Closing records the tab's place first, so that it can be
 * reopened.
 */
#include "app/TabManager.h"

#include <algorithm>

#include "core/PathSegments.h"
#include "core/StringUtil.h"
#include "core/TabHistory.h"
#include "imaging/SmallIcons.h"
#include "platform/win/ErrorReport.h"
#include "platform/shell/ShellLocation.h"
#include "services/Services.h"

namespace {
constexpr unsigned spareDelayMs = 1000;
// Between two panes made while the user gives no input; the input that comes meanwhile is
// handled first.
constexpr unsigned idleBuildMs = 150;

// What the pane will name its tab, found without a pane: the shell's name of the folder.
std::wstring captionBeforeThePane(const FolderTarget& target) {
    // A target known by its id list alone has no path to look up, so it shows the loading caption
    // until its pane can name the tab.
    if (target.path().empty()) return TabManager::loadingCaption;
    return tabCaption(ShellLocation::fromPath(target.path()).displayName(), target.path());
}

// Without a pane the tab must still hold its target, which is read unchecked. The result can be
// empty, for a place that has no path.
std::wstring folderOf(const TabManager::Tab& tab) {
    return tab.pane ? tab.pane->folderToRemember() : tab.target->path();
}

// Where the tab is: its folder, or by its id list a folder without a path (the computer).
FolderTarget placeOf(const TabManager::Tab& tab) {
    // A search comes back as a search, walked again.
    if (tab.pane && tab.pane->list().isSearch())
        return FolderTarget::searchIn(tab.pane->list().path(), tab.pane->list().contents().searchText());
    if (std::wstring path = folderOf(tab); !path.empty()) return FolderTarget::atPath(std::move(path));
    return FolderTarget::atItem(tab.pane ? tab.pane->list().folder().idList().get() : tab.target->item());
}

// Input still waiting in the queue counts as activity, and so does input anywhere in the session
// within the last 150 ms. The unsigned subtraction survives the wrap of the tick count: from
// 0xFFFFFFF0 to 0x90 gives 160 ms. If the time of the last input can't be had, the user counts as
// idle.
bool userIsIdle() {
    if (HIWORD(GetQueueStatus(QS_INPUT))) return false;
    LASTINPUTINFO last{sizeof last};
    return !GetLastInputInfo(&last) || GetTickCount() - last.dwTime >= idleBuildMs;
}
}  // namespace

TabManager::TabManager(PageControl& strip, const SkinEngine& skin, std::wstring desktopPath, PreviewWindow& preview)
    : strip_(strip),
      skin_(skin),
      desktopPath_(std::move(desktopPath)),
      preview_(preview),
      spareTimer_([this] { createSpare(); }),
      idleBuildTimer_([this] { buildPaneWhenIdle(); }) {
    // The answer starts as false, so the strip hears yes only when closeActiveTab ran to its end
    // and closed the tab.
    strip_.onCanClose = [this] {
        bool closed = false;
        runGuarded([&] { closed = closeActiveTab(); });
        return closed;
    };
    strip_.onDblClick = guarded([this] { onTabStripDoubleClick(); });
    strip_.onSheetChanging = [this](int sheet) { runGuarded([&] { onSheetChanging(sheet); }); };
    // Once the sheet is the active one, so that whoever hears asks for the new active pane.
    strip_.onChange = [this] {
        if (activeTabChanged) runGuarded(activeTabChanged);
    };
    strip_.onMiddleClick = [this](int sheet) { runGuarded([&] { closeTabOnSheet(sheet); }); };
    strip_.onResize = guarded([this] { fitPanes(); });
}

// The handlers hold this object's address and the strip is only referenced, so they are taken off
// before the panes and other members are destroyed.
TabManager::~TabManager() {
    strip_.onCanClose = nullptr;
    strip_.onDblClick = nullptr;
    strip_.onSheetChanging = nullptr;
    strip_.onChange = nullptr;
    strip_.onMiddleClick = nullptr;
    strip_.onResize = nullptr;
}

// Returns the id without the "F" that the sheet names carry, which is why the test adds it. Name
// the sheet before asking for another id, or the test can't see the first one.
std::wstring TabManager::newSheetId() {
    // The random part can repeat within the second of the time part.
    for (;;)
        if (std::wstring id = uniqueId(random_); strip_.indexOfName(L"F" + id) < 0) return id;
}

// Turns a strip position into an index in tabs_, which is in order of creation, not of the strip.
// Gives -1 for a position out of range and for a sheet not yet entered in tabs_; the index holds
// until a tab is erased.
int TabManager::tabOnSheet(int sheet) const {
    if (sheet < 0 || sheet >= strip_.sheetCount()) return -1;
    const HWND window = strip_.sheet(sheet);
    const auto tab = std::find_if(tabs_.begin(), tabs_.end(), [&](const Tab& t) { return t.sheet == window; });
    return tab == tabs_.end() ? -1 : int(tab - tabs_.begin());
}

// Null also for a tab whose pane is still to be built, so callers can't take null to mean that
// there is no tab.
FolderPane* TabManager::paneOnSheet(int sheet) const {
    const int tab = tabOnSheet(sheet);
    return tab < 0 ? nullptr : tabs_[size_t(tab)].pane.get();
}

FolderPane* TabManager::activePane() const { return paneOnSheet(strip_.activeSheet()); }

void TabManager::setCaption(const FolderPane& pane, const std::wstring& caption) {
    // By the pane's sheet: a pane names its tab while it is made, before it is in tabs_.
    if (const int sheet = strip_.indexOf(GetParent(pane.handle())); sheet >= 0) strip_.setCaption(sheet, caption);
}

// A running timer is left alone: openings at 0 and 600 ms lead to one spare, at about 1000 ms.
void TabManager::scheduleSpare() {
    if (!spareTimer_.running()) spareTimer_.startOnce(spareDelayMs);
}

void TabManager::createSpare() { createSheet(SheetState::Spare, FolderTarget::blank()); }

// The sheet must already be in the strip and named, because the pane's name is made from it. The
// caption is read before the pane is constructed, since the pane renames the tab while it is made;
// with a blank target the pane's own caption stays.
FolderPane& TabManager::buildPane(Tab& tab, const FolderTarget& target) {
    const int sheet = strip_.indexOf(tab.sheet);
    const std::wstring caption = strip_.caption(sheet);
    tab.pane = std::make_unique<FolderPane>(tab.sheet, L"F" + strip_.name(sheet), *this);
    tab.pane->setAwake(sheet == strip_.activeSheet());
    strip_.setSheetContent(sheet, tab.pane->handle());
    if (!target.isBlank()) {
        tab.pane->openWhenReady(target);
        strip_.setCaption(sheet, caption);  // the pane named it after the Desktop it shows till then
    }
    return *tab.pane;
}

FolderPane& TabManager::createSheet(SheetState state, const FolderTarget& target) {
    const bool inUse = state == SheetState::InUse;
    const int sheet = strip_.addSheet(loadingCaption, SmallIcons::activeTab);
    strip_.setTabVisible(sheet, inUse);
    strip_.setName(sheet, L"F" + newSheetId());
    Tab tab{strip_.sheet(sheet), nullptr, std::nullopt};
    // The reference stays good when the tab is moved into tabs_, as the pane itself lives on the
    // heap.
    FolderPane& pane = buildPane(tab, target);
    strip_.setTag(sheet, int(state));
    tabs_.push_back(std::move(tab));
    // Comes after the tab is in tabs_, where onSheetChanging looks for the pane to wake.
    if (inUse) strip_.setActiveSheet(sheet);
    return pane;
}

void TabManager::createDeferredSheet(FolderTarget target) {
    noteFolder(target.path());
    const int sheet = strip_.addSheet(captionBeforeThePane(target), SmallIcons::otherTab);
    strip_.setName(sheet, L"F" + newSheetId());
    strip_.setTag(sheet, int(SheetState::InUse));
    // The target is moved last, after its path has been noted and its caption found.
    tabs_.push_back({strip_.sheet(sheet), nullptr, std::move(target)});
}

// Builds at most one pane a tick, and a tick during activity just waits for the next. Five tabs
// opened together leave four to build: four idle ticks make them and a fifth finds none and stops
// the timer.
void TabManager::buildPaneWhenIdle() {
    if (!userIsIdle()) return;
    const auto waiting = std::find_if(tabs_.begin(), tabs_.end(), [](const Tab& tab) { return !tab.pane; });
    if (waiting == tabs_.end()) {
        idleBuildTimer_.stop();
        return;
    }
    buildDeferredPane(*waiting);
}

// For a tab without a pane only: it takes the target out of the tab, and from then on the pane
// tells where the tab is.
void TabManager::buildDeferredPane(Tab& tab) {
    const FolderTarget target = *std::exchange(tab.target, std::nullopt);
    buildPane(tab, target).applyOptions(PaneOptions::load(settings()));
}

// Returns false, with nothing changed, when there is no spare. Otherwise the spare becomes the
// last, active tab and gets its options here, as createSpare applies none.
bool TabManager::revealSpare(const FolderTarget& target) {
    int spare = 0;
    while (spare < strip_.sheetCount() && strip_.tag(spare) != int(SheetState::Spare)) ++spare;
    if (spare == strip_.sheetCount()) return false;
    const HWND sheetWindow = strip_.sheet(spare);
    strip_.setCaption(spare, loadingCaption);
    strip_.setTag(spare, int(SheetState::InUse));
    strip_.setTabVisible(spare, true);
    const int last = strip_.sheetCount() - 1;
    // From here the old position is stale: in a strip of four, a spare at 1 is now at 3. Later
    // steps use the new position or the window handle.
    strip_.moveSheet(spare, last);
    strip_.setImageIndex(last, SmallIcons::activeTab);
    strip_.setActiveSheet(last);
    const PaneOptions options = PaneOptions::load(settings());
    // Panes before the revealed one get the options again too; those after it keep theirs until
    // a later opening reaches them.
    for (const Tab& tab : tabs_) {
        if (!tab.pane) continue;  // made with the options of its time
        tab.pane->applyOptions(options);
        if (tab.sheet != sheetWindow) continue;
        if (target.isBlank())
            tab.pane->updateTabCaption();  // its Desktop is the tab's: no "Loading..." for ever
        else
            tab.pane->openWhenReady(target);
        break;
    }
    return true;
}

void TabManager::openTab(const FolderTarget& target) {
    noteFolder(target.path());
    // The folder is read while the pane that shows it is made or revealed.
    FolderTarget reading = target;
    // Nothing is read ahead for a target without a path or for a search, and a listing that
    // already came with the target is kept.
    if (!target.path().empty() && !target.readAhead() && !target.isSearch())
        reading.setReadAhead(std::make_shared<FolderListing>(backgroundWork(), ShellLocation::fromPath(target.path()),
                                                             SortColumn::Name, true));
    if (!revealSpare(reading)) createSheet(SheetState::InUse, reading).applyOptions(PaneOptions::load(settings()));
    scheduleSpare();
}

// The deferred sheets are added first, so a spare revealed for the last target lands behind them
// and keeps the given order. The early return matters, as the loop steps past the first element
// before it compares.
void TabManager::openTabs(std::vector<FolderTarget> targets) {
    if (targets.empty()) return;
    for (auto target = targets.begin(); target + 1 != targets.end(); ++target) createDeferredSheet(std::move(*target));
    openTab(targets.back());
    if (targets.size() > 1) idleBuildTimer_.start(idleBuildMs);
}

void TabManager::cycleActiveTab(int step) {
    const int count = strip_.sheetCount();
    for (int i = 1; i < count; ++i) {
        // The second remainder brings negative values back into range: with five sheets, the first
        // active and a step of -1, -1 becomes 4. If the spare is there, the next round gives 3.
        const int sheet = ((strip_.activeSheet() + step * i) % count + count) % count;
        if (strip_.tabVisible(sheet)) {
            strip_.setActiveSheet(sheet);
            return;
        }
    }
}

int TabManager::sheetsInUse() const {
    int count = 0;
    for (int i = 0; i < strip_.sheetCount(); ++i) count += strip_.tag(i) == int(SheetState::InUse);
    return count;
}

// Doesn't check that another tab remains; the callers do. The folder, place and caption are read
// while the tab and its sheet still exist.
void TabManager::closeTab(int sheet) {
    const HWND window = strip_.sheet(sheet);
    if (const int index = tabOnSheet(sheet); index >= 0) {
        const Tab& tab = tabs_[size_t(index)];
        noteFolder(folderOf(tab));
        if (FolderTarget place = placeOf(tab); !place.isBlank()) {
            std::wstring caption = strip_.caption(sheet);
            if (caption == loadingCaption) caption = captionBeforeThePane(place);
            // Newest first, so index 0 is the tab closed last and the oldest drops off the end.
            closedTabs_.insert(closedTabs_.begin(), {std::move(caption), std::move(place)});
            if (closedTabs_.size() > closedTabsKept) closedTabs_.pop_back();
        }
    }
    // Destroys the pane while its parent sheet is still there; the handle was taken earlier
    // because removal invalidates the position.
    std::erase_if(tabs_, [&](const Tab& tab) { return tab.sheet == window; });
    strip_.removeSheet(sheet);
}

bool TabManager::closeActiveTab() {
    if (sheetsInUse() < 2) return false;
    closeTab(strip_.activeSheet());
    return true;
}

void TabManager::closeTabOnSheet(int sheet) {
    if (sheetsInUse() >= 2 && strip_.tag(sheet) == int(SheetState::InUse)) closeTab(sheet);
}

void TabManager::reopenClosedTab(std::size_t index) {
    if (index >= closedTabs_.size()) return;
    // Moved out before the erase, which would otherwise shift or destroy the entry that openTab
    // reads.
    const FolderTarget place = std::move(closedTabs_[index].place);
    closedTabs_.erase(closedTabs_.begin() + std::ptrdiff_t(index));
    openTab(place);
}

void TabManager::onTabStripDoubleClick() {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(strip_.handle(), &at);
    const int active = strip_.activeSheet();
    const RECT tab = active >= 0 ? strip_.tabRect(active) : RECT{};
    // With no active tab the rectangle is empty and the test fails. A double click on the only tab
    // in use therefore opens a new one instead of closing it.
    if (sheetsInUse() >= 2 && at.x > tab.left && at.x < tab.right && at.y > tab.top && at.y < tab.bottom)
        closeTab(active);
    else
        openNewTab();
}

void TabManager::openNewTab() {
    if (FolderPane* pane = activePane())
        pane->openNewTab();
    else
        openTab(FolderTarget::blank());
}

void TabManager::onSheetChanging(int sheet) {
    for (int i = 0; i < strip_.sheetCount(); ++i)
        strip_.setImageIndex(i, i == sheet ? SmallIcons::activeTab : SmallIcons::otherTab);
    const int index = tabOnSheet(sheet);
    if (index < 0) return;
    Tab& tab = tabs_[size_t(index)];
    // The strip may still report the previous sheet as active here, so the awake state buildPane
    // sets is put right by the loop below.
    if (!tab.pane) buildDeferredPane(tab);
    // Only the pane in sight runs its timers.
    for (const Tab& other : tabs_)
        if (other.pane) other.pane->setAwake(other.sheet == tab.sheet);
    // Another tab may have counted visits in this pane's folder.
    if (tab.pane) tab.pane->refreshVisitLog();
}

// Uses the same filter as the saved history, so the flag means that some tab had a folder worth
// keeping. Nothing here clears it: it tells historyAtClose about folders whose tabs are gone by
// then.
void TabManager::noteFolder(const std::wstring& path) {
    if (!keptTabPaths({path}, desktopPath_).empty()) hadFolderTabs_ = true;
}

// In strip order, without the spare; tabs still waiting for a pane give their target's path.
// Entries may be empty, and saveAtClose passes the list through keptTabPaths.
std::vector<std::wstring> TabManager::tabFolders() const {
    std::vector<std::wstring> folders;
    for (int i = 0; i < strip_.sheetCount(); ++i)
        if (strip_.tag(i) == int(SheetState::InUse))
            if (const int index = tabOnSheet(i); index >= 0) {
                const Tab& tab = tabs_[size_t(index)];
                folders.push_back(folderOf(tab));
            }
    return folders;
}

void TabManager::fitPanes() {
    for (const Tab& tab : tabs_)
        if (tab.pane) tab.pane->fitToParent();
}

// Reaches the hidden spare too, since it has an entry in tabs_.
void TabManager::applySkinColours(const SkinColours& colours) {
    for (const Tab& tab : tabs_)
        if (tab.pane) tab.pane->applySkinColours(colours);
}
