#include "pane/VisitLog.h"

#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "core/StringUtil.h"
#include "core/VisitLogText.h"
#include "files/FileUtil.h"
#include "platform/ShellList.h"
#include "platform/ShellTree.h"
#include "platform/TextFile.h"

namespace {
std::vector<std::wstring> readLines(const std::wstring& file) {
    const std::optional<std::wstring> text = readTextFile(file);
    return text ? splitDelimited(*text, L"\r\n") : std::vector<std::wstring>();
}

void writeLines(const std::wstring& file, const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    writeTextFile(file, text);
}
}  // namespace

VisitLog::VisitLog(ShellList& list, const ShellTree& tree, std::wstring cacheFolder)
    : list_(list), tree_(tree), cacheFolder_(std::move(cacheFolder)) {}

std::wstring VisitLog::countFile(const std::wstring& folder) const {
    return cacheFolder_ + L"m\\" + pathToCacheName(withTrailingBackslash(folder)) + L".dat";
}

std::wstring VisitLog::recentFile(const std::wstring& folder) const {
    return cacheFolder_ + L"t\\" + pathToCacheName(withTrailingBackslash(folder)) + L".dat";
}

void VisitLog::hold(const std::vector<std::wstring>& countLines) {
    counts_.clear();
    for (const std::wstring& line : countLines)
        if (line.find(L'|') != std::wstring::npos)
            counts_.emplace(lowerAscii(visitPathOfLine(line)), visitCountOfLine(line));  // the first line wins
}

void VisitLog::recordVisit(const std::wstring& folder, const std::wstring& path) {
    // A log that cannot be read or written is no reason to stop the user.
    try {
        // Read again each time: another pane may have counted since.
        std::vector<std::wstring> lines = readLines(countFile(folder));
        countVisit(lines, path);
        hold(lines);
        writeLines(countFile(folder), lines);
        std::vector<std::wstring> recent = readLines(recentFile(folder));
        putRecentFirst(recent, path);
        writeLines(recentFile(folder), recent);
    } catch (const AppError&) {
    }
}

void VisitLog::load(const std::wstring& folder) {
    try {
        if (const auto text = readTextFile(countFile(folder))) hold(splitDelimited(*text, L"\r\n"));
    } catch (const AppError&) {
    }
}

void VisitLog::refresh() {
    const HTREEITEM node = tree_.selected();
    if (!node) return;
    if (const std::wstring folder = tree_.location(node).path(); !folder.empty()) load(folder);
}

int VisitLog::countOf(const std::wstring& path) const {
    const auto found = counts_.find(lowerAscii(path));
    return found == counts_.end() ? 0 : found->second;
}

void VisitLog::clear(const std::wstring& folder) {
    if (folder.empty()) return;
    for (const std::wstring& file : {countFile(folder), recentFile(folder)})
        if (fileutil::fileExists(file)) DeleteFileW(file.c_str());
    refresh();
    counts_.clear();
    InvalidateRect(list_.listView(), nullptr, FALSE);
}

void VisitLog::onListDoubleClick() {
    const int row = list_.selectedIndex();
    if (row < 0) {
        list_.goUp();
        return;
    }
    // Folders are counted when the list enters them.
    const std::wstring folder = list_.path();
    const std::wstring item = list_.itemPath(row);
    if (folder.empty() || item.empty() || !list_.isFileSystem(row) || list_.isFolder(row)) return;
    recordVisit(folder, item);
    refresh();
}
