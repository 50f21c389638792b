#include "app/TabHistoryStore.h"

#include <optional>

#include "app/TabManager.h"
#include "core/AppError.h"
#include "core/TabHistory.h"
#include "files/FileUtil.h"
#include "platform/TextFile.h"

void TabHistoryStore::save(const TabManager& tabs) const {
    writeTextFile(file_, historyFileText(keptTabPaths(tabs.tabFolders(), tabs.desktopPath())));
}

void TabHistoryStore::openStartupTabs(TabManager& tabs, const std::vector<std::wstring>& arguments) const {
    std::optional<std::vector<std::wstring>> lines;
    if (arguments.empty()) {
        try {
            if (const auto text = readTextFile(file_)) lines = historyFileLines(*text);
        } catch (const AppError&) {
            // Unreadable: as good as none, one blank tab; the next close writes it anew.
        }
    }
    std::vector<FolderTarget> targets;
    for (const StartupTab& tab : startupTabs(arguments, lines, fileutil::directoryExists))
        targets.push_back(FolderTarget::atPath(tab.path));
    tabs.openTabs(std::move(targets));
}
