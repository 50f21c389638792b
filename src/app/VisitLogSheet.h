#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/SkinColours.h"
#include "platform/win/Handles.h"
#include "platform/win/WorkPool.h"
#include <commctrl.h>

class FolderPane;

// The side area's intelligent-navigation sheet: what the visit logs know, in three groups: the
// places in the active tab's folder visited most and those visited last, and the folders
// visited most across every log. The logs are read and the places looked up on the background
// work; places that are gone are left out. A click or Enter opens a place in the active tab (a
// file: its folder, the file selected); one gone meanwhile is not opened, and the sheet is made
// again.
class VisitLogSheet {
public:
    // The active tab's pane; none while no tab is active.
    using ActivePane = std::function<FolderPane*()>;
    // A line of the sheet: a group's caption (no path), or a place with its count (0: none shown).
    struct Row {
        std::wstring text;
        std::wstring path;
        int count = 0;
        bool operator==(const Row&) const = default;
    };
    static constexpr std::size_t placesPerGroup = 20;

    VisitLogSheet(HWND parent, ActivePane activePane);
    ~VisitLogSheet();
    VisitLogSheet(const VisitLogSheet&) = delete;
    VisitLogSheet& operator=(const VisitLogSheet&) = delete;

    HWND handle() const { return hwnd_; }
    HWND listView() const { return list_; }
    // The logs read again for the active pane's folder; the rows come when they are read.
    void refresh();
    bool reading() const { return reading_; }
    const std::vector<Row>& rows() const { return rows_; }

    void setFont(HFONT font);
    void applySkinColours(const SkinColours& colours);

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onNotify(NMHDR& header);
    LRESULT onCustomDraw(NMLVCUSTOMDRAW& draw) const;
    void show(std::vector<Row> rows);
    void fitColumns();
    void openRow(int row);

    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    ActivePane activePane_;
    std::vector<Row> rows_;
    bool reading_ = false;
    SkinColours colours_ = SkinColours::plain();
    GdiObject<HFONT> captionFont_;
    WorkOwner work_;
};
