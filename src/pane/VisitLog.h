#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/VisitLogText.h"
#include "services/KeptFile.h"

class ShellList;
class ShellTree;
class StopToken;

// The visit logs' folder below the program folder, with a trailing backslash: the count files
// in m\, the recent lists in t\ and the times of the last visits in lastvisit\.
std::wstring visitLogFolder();
// The files of a folder's log there.
std::wstring visitCountFile(const std::wstring& logFolder, const std::wstring& folder);
std::wstring recentVisitsFile(const std::wstring& logFolder, const std::wstring& folder);
std::wstring lastVisitFile(const std::wstring& logFolder, const std::wstring& folder);
// A log's lines, read on any thread: a file that is missing, unreadable or too big for a log has
// none. Nothing is set aside or told from here; the pane does that when it reads the file.
std::vector<std::wstring> readVisitLogLines(const std::wstring& file);
// Every count file of the folder, until asked to stop.
std::vector<NamedLog> readEveryCountLog(const std::wstring& logFolder, const StopToken& stop);

// How often each sub-folder of a folder was entered and each of its files opened, which were
// used last, and when the folder was last entered: small files per folder below the program's
// cache folder, each read once per use, the count file kept to countLinesKept lines. The counts
// of one folder are held for the list's drawing, with the file they came from, which is read
// again only when it changed. A cache folder that is missing or cannot be written only means the
// visit is not kept.
class VisitLog {
public:
    // logFolder: as visitLogFolder gives it.
    VisitLog(ShellList& list, const ShellTree& tree, std::wstring logFolder);

    // Counts one visit of path (a full path) in the log of folder; the counts held are then
    // those of folder.
    void recordVisit(const std::wstring& folder, const std::wstring& path);
    // Holds the counts of folder; a folder without a log leaves those held as they are.
    void load(const std::wstring& folder);
    // The counts of the folder selected in the tree.
    void refresh();
    int countOf(const std::wstring& path) const;
    // The log of folder goes; no item is marked until it is visited again.
    void clear(const std::wstring& folder);
    // A double click on a file counts it; on empty space the list goes up.
    void onListDoubleClick();
    // The list entered the folder ("" for one without a path): when it was entered before is
    // held for the marks of what changed since, and now becomes its last visit.
    void enterFolder(const std::wstring& folder);
    // When the folder shown was last entered before, in FILETIME ticks; 0 for never.
    std::uint64_t previousVisit() const { return previousVisit_; }

private:
    std::wstring countFile(const std::wstring& folder) const { return visitCountFile(logFolder_, folder); }
    std::wstring recentFile(const std::wstring& folder) const { return recentVisitsFile(logFolder_, folder); }
    // The count file of folder, taken from held_ when it is that one; held_ is then empty.
    KeptFile takeCountFile(const std::wstring& folder);
    void holdCounts(const std::vector<std::wstring>& countLines);

    ShellList& list_;
    const ShellTree& tree_;
    std::wstring logFolder_;
    // The count file last read or written for the counts held (which stay when it is missing).
    std::optional<KeptFile> held_;
    // By lower-case path; drawing asks for every item.
    std::unordered_map<std::wstring, int> counts_;
    std::uint64_t previousVisit_ = 0;
};
