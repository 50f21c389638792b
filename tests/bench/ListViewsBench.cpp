// What a user waits for with a folder of 100,000 files in one pane:
// - switching between the five views, each until the list has painted;
// - sorting from the Detail view's header by each column, and the same column again;
// - selecting all;
// - filling the folder in the Detail view and in the wide thumbnail view (where every type's
//   icon is built once), beside the bare enumeration of the folder in the same run;
// - opening the folder from another one, with the easy filter collecting its groups and
//   without the filters, and one keystroke of the quick filter.
// The folder holds 40 file types. Prints "name: value unit" lines and checks nothing.
// Run under Wine with:
//   cmake --build --preset win64 --target list_views_bench
//   scripts/wine-run build/win64/tests/bench/list_views_bench.exe [folder for the test files]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <shlobj.h>

#include "BenchPaneHost.h"
#include "BenchSupport.h"
#include "app/AppServices.h"
#include "pane/FolderPane.h"
#include "platform/Handles.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace {

// 100,000 empty files of 40 types, made once and kept for later runs.
std::wstring mixedFolder(const std::wstring& base) {
    const std::wstring folder = base + L"\\mixed-100000";
    CreateDirectoryW(base.c_str(), nullptr);
    if (CreateDirectoryW(folder.c_str(), nullptr))
        for (int i = 0; i < 100000; ++i) {
            const std::wstring name = folder + L"\\file" + std::to_wstring(i) + L".t" + std::to_wstring(i % 40);
            FileHandle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        }
    return folder;
}

// The time of the action until the list has painted what it shows.
double timed(FolderPane& pane, const std::function<void()>& action) {
    const auto start = Clock::now();
    action();
    RedrawWindow(pane.list().listView(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return secondsSince(start);
}

const char* nameOf(ViewMode mode) {
    switch (mode) {
    case ViewMode::Detail: return "detail";
    case ViewMode::Icon: return "icon";
    case ViewMode::List: return "list";
    case ViewMode::SmallIcons: return "small_icons";
    case ViewMode::WideThumbnails: return "wide_thumbnails";
    }
    return "?";
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // each figure as soon as it is known
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring base = argc > 1 ? argv[1] : std::wstring(temp) + L"tidewren-bench";
    AppServices services(benchProgramFolder(base) + L"TidewrenExplorer.exe");
    const std::wstring folder = mixedFolder(base);

    HWND sheet = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1200,
                                 800, nullptr, nullptr, nullptr, nullptr);
    BenchPaneHost host;
    FolderPane pane(sheet, L"FF0000001", host);
    pane.fitToParent();
    ShellList& list = pane.list();
    pane.openFolder(folder);
    pumpUntil([&] { return list.count() == 100000; });
    std::printf("items: %d\n", list.count());

    ListViews& views = pane.views();
    for (ViewMode mode : {ViewMode::Detail, ViewMode::Icon, ViewMode::SmallIcons, ViewMode::WideThumbnails,
                          ViewMode::List, ViewMode::WideThumbnails, ViewMode::Detail}) {
        const char* from = nameOf(views.viewMode());
        const double seconds = timed(pane, [&] { views.setViewMode(mode); });
        std::printf("switch_%s_to_%s: %.3f s\n", from, nameOf(mode), seconds);
    }

    // In the Detail view, as the header's cells sort.
    for (SortColumn column : {SortColumn::Name, SortColumn::Size, SortColumn::Size, SortColumn::Type,
                              SortColumn::Type, SortColumn::Modified, SortColumn::Name}) {
        static constexpr const char* names[] = {"name", "size", "type", "modified"};
        const double seconds = timed(pane, [&] { views.sortBy(column); });
        std::printf("sort_by_%s_%s: %.3f s\n", names[int(column)],
                    views.sortMarks().markOf(column) == SortMarks::descending ? "descending" : "ascending", seconds);
    }

    // Ctrl+A, with every item looked at for the file operations and without.
    const double selectAll = timed(pane, [&] { list.selectAll(); });
    std::printf("select_all: %.3f s (%zu operable)\n", selectAll, views.selectedItems().size());
    list.clearSelection();
    const auto tracking = std::exchange(list.onSelectionChange, nullptr);
    std::printf("select_all_untracked: %.3f s\n", timed(pane, [&] { list.selectAll(); }));
    list.clearSelection();
    list.onSelectionChange = tracking;

    bareEnumeration(folder);  // warm the caches the same way for all
    for (ViewMode mode : {ViewMode::Detail, ViewMode::WideThumbnails, ViewMode::Detail, ViewMode::WideThumbnails}) {
        views.setViewMode(mode);
        const double bare = bareEnumeration(folder);
        const double fill = timed(pane, [&] { list.refresh(); });
        std::printf("fill_in_%s: %.3f s (bare enumeration %.3f s)\n", nameOf(mode), fill, bare);
    }
    // A new folder: the easy filter's groups are collected and its bar built.
    views.setViewMode(ViewMode::List);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring elsewhere = std::wstring(system).substr(0, 3);
    auto openFromElsewhere = [&] {
        list.setPath(elsewhere);
        return timed(pane, [&] { list.setPath(folder); });
    };
    const auto filters = list.onAddItem;
    std::vector<double> with, without;
    for (int round = 0; round < 5; ++round) {
        list.onAddItem = filters;
        with.push_back(openFromElsewhere());
        const int types = pane.easyFilter().labelCount(EasyFilter::Row::Types);
        list.onAddItem = nullptr;
        without.push_back(openFromElsewhere());
        std::printf("open_with_easy_filter: %.3f s (%d types), without filters: %.3f s\n", with.back(), types,
                    without.back());
    }
    std::sort(with.begin(), with.end());
    std::sort(without.begin(), without.end());
    std::printf("open_median: with %.3f s, without %.3f s, ratio %.2f\n", with[2], without[2], with[2] / without[2]);
    list.onAddItem = filters;
    list.setPath(folder);
    // The filters' own share of a fill: every item offered as a fill of a new folder offers it.
    const ItemTable& table = list.table();
    const std::wstring prefix = folder + L"\\";
    std::wstring path;
    views.setListFilled(false);
    pane.easyFilter().reset();
    const auto start = Clock::now();
    for (std::size_t i = 0; i < table.size(); ++i) {
        path = prefix;
        path += table.name(i);
        bool canAdd = true;
        filters({path, table.size(i), table.writeTime(i), table.attributes(i)}, canAdd);
    }
    std::printf("filters_collecting_%zu_items: %.3f s\n", table.size(), secondsSince(start));
    views.setListFilled(true);
    std::printf("quick_filter_keystroke: %.3f s\n", timed(pane, [&] { pane.quickFilter().setText(L"9"); }));
    std::printf("quick_filter_shows: %d items\n", list.count());
    DestroyWindow(sheet);
    return 0;
}
