/*
 * Builds a list of visited places in three groups and shows it in a list view. refresh takes the
 * active pane's folder and hands readRows to the background work; show then takes the rows over
 * and fills the list. Row i of the list view stands for rows_[i], and an empty path marks a
 * caption: drawing, tips and opening all rest on these two rules. Clicks and Enter reach openRow
 * through onNotify, and openRow looks at the disk once more before it asks the active pane to open
 * the place.
 */
#include "app/VisitLogSheet.h"

#include <optional>

#include "core/Paths.h"
#include "core/VisitLogText.h"
#include "pane/FolderPane.h"
#include "pane/VisitLog.h"
#include "platform/win/OwnedWindow.h"
#include "services/Services.h"

namespace {
constexpr wchar_t className[] = L"TidewrenVisitLogSheet";
constexpr int countColumnWidth = 64;
constexpr wchar_t mostVisitedCaption[] = L"常去的位置";
constexpr wchar_t recentCaption[] = L"最近访问";
constexpr wchar_t acrossLogsCaption[] = L"全部记录中最常去";

using Row = VisitLogSheet::Row;

struct Place {
    std::wstring path;  // its last part as the disk spells it
    std::wstring name;
    // Decides whether the place may enter the last group, which takes folders only.
    bool folder = false;
};

// None when the place is gone. Logged paths are lower case; the sheet shows the disk's spelling.
std::optional<Place> placeOnDisk(const std::wstring& path) {
    // The attributes settle whether the place exists. The search below only finds its spelling; if
    // it fails, the logged spelling stays.
    const DWORD attributes = GetFileAttributesW(extendedLengthPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    Place place{path, getLastPathPart(path), (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
    WIN32_FIND_DATAW data;
    // A drive root has no entry to spell it.
    if (FindHandle found(FindFirstFileExW(extendedLengthPath(path).c_str(), FindExInfoBasic, &data,
                                          FindExSearchNameMatch, nullptr, 0));
        found) {
        // Only the last part is respelled: a logged d:\photos\trip that the disk calls Trip
        // becomes d:\photos\Trip. The join adds no separator and relies on getParentFolder ending
        // in one.
        place.name = data.cFileName;
        place.path = getParentFolder(path) + place.name;
    }
    return place;
}

// Runs on the background work: the logs and the disk, no window.
std::vector<Row> readRows(const std::wstring& logFolder, const std::wstring& folder, const StopToken& stop) {
    // The captions go in whatever is found, so without a folder the first two groups are bare
    // captions and only the last can hold places.
    std::vector<Row> rows{{mostVisitedCaption}};
    if (!folder.empty()) {
        // Counts places found on the disk, not log entries read: if 3 of the first 23 entries are
        // gone, the group still gets its 20.
        std::size_t shown = 0;
        for (const VisitedPath& visited : rankVisits(readVisitLogLines(visitCountFile(logFolder, folder)))) {
            if (shown == VisitLogSheet::placesPerGroup || stop.stopRequested()) break;
            if (const auto place = placeOnDisk(visited.path)) {
                rows.push_back({place->name, place->path, visited.count});
                ++shown;
            }
        }
    }
    rows.push_back({recentCaption});
    // These rows keep the log's own order and carry no count.
    if (!folder.empty())
        for (const std::wstring& path : readVisitLogLines(recentVisitsFile(logFolder, folder)))
            if (const auto place = placeOnDisk(path)) rows.push_back({place->name, place->path});
    rows.push_back({acrossLogsCaption});
    std::size_t shown = 0;
    for (const VisitedPath& visited : rankVisitsAcrossLogs(readEveryCountLog(logFolder, stop))) {
        if (shown == VisitLogSheet::placesPerGroup || stop.stopRequested()) break;
        // A file is passed over without using up one of the 20 places. The row's text is the full
        // path, since these folders can lie under different parents.
        if (const auto place = placeOnDisk(visited.path); place && place->folder) {
            rows.push_back({place->path, place->path, visited.count});
            ++shown;
        }
    }
    return rows;
}
}  // namespace

VisitLogSheet::VisitLogSheet(HWND parent, ActivePane activePane)
    : activePane_(std::move(activePane)), work_(backgroundWork()) {
    registerWindowClass(className, ownedWindowProc<VisitLogSheet>);
    // hwnd_ has to be set from the pointer passed here by the time the call returns, because the
    // list is created as its child.
    CreateWindowExW(0, className, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER,
                            0, 0, 0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    LVCOLUMNW column{LVCF_WIDTH | LVCF_FMT};
    column.fmt = LVCFMT_LEFT;
    // Holds only until fitColumns sets the width from the list's real size.
    column.cx = 100;
    ListView_InsertColumn(list_, 0, &column);
    column.fmt = LVCFMT_RIGHT;
    column.cx = countColumnWidth;
    ListView_InsertColumn(list_, 1, &column);
    applySkinColours(colours_);
}

VisitLogSheet::~VisitLogSheet() {
    // A parent window that is destroyed takes its children with it, so this window may be gone
    // before the object.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void VisitLogSheet::refresh() {
    const FolderPane* pane = activePane_();
    const std::wstring folder = pane ? pane->list().path() : std::wstring();
    work_.cancel();
    // The task gets copies of both folders, so it needs neither the pane nor this sheet while it
    // reads. reading_ takes submit's answer and so does not stay true for work that was not
    // accepted.
    reading_ = work_.submit(
        WorkPool::Priority::Soon,
        [logFolder = visitLogFolder(), folder](const StopToken& stop) { return readRows(logFolder, folder, stop); },
        [this](std::vector<Row> rows) { show(std::move(rows)); });
}

void VisitLogSheet::show(std::vector<Row> rows) {
    reading_ = false;
    rows_ = std::move(rows);
    // Keeps the list from repainting for each row. Redrawing must be switched on again below,
    // where one InvalidateRect paints the whole result.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        LVITEMW item{LVIF_TEXT};
        item.iItem = int(i);
        item.pszText = const_cast<wchar_t*>(row.text.c_str());
        ListView_InsertItem(list_, &item);
        // A count of 3 reads "3 次"; captions and recent places have 0 and get an empty cell.
        std::wstring count = row.count > 0 ? std::to_wstring(row.count) + L" 次" : std::wstring();
        ListView_SetItemText(list_, int(i), 1, count.data());
    }
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    fitColumns();
    InvalidateRect(list_, nullptr, TRUE);
}

void VisitLogSheet::fitColumns() {
    RECT client;
    GetClientRect(list_, &client);
    // A list 300 pixels wide gives the text 236 and the count 64. Below 104 pixels the text keeps
    // its 40 and the columns no longer fit.
    ListView_SetColumnWidth(list_, 0, std::max(40L, client.right - countColumnWidth));
}

void VisitLogSheet::openRow(int row) {
    // A click beside the rows gives -1 and a caption has no path; neither opens anything.
    if (row < 0 || row >= int(rows_.size()) || rows_[size_t(row)].path.empty()) return;
    const std::wstring path = rows_[size_t(row)].path;
    if (GetFileAttributesW(extendedLengthPath(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
        refresh();  // gone since the sheet was made
        return;
    }
    if (FolderPane* pane = activePane_()) pane->open(FolderTarget::atPath(path));
}

void VisitLogSheet::setFont(HFONT font) {
    SendMessageW(list_, WM_SETFONT, WPARAM(font), TRUE);
    // Captions use a bold copy of the list's font. The sheet owns the copy, while the font passed
    // in is only lent to the list.
    LOGFONTW bold{};
    GetObjectW(font, sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    captionFont_.reset(CreateFontIndirectW(&bold));
}

void VisitLogSheet::applySkinColours(const SkinColours& colours) {
    // Kept for onCustomDraw, which paints captions in the face colour; the list itself is told
    // only the colours of ordinary rows.
    colours_ = colours;
    ListView_SetBkColor(list_, colours.content);
    ListView_SetTextBkColor(list_, colours.content);
    ListView_SetTextColor(list_, colours.text);
    InvalidateRect(list_, nullptr, TRUE);
}

LRESULT VisitLogSheet::onCustomDraw(NMLVCUSTOMDRAW& draw) const {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Without this answer the list view would not ask about single items, and captions would
        // look like places.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const std::size_t row = draw.nmcd.dwItemSpec;
        if (row >= rows_.size() || !rows_[row].path.empty()) return CDRF_DODEFAULT;
        // A group's caption stands out as the bars do.
        draw.clrTextBk = colours_.face;
        draw.clrText = colours_.text;
        // The colours set above count with the default answer too; only the bold type waits for
        // setFont.
        if (!captionFont_) return CDRF_DODEFAULT;
        SelectObject(draw.nmcd.hdc, captionFont_.get());
        return CDRF_NEWFONT;
    }
    }
    return CDRF_DODEFAULT;
}

LRESULT VisitLogSheet::onNotify(NMHDR& header) {
    if (header.hwndFrom != list_) return 0;
    switch (header.code) {
    case NM_CUSTOMDRAW:
        return onCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
    case NM_CLICK:
        openRow(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
        return 0;
    case NM_RETURN:
        // With nothing selected the search gives -1, which openRow ignores.
        openRow(ListView_GetNextItem(list_, -1, LVNI_SELECTED));
        return 0;
    case LVN_GETINFOTIPW: {
        auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(header);
        if (tip.iItem < 0 || tip.iItem >= int(rows_.size()) || !tip.pszText || tip.cchTextMax <= 0) return 0;
        // Cuts the path to the tip's buffer, terminator included.
        lstrcpynW(tip.pszText, rows_[size_t(tip.iItem)].path.c_str(), tip.cchTextMax);
        return 0;
    }
    }
    return 0;
}

LRESULT VisitLogSheet::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // The list is sized first, because fitColumns measures its client area.
        MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        fitColumns();
        return 0;
    case WM_SETFOCUS:
        // Passes the focus on, so that arrow keys and Enter work in the list.
        SetFocus(list_);
        return 0;
    case WM_NOTIFY:
        return onNotify(*reinterpret_cast<NMHDR*>(lParam));
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
