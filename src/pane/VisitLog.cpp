#include "pane/VisitLog.h"

#include <algorithm>

#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "core/StringUtil.h"
#include "core/VisitLogText.h"
#include "files/FileUtil.h"
#include "platform/shell/FolderListing.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellTree.h"
#include "platform/win/ErrorReport.h"
#include "platform/win/TextFile.h"
#include "platform/win/WorkPool.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace {
// 10,000 lines of long paths; one far bigger was not written by the program.
constexpr std::uint64_t logSizeLimit = 4 << 20;
// A time and a line end; anything longer was not written by the program.
constexpr std::uint64_t lastVisitSizeLimit = 64;
constexpr std::wstring_view logExtension = L".dat";

std::wstring logFileName(const std::wstring& folder) {
    return pathToCacheName(withTrailingBackslash(folder)) + std::wstring(logExtension);
}

std::vector<std::wstring> linesOf(const std::optional<std::string>& bytes) {
    return bytes ? splitDelimited(decodeTextFile(*bytes), L"\r\n") : std::vector<std::wstring>();
}

std::string bytesOf(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    return encodeTextFile(text);
}
}  // namespace

std::wstring visitLogFolder() { return settings().programFolder() + L"cache\\intelinav\\"; }

std::wstring visitCountFile(const std::wstring& logFolder, const std::wstring& folder) {
    return logFolder + L"m\\" + logFileName(folder);
}

std::wstring recentVisitsFile(const std::wstring& logFolder, const std::wstring& folder) {
    return logFolder + L"t\\" + logFileName(folder);
}

std::wstring lastVisitFile(const std::wstring& logFolder, const std::wstring& folder) {
    return logFolder + L"lastvisit\\" + logFileName(folder);
}

std::vector<std::wstring> readVisitLogLines(const std::wstring& file) {
    try {
        const auto stamp = fileStamp(file);
        return stamp && stamp->size <= logSizeLimit ? linesOf(readFileBytes(file)) : std::vector<std::wstring>();
    } catch (const AppError&) {
        return {};
    }
}

std::vector<NamedLog> readEveryCountLog(const std::wstring& logFolder, const StopToken& stop) {
    const std::wstring countFolder = logFolder + L"m\\";
    std::vector<NamedLog> logs;
    for (const std::wstring& name : fileutil::folderEntries(countFolder, fileutil::EntryNames::Bare)) {
        if (stop.stopRequested()) break;
        const std::size_t stem = name.size() - std::min(name.size(), logExtension.size());
        // Set aside (.bad) and half-written (.new) files are no logs.
        if (stem == 0 || !equalsIgnoreCaseAscii(std::wstring_view(name).substr(stem), logExtension)) continue;
        logs.push_back({name.substr(0, stem), readVisitLogLines(countFolder + name)});
    }
    return logs;
}

VisitLog::VisitLog(ShellList& list, const ShellTree& tree, std::wstring logFolder)
    : list_(list), tree_(tree), logFolder_(std::move(logFolder)) {}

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
    for (const std::wstring& file : {countFile(folder), recentFile(folder), lastVisitFile(logFolder_, folder)})
        if (fileutil::fileExists(file)) DeleteFileW(file.c_str());
    held_.reset();
    refresh();
    counts_.clear();
    previousVisit_ = 0;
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

void VisitLog::enterFolder(const std::wstring& folder) {
    previousVisit_ = 0;
    if (folder.empty()) return;
    const std::wstring file = lastVisitFile(logFolder_, folder);
    try {
        if (const auto bytes = readKeptFile(file, lastVisitSizeLimit)) previousVisit_ = parseLastVisit(*bytes).value_or(0);
    } catch (const AppError&) {
        // Unreadable: as if never visited; the write below replaces it if it can.
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    backgroundWork().submitUnowned(
        WorkPool::Priority::Later, [file, text = lastVisitText(fileTimeTicks(now))]() -> WorkPool::Delivery {
            // Installations from before the marks lack the folder; one without its cache folder
            // keeps no log at all.
            CreateDirectoryW(getParentFolder(file).c_str(), nullptr);
            try {
                writeFileBytes(file, text);
                return nullptr;
            } catch (const FileError& failure) {
                if (!fileutil::directoryExists(getParentFolder(file))) return nullptr;
                return [failure] { reportStoreFailure(failure); };
            }
        });
}
