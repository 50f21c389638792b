#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/IdList.h"

class TFrameFileList;

// Sheet states, kept in a sheet's tag.
constexpr int sheetInUse = 88;
constexpr int sheetSpare = 99;

// The tab manager: one sheet of the main window's strip per folder, each with one folder
// pane. About a second after every opening a hidden spare sheet with its pane is made, so
// the next opening only has to reveal it.
class TdmMain {
public:
    TdmMain();
    ~TdmMain();
    TdmMain(const TdmMain&) = delete;
    TdmMain& operator=(const TdmMain&) = delete;

    // Opens a tab and makes it the active one; the id list is copied.
    void openNewTab(const std::wstring& caption, const std::wstring& path, PCIDLIST_ABSOLUTE idList);
    // A sheet (named "F" + id) with its pane ("FF" + id); returns the pane.
    TFrameFileList& createTabPage(const std::wstring& caption, const std::wstring& path, bool show, bool inUse);
    // Drops the registry entries of the sheet's pane (and so the pane).
    void removeTabPane(const std::wstring& sheetName);
    // The pane on the strip's active sheet, or none.
    TFrameFileList* currentPane() const;
    void relayoutAllPanes();
    void recolourAllPanes();
    // The main window goes: every pane with it, spares included.
    void closeAllPanes();
    // In creation order: the sheet's name and its pane.
    const std::vector<std::pair<std::wstring, std::unique_ptr<TFrameFileList>>>& paneRegistry() const {
        return paneRegistry_;
    }
    TFrameFileList* paneOfSheet(const std::wstring& sheetName) const;

    // The spare-making timer (one second, started by every opening; a start while it
    // runs keeps its count, so a burst of openings yields one spare).
    void startAutoCreateTimer();
    bool autoCreateTimerRunning() const { return timer_ != 0; }
    void tmAutoCreateNewTabTimer();

private:
    std::wstring freshId();

    std::vector<std::pair<std::wstring, std::unique_ptr<TFrameFileList>>> paneRegistry_;
    UINT_PTR timer_ = 0;
};

extern TdmMain* dmMain;
