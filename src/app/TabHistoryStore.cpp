#include "app/TabHistoryStore.h"

#include <optional>

#include "app/TabManager.h"
#include "core/AppError.h"
#include "core/TabHistory.h"
#include "files/FileUtil.h"
#include "platform/win/ErrorReport.h"
#include "platform/win/TextFile.h"
#include "services/KeptFile.h"

namespace {
// A line per tab; one far bigger was not written by the program.
constexpr std::uint64_t historySizeLimit = 1 << 20;
}  // namespace

TabHistoryStore::TabHistoryStore(std::wstring file) : file_(std::move(file)), windows_(historyFileKey(file_)) {}

void TabHistoryStore::join(HWND window) const { windows_.join(window); }

void TabHistoryStore::drop(HWND window) const { windows_.drop(window); }

void TabHistoryStore::saveAtClose(HWND window, const TabManager& tabs) const {
    // Gathered before the step, which the other windows' closes wait for.
    std::vector<std::wstring> kept = keptTabPaths(tabs.tabFolders(), tabs.desktopPath());
    windows_.leave(window, [&](bool last) {
        if (const auto paths = historyAtClose(std::move(kept), last, tabs.hadFolderTabs()))
            storeKept([&] { writeTextFile(file_, historyFileText(*paths)); });
    });
}

void TabHistoryStore::openStartupTabs(TabManager& tabs, const std::vector<std::wstring>& arguments) const {
    std::optional<std::vector<std::wstring>> lines;
    if (arguments.empty()) {
        try {
            if (const auto bytes = readKeptFile(file_, historySizeLimit)) lines = historyFileLines(decodeTextFile(*bytes));
        } catch (const AppError&) {
            // Unreadable: as good as none, one blank tab; the next close writes it anew.
        }
    }
    std::vector<FolderTarget> targets;
    for (const StartupTab& tab : startupTabs(arguments, lines, fileutil::directoryExists))
        targets.push_back(FolderTarget::atPath(tab.path));
    tabs.openTabs(std::move(targets));
}
