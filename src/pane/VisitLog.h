#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/KeptFile.h"

class ShellList;
class ShellTree;

// How often each sub-folder of a folder was entered and each of its files opened, and which
// were used last: two small files per folder below the program's cache folder, each read once
// per use, the count file kept to countLinesKept lines. The counts of one folder are held for
// the list's drawing, with the file they came from, which is read again only when it changed.
// A cache folder that is missing or cannot be written only means the visit is not kept.
class VisitLog {
public:
    // cacheFolder holds m\ and t\, with a trailing backslash.
    VisitLog(ShellList& list, const ShellTree& tree, std::wstring cacheFolder);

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

private:
    std::wstring countFile(const std::wstring& folder) const;
    std::wstring recentFile(const std::wstring& folder) const;
    // The count file of folder, taken from held_ when it is that one; held_ is then empty.
    KeptFile takeCountFile(const std::wstring& folder);
    void holdCounts(const std::vector<std::wstring>& countLines);

    ShellList& list_;
    const ShellTree& tree_;
    std::wstring cacheFolder_;
    // The count file last read or written for the counts held (which stay when it is missing).
    std::optional<KeptFile> held_;
    // By lower-case path; drawing asks for every item.
    std::unordered_map<std::wstring, int> counts_;
};
