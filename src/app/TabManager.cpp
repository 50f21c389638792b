#include "app/TabManager.h"

#include <algorithm>

#include "core/StringUtil.h"
#include "imaging/SmallIcons.h"
#include "platform/ErrorReport.h"
#include "services/Services.h"

namespace {
constexpr unsigned spareDelayMs = 1000;
}  // namespace

TabManager::TabManager(PageControl& strip, const SkinEngine& skin, std::wstring desktopPath)
    : strip_(strip), skin_(skin), desktopPath_(std::move(desktopPath)), spareTimer_([this] { createSpare(); }) {
    strip_.onCanClose = [this] {
        bool closed = false;
        runGuarded([&] { closed = closeActiveTab(); });
        return closed;
    };
    strip_.onDblClick = guarded([this] { onTabStripDoubleClick(); });
    strip_.onPageChanging = [this](int sheet) { runGuarded([&] { markActiveTab(sheet); }); };
    strip_.onResize = guarded([this] { fitPanes(); });
}

TabManager::~TabManager() {
    strip_.onCanClose = nullptr;
    strip_.onDblClick = nullptr;
    strip_.onPageChanging = nullptr;
    strip_.onResize = nullptr;
}

std::wstring TabManager::newSheetId() {
    // The random part can repeat within the second of the time part.
    for (;;)
        if (std::wstring id = uniqueId(random_); strip_.indexOfName(L"F" + id) < 0) return id;
}

FolderPane* TabManager::paneOnSheet(int sheet) const {
    if (sheet < 0 || sheet >= strip_.pageCount()) return nullptr;
    const HWND window = strip_.page(sheet);
    const auto tab = std::find_if(tabs_.begin(), tabs_.end(), [&](const Tab& t) { return t.sheet == window; });
    return tab == tabs_.end() ? nullptr : tab->pane.get();
}

FolderPane* TabManager::activePane() const { return paneOnSheet(strip_.activePage()); }

void TabManager::setCaption(const FolderPane& pane, const std::wstring& caption) {
    // By the pane's sheet: a pane names its tab while it is made, before it is in tabs_.
    if (const int sheet = strip_.indexOf(GetParent(pane.handle())); sheet >= 0) strip_.setCaption(sheet, caption);
}

void TabManager::scheduleSpare() {
    if (!spareTimer_.running()) spareTimer_.startOnce(spareDelayMs);
}

void TabManager::createSpare() { createSheet(SheetState::Spare, FolderTarget::blank()); }

FolderPane& TabManager::createSheet(SheetState state, const FolderTarget& target) {
    const bool inUse = state == SheetState::InUse;
    const std::wstring id = newSheetId();
    const int sheet = strip_.addPage(loadingCaption, SmallIcons::activeTab);
    strip_.setTabVisible(sheet, inUse);
    strip_.setName(sheet, L"F" + id);
    auto pane = std::make_unique<FolderPane>(strip_.page(sheet), L"FF" + id, *this);
    strip_.setPageContent(sheet, pane->handle());
    if (!target.isBlank()) {
        pane->openWhenReady(target);
        strip_.setCaption(sheet, loadingCaption);  // the pane named it after the Desktop it shows till then
    }
    strip_.setTag(sheet, int(state));
    FolderPane& created = *pane;
    tabs_.push_back({strip_.page(sheet), std::move(pane)});
    if (inUse) strip_.setActivePage(sheet);
    return created;
}

bool TabManager::revealSpare(const FolderTarget& target) {
    int spare = 0;
    while (spare < strip_.pageCount() && strip_.tag(spare) != int(SheetState::Spare)) ++spare;
    if (spare == strip_.pageCount()) return false;
    const HWND sheetWindow = strip_.page(spare);
    strip_.setCaption(spare, loadingCaption);
    strip_.setTag(spare, int(SheetState::InUse));
    strip_.setTabVisible(spare, true);
    const int last = strip_.pageCount() - 1;
    strip_.movePage(spare, last);
    strip_.setImageIndex(last, SmallIcons::activeTab);
    strip_.setActivePage(last);
    const PaneOptions options = PaneOptions::load(settings());
    // Panes before the revealed one get the options again too; those after it keep theirs until
    // a later opening reaches them.
    for (const Tab& tab : tabs_) {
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
    if (!revealSpare(target)) createSheet(SheetState::InUse, target).applyOptions(PaneOptions::load(settings()));
    scheduleSpare();
}

int TabManager::sheetsInUse() const {
    int count = 0;
    for (int i = 0; i < strip_.pageCount(); ++i) count += strip_.tag(i) == int(SheetState::InUse);
    return count;
}

void TabManager::closeTab(int sheet) {
    const HWND window = strip_.page(sheet);
    std::erase_if(tabs_, [&](const Tab& tab) { return tab.sheet == window; });
    strip_.removePage(sheet);
}

bool TabManager::closeActiveTab() {
    if (sheetsInUse() < 2) return false;
    closeTab(strip_.activePage());
    return true;
}

void TabManager::onTabStripDoubleClick() {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(strip_.handle(), &at);
    const int active = strip_.activePage();
    const RECT tab = active >= 0 ? strip_.tabRect(active) : RECT{};
    if (sheetsInUse() >= 2 && at.x > tab.left && at.x < tab.right && at.y > tab.top && at.y < tab.bottom)
        closeTab(active);
    else
        openTab(FolderTarget::blank());
}

void TabManager::markActiveTab(int sheet) {
    for (int i = 0; i < strip_.pageCount(); ++i)
        strip_.setImageIndex(i, i == sheet ? SmallIcons::activeTab : SmallIcons::otherTab);
}

std::vector<std::wstring> TabManager::tabFolders() const {
    std::vector<std::wstring> folders;
    for (int i = 0; i < strip_.pageCount(); ++i)
        if (strip_.tag(i) == int(SheetState::InUse))
            if (const FolderPane* pane = paneOnSheet(i)) folders.push_back(pane->folderToRemember());
    return folders;
}

void TabManager::fitPanes() {
    for (const Tab& tab : tabs_) tab.pane->fitToParent();
}

void TabManager::applySkinColours(const SkinColours& colours) {
    for (const Tab& tab : tabs_) tab.pane->applySkinColours(colours);
}
