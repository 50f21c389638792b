#include "pane/VisitLog.h"

#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "core/StringUtil.h"
#include "core/VisitLogText.h"
#include "files/FileUtil.h"
#include "platform/win/ErrorReport.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellTree.h"
#include "platform/win/TextFile.h"

namespace {
// 10,000 lines of long paths; one far bigger was not written by the program.
constexpr std::uint64_t logSizeLimit = 4 << 20;

std::vector<std::wstring> linesOf(const std::optional<std::string>& bytes) {
    return bytes ? splitDelimited(decodeTextFile(*bytes), L"\r\n") : std::vector<std::wstring>();
}

std::string bytesOf(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    return encodeTextFile(text);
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

KeptFile VisitLog::takeCountFile(const std::wstring& folder) {
    const std::wstring file = countFile(folder);
    KeptFile taken = held_ && held_->path() == file ? std::move(*held_) : KeptFile(file, logSizeLimit);
    held_.reset();
    return taken;
}

void VisitLog::holdCounts(const std::vector<std::wstring>& countLines) {
    counts_.clear();
    for (const std::wstring& line : countLines)
        if (line.find(L'|') != std::wstring::npos)
            counts_.emplace(lowerAscii(visitPathOfLine(line)), visitCountOfLine(line));  // the first line wins
}

void VisitLog::recordVisit(const std::wstring& folder, const std::wstring& path) {
    // A log that cannot be read or written is no reason to stop the user.
    try {
        KeptFile counts = takeCountFile(folder);
        counts.refresh();  // another pane may have counted since
        std::vector<std::wstring> lines = linesOf(counts.bytes());
        countVisit(lines, path);
        holdCounts(lines);
        counts.write(bytesOf(lines));
        held_ = std::move(counts);
        std::vector<std::wstring> recent = linesOf(readKeptFile(recentFile(folder), logSizeLimit));
        putRecentFirst(recent, path);
        writeFileBytes(recentFile(folder), bytesOf(recent));
    } catch (const FileError& failure) {
        // Without its cache folder the log is simply not kept, as the user chose by removing it.
        if (fileutil::directoryExists(getParentFolder(failure.path()))) reportStoreFailure(failure);
    }
}

void VisitLog::load(const std::wstring& folder) {
    try {
        KeptFile counts = takeCountFile(folder);
        // A folder without a log leaves the counts held as they are.
        if (counts.refresh() && counts.bytes()) holdCounts(linesOf(counts.bytes()));
        held_ = std::move(counts);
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
    held_.reset();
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
