/*
 * Keeps the strip's sheets and their panes together by name: the sheet "F" + id holds the pane
 * "FF" + id, and paneRegistry_ owns the panes. openNewTab reveals a spare sheet if there is one,
 * otherwise has createTabPage build a visible one, and then starts the timer that makes the next
 * spare. What a tab is to open is left in its pane as pendingPath or pendingIdList. frmMain and
 * its mainPage must exist before a tab is made.
 */
#include "app/dmMain.h"

#include "app/TFrameFileList.h"
#include "app/TfrmMain.h"
#include "core/StringUtil.h"
#include "imaging/dmImgMain.h"
#include "platform/ErrorReport.h"

TdmMain* dmMain = nullptr;

namespace {
constexpr UINT autoCreateIntervalMs = 1000;

// A timer without a window carries no object, so the tick goes through dmMain and does nothing
// while that is null.
void CALLBACK autoCreateTick(HWND, UINT, UINT_PTR, DWORD) {
    if (dmMain) runGuarded([] { dmMain->tmAutoCreateNewTabTimer(); });
}
}  // namespace

TdmMain::TdmMain() = default;

TdmMain::~TdmMain() { closeAllPanes(); }

void TdmMain::closeAllPanes() {
    // The timer goes first, so that no later tick builds a new spare after the panes are gone.
    if (timer_) KillTimer(nullptr, std::exchange(timer_, 0));
    paneRegistry_.clear();
}

std::wstring TdmMain::freshId() {
    // The random part can repeat within the second of the time part.
    for (;;) {
        std::wstring id = dmStringUtil->makeUniqueId();
        // Both are asked, since removeTabPane drops a pane without touching its sheet. For the
        // sheet F12, paneOfSheet looks for the pane FF12.
        if (!paneOfSheet(L"F" + id) && frmMain->mainPage->indexOfName(L"F" + id) < 0) return id;
    }
}

TFrameFileList* TdmMain::paneOfSheet(const std::wstring& sheetName) const {
    for (const auto& [name, pane] : paneRegistry_)
        if (pane->name() == L"F" + sheetName) return pane.get();
    return nullptr;
}

void TdmMain::startAutoCreateTimer() {
    if (!timer_) timer_ = SetTimer(nullptr, 0, autoCreateIntervalMs, autoCreateTick);
}

void TdmMain::tmAutoCreateNewTabTimer() {
    // A Windows timer repeats until it is killed. Stopping it before the page is made gives one
    // spare for each start, with no retry if the making fails.
    KillTimer(nullptr, timer_);
    timer_ = 0;
    createTabPage(L"", L"", false, false);
}

TFrameFileList& TdmMain::createTabPage(const std::wstring& caption, const std::wstring& path, bool show, bool inUse) {
    PageControl& strip = *frmMain->mainPage;
    const std::wstring id = freshId();
    const int sheet = strip.addPage(caption, TdmImg_Main::activeTab);
    strip.setTabVisible(sheet, inUse);
    strip.setName(sheet, L"F" + id);
    auto pane = std::make_unique<TFrameFileList>(strip.page(sheet), L"FF" + id);
    strip.setPageContent(sheet, pane->handle());
    if (!path.empty()) {
        pane->pendingPath = path;
        strip.setCaption(sheet, caption);  // the pane named it after the Desktop it shows till then
    }
    strip.setTag(sheet, inUse ? sheetInUse : sheetSpare);
    // The pane stays where it is when its pointer moves into the registry, so this reference holds
    // until the entry is erased.
    TFrameFileList& created = *pane;
    paneRegistry_.emplace_back(L"F" + id, std::move(pane));
    // Comes last because currentPane finds a pane only once it is registered.
    if (show) strip.setActivePage(sheet);
    return created;
}

void TdmMain::openNewTab(const std::wstring& caption, const std::wstring& path, PCIDLIST_ABSOLUTE idList) {
    PageControl& strip = *frmMain->mainPage;
    bool revealed = false;
    for (int i = 0; i < strip.pageCount(); ++i) {
        if (strip.tag(i) != sheetSpare) continue;
        strip.setCaption(i, caption);
        // Marked before the move, so that the loop passes over this sheet when it meets it again
        // at the end of the strip.
        strip.setTag(i, sheetInUse);
        strip.setTabVisible(i, true);
        strip.movePage(i, strip.pageCount() - 1);
        const int sheet = strip.pageCount() - 1;
        strip.setImageIndex(sheet, TdmImg_Main::activeTab);
        strip.setActivePage(sheet);
        const std::wstring sheetName = strip.name(sheet);
        const PaneOptions options = PaneOptions::stored();
        // Panes before the revealed one get the option switches again too; those after it
        // keep theirs until a later opening reaches them.
        for (auto& [name, pane] : paneRegistry_) {
            pane->applyPaneOptions(options);
            if (pane->name() == L"F" + sheetName) {
                if (!path.empty()) pane->pendingPath = path;
                if (idList) pane->pendingIdList = IdList(ILClone(idList));
                // With nothing to open the spare's folder is the tab's: no "Loading..." for ever.
                if (path.empty() && !idList) pane->nameTab();
                break;
            }
        }
        startAutoCreateTimer();
        revealed = true;
        --i;  // the sheet moved to the end; look at what took its place
    }
    if (revealed) return;
    TFrameFileList& pane = createTabPage(caption, path, true, true);
    pane.applyPaneOptions();
    if (idList) {
        pane.pendingIdList = IdList(ILClone(idList));
        // createTabPage puts the caption back only when there is a path, so a tab opened by id
        // list needs it here. The new sheet is the active one, as it was created with show set.
        strip.setCaption(strip.activePage(), caption);
    }
    startAutoCreateTimer();
}

void TdmMain::removeTabPane(const std::wstring& sheetName) {
    std::erase_if(paneRegistry_, [&](const auto& entry) { return entry.second->name() == L"F" + sheetName; });
}

TFrameFileList* TdmMain::currentPane() const {
    const PageControl& strip = *frmMain->mainPage;
    const int active = strip.activePage();
    if (active < 0) return nullptr;
    // Matched by window, not by name: the pane's parent must be the active sheet's page.
    for (const auto& [name, pane] : paneRegistry_)
        if (GetParent(pane->handle()) == strip.page(active)) return pane.get();
    return nullptr;
}

void TdmMain::relayoutAllPanes() {
    // Hidden spares are included, so they already fit when they are revealed.
    for (auto& [name, pane] : paneRegistry_) pane->fitToTabSheet();
}

void TdmMain::recolourAllPanes() {
    for (auto& [name, pane] : paneRegistry_) pane->applyPaneSkinColors();
}
