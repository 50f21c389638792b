// The tabs' folders kept from one run of the program to the next.
#include "app/TFrameFileList.h"
#include "app/TfrmMain.h"
#include "app/dmMain.h"
#include "core/AppError.h"
#include "core/TabHistory.h"
#include "files/dmFileUtil.h"
#include "platform/TextFile.h"
#include "services/dmConfig.h"

namespace {
std::wstring historyFile() { return dmConfig->programFolder + L"config\\history.dat"; }
}  // namespace

void TfrmMain::saveTabHistory() {
    std::vector<std::wstring> paths;
    for (int i = 0; i < mainPage->pageCount(); ++i)
        if (const TFrameFileList* pane = dmMain->paneOfSheet(mainPage->name(i)))
            // A tab closed before its pane took its folder still remembers that folder.
            paths.push_back(pane->pendingPath.empty() ? pane->ShellListView->path() : pane->pendingPath);
    writeTextFile(historyFile(), historyFileText(keptTabPaths(paths, desktopPath)));
}

void TfrmMain::openStartupTabs() {
    std::optional<std::vector<std::wstring>> lines;
    if (commandLine.empty()) {
        try {
            if (const auto text = readTextFile(historyFile())) lines = historyFileLines(*text);
        } catch (const AppError&) {
            // Unreadable: as good as none, one blank tab; the next close writes it anew.
        }
    }
    const auto tabs = startupTabs(commandLine, lines,
                                  [](const std::wstring& path) { return dmFileUtil->directoryExists(path); });
    for (const StartupTab& tab : tabs) {
        if (tab.path.empty())
            openBlankTab();
        else
            openTabAtPath(tab.path);
    }
}
