// What a user waits for with a folder of 100,000 files in one pane:
// - switching between the five views, each until the list has painted;
// - sorting from the Detail view's header by each column, and the same column again;
// - selecting all;
// - filling the folder in the Detail view and in the wide thumbnail view (where every type's
//   icon is built once), beside the bare enumeration of the folder in the same run;
// - opening the folder from another one (read on the background work) and the longest the
//   window was busy meanwhile, the memory per item, quick filter keystrokes and easy filter
//   clicks over the held items; the same for a folder of a million files when there is one.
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
#include "platform/win/Handles.h"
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

double timed(FolderPane& pane, const std::function<void()>& action);

// Opening the folder from another one (read on the background work, its easy filter groups
// counted), the memory it holds, quick filter keystrokes and easy filter clicks, each beside one
// bare enumeration of the folder.
void filterFigures(FolderPane& pane, const std::wstring& folder, const std::wstring& elsewhere) {
    ShellList& list = pane.list();
    list.setPath(elsewhere);
    pumpUntil([&] { return !list.listing(); });
    bareEnumeration(folder);
    const double bare = bareEnumeration(folder);
    double busy = 0;
    const auto start = Clock::now();
    list.setPath(folder);
    busy = measureBusy([&] { return !list.listing(); }, 120).longest;
    const double open = timed(pane, [] {});
    const double total = secondsSince(start);
    const std::size_t items = list.table().size();
    std::printf("items: %zu, bare enumeration %.3f s\n", items, bare);
    std::printf("open_folder: %.3f s (%.2f x bare; painted %.3f s after the items came), longest busy %.0f ms\n",
                total, total / bare, open, busy * 1000);
    std::printf("bytes_per_item: %.1f bytes\n", double(list.table().bytesUsed()) / double(items));
    for (const wchar_t* text : {L"9", L"99", L"999", L"9", L""}) {
        // As typed: the box's text is taken in on the next turn of the message loop.
        const double step = timed(pane, [&] {
            SetWindowTextW(pane.quickFilter().box(), text);
            pumpUntil([&] { return !pane.quickFilter().pending(); });
        });
        std::printf("quick_filter_step \"%ls\": %.3f s (%.3f x bare), %d shown\n", text, step, step / bare, list.count());
    }
    const EasyFilter& bar = pane.easyFilter();
    for (int type : {1, 2, EasyFilter::all}) {
        if (type >= bar.labelCount(EasyFilter::Row::Types)) continue;
        const double click = timed(pane, [&] {
            const HWND label = bar.label(EasyFilter::Row::Types, type).handle();
            SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
            SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        });
        std::printf("easy_filter_click: %.3f s (%.3f x bare), %d shown\n", click, click / bare, list.count());
    }
    const double count = timed(pane, [&] { list.onItemsChanged(); });  // as when items come and go
    std::printf("easy_filter_count_all: %.3f s (%.3f x bare)\n", count, count / bare);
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
    const std::wstring base = benchBaseFolder(argc, argv);
    AppServices services(benchProgramFolder(base) + L"TidewrenExplorer.exe");
    const std::wstring folder = mixedFolder(base);

    HWND sheet = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1200,
                                 800, nullptr, nullptr, nullptr, nullptr);
    BenchPaneHost host;
    FolderPane pane(sheet, L"FF0000001", host);
    pane.fitToParent();
    ShellList& list = pane.list();
    pane.open(FolderTarget::atPath(folder));
    pumpUntil([&] { return list.count() == 100000 && !list.listing(); });
    std::printf("items: %d\n", list.count());

    const ListViews& views = pane.views();
    for (ViewMode mode : {ViewMode::Detail, ViewMode::Icon, ViewMode::SmallIcons, ViewMode::WideThumbnails,
                          ViewMode::List, ViewMode::WideThumbnails, ViewMode::Detail}) {
        const char* from = nameOf(views.viewMode());
        const double seconds = timed(pane, [&] { pane.setViewMode(mode); });
        std::printf("switch_%s_to_%s: %.3f s\n", from, nameOf(mode), seconds);
    }

    // In the Detail view, as the header's cells sort.
    for (SortColumn column : {SortColumn::Name, SortColumn::Size, SortColumn::Size, SortColumn::Type,
                              SortColumn::Type, SortColumn::Modified, SortColumn::Name}) {
        static constexpr const char* names[] = {"name", "size", "type", "modified"};
        const double seconds = timed(pane, [&] { pane.sortBy(column); });
        std::printf("sort_by_%s_%s: %.3f s\n", names[int(column)],
                    views.sortMarks().markOf(column) == SortMarks::descending ? "descending" : "ascending", seconds);
    }

    // Ctrl+A, with every item looked at for the file operations and without.
    const double selectAll = timed(pane, [&] { list.selectAll(); });
    std::printf("select_all: %.3f s (%zu operable)\n", selectAll, pane.selectedItems().size());
    list.clearSelection();
    const auto tracking = std::exchange(list.onSelectionChange, nullptr);
    std::printf("select_all_untracked: %.3f s\n", timed(pane, [&] { list.selectAll(); }));
    list.clearSelection();
    list.onSelectionChange = tracking;

    bareEnumeration(folder);  // warm the caches the same way for all
    for (ViewMode mode : {ViewMode::Detail, ViewMode::WideThumbnails, ViewMode::Detail, ViewMode::WideThumbnails}) {
        pane.setViewMode(mode);
        const double bare = bareEnumeration(folder);
        const double fill = timed(pane, [&] {
            list.refresh();
            pumpUntil([&] { return !list.listing(); });
        });
        std::printf("fill_in_%s: %.3f s (bare enumeration %.3f s)\n", nameOf(mode), fill, bare);
    }
    pane.setViewMode(ViewMode::List);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring elsewhere = std::wstring(system).substr(0, 3);
    filterFigures(pane, folder, elsewhere);
    // A million files, when a folder of them is there (see README.md for making one).
    const std::wstring million = base + L"\\mixed-1000000";
    if (GetFileAttributesW(million.c_str()) != INVALID_FILE_ATTRIBUTES) filterFigures(pane, million, elsewhere);
    DestroyWindow(sheet);
    return 0;
}
