/*
 * Narrows a file list by initial, type, size and age, through rows of clickable labels that wrap
 * and scroll inside a bar. collect sums the list's items up into groups, build turns the groups
 * into labels, and arrange and layout place them. A click goes through select, which records the
 * choice and the present time and then asks for a refilter; accepts tests an item against both.
 * Label i of the name and type rows stands for entry i of initials_ and typeKeys_, so labels and
 * keys must change together.
 */
#include "pane/EasyFilter.h"

#include <algorithm>
#include <utility>

#include "core/Format.h"
#include "core/ItemTable.h"
#include "platform/shell/ShellList.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
constexpr COLORREF restColour = RGB(255, 255, 255), selectedColour = RGB(192, 220, 192),
                   hoverColour = RGB(187, 255, 187), lineColour = RGB(221, 221, 221), captionText = RGB(0, 0, 0);
constexpr int rowHeight = 25, labelTop = 3, rightMargin = 20;
// Left edges in pixels. The refresh link at 74 lies in the gap of 35 that arrange leaves between
// the right edge of the All label and the first name or type label.
constexpr int captionLeft = 2, allLeft = 45, refreshLeft = 74, modifiedCaptionLeft = 304, modifiedAllLeft = 365;

std::size_t at(EasyFilter::Row row) { return std::size_t(row); }

// The system's case-insensitive text order.
bool before(const std::wstring& a, const std::wstring& b) {
    // Texts that differ only in case count as equal. A failed comparison returns 0 and so reads as
    // "not before".
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), int(a.size()), b.c_str(), int(b.size())) ==
           CSTR_LESS_THAN;
}

HFONT boldOf(HFONT font) {
    LOGFONTW look{};
    GetObjectW(font, sizeof look, &look);
    look.lfWeight = FW_BOLD;
    // A new font that its receiver has to delete; all but the weight is taken from the given one.
    return CreateFontIndirectW(&look);
}

// On the FILETIME scale: UTC in steps of 100 nanoseconds, so one day is 864,000,000,000 ticks.
std::uint64_t ticksNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}
}  // namespace

EasyFilter::EasyFilter(Panel& area, ShellList& list, std::function<void()> refilter,
                       std::function<void()> refresh, std::function<void()> fitBar)
    : area_(area),
      list_(list),
      refilter_(std::move(refilter)),
      refresh_(std::move(refresh)),
      fitBar_(std::move(fitBar)),
      captionFont_(boldOf(texts().uiFont())),
      groups_(texts().txtFolder(), texts().txtMore()) {
    area.setColour(restColour);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i] = std::make_unique<Panel>(area.handle());
        rows_[i]->setColour(restColour);
        rowLines_[i] = std::make_unique<Panel>(rows_[i]->handle());
        rowLines_[i]->setColour(lineColour);
        rows_[i]->dockBottom(rowLines_[i]->handle(), 1);
    }
    scrollBar_ = CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | SBS_VERT, 0, 0, 0, 0, area.handle(), nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // The order matters: reset colours the All labels and lays everything out, so it needs them
    // and the scroll bar in place. It also calls fitBar_, which therefore runs before the
    // constructor has returned.
    makeFixedLabels();
    reset();
    areaHook_.emplace(area.handle(), [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        switch (message) {
        case WM_VSCROLL: {
            SCROLLINFO info{sizeof info, SIF_ALL};
            // The bar is asked for its state because the message itself carries just 16 bits of
            // the thumb's position, while nTrackPos has all 32.
            GetScrollInfo(scrollBar_, SB_CTL, &info);
            const int page = int(info.nPage);
            switch (LOWORD(wParam)) {
            case SB_LINEUP: scrollTo(scrollPosition_ - rowHeight); break;
            case SB_LINEDOWN: scrollTo(scrollPosition_ + rowHeight); break;
            case SB_PAGEUP: scrollTo(scrollPosition_ - page); break;
            case SB_PAGEDOWN: scrollTo(scrollPosition_ + page); break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: scrollTo(info.nTrackPos); break;
            case SB_TOP: scrollTo(0); break;
            // nMax is the content's height less one, past the last useful position; layout brings
            // it back into range.
            case SB_BOTTOM: scrollTo(info.nMax); break;
            }
            return 0;
        }
        case WM_MOUSEWHEEL:  // passed up by the labels and rows under the pointer
            // A notch away from the user is +120 and moves the content back by one line of 25
            // pixels; -240 moves it on by 50.
            scrollTo(scrollPosition_ - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * rowHeight);
            return 0;
        }
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (message == WM_SIZE) layout();
        return result;
    });
    layout();
}

// The bar is a bare window handle in an area this object does not own, so it has to be destroyed
// here.
EasyFilter::~EasyFilter() { DestroyWindow(scrollBar_); }

void EasyFilter::makeFixedLabels() {
    const TextTable& t = texts();
    const HFONT font = t.uiFont();
    auto caption = [&](int row, const std::wstring& text, int x) {
        auto& label = captions_.emplace_back(std::make_unique<LinkLabel>(rows_[std::size_t(row)]->handle(), text, captionFont_.get()));
        label->setTextColour(captionText);
        label->moveTo(x, labelTop);
    };
    caption(0, t.txtFilterName(), captionLeft);
    caption(1, t.txtFilterType(), captionLeft);
    caption(2, t.txtFilterSize(), captionLeft);
    caption(2, t.txtFilterModified(), modifiedCaptionLeft);

    static constexpr std::array<int, 4> rowOf = {0, 1, 2, 2};
    for (std::size_t r = 0; r < allLabels_.size(); ++r) {
        auto& label = allLabels_[r] = std::make_unique<LinkLabel>(rows_[std::size_t(rowOf[r])]->handle(), t.txtFilterAll(), font);
        label->moveTo(r == at(Row::Age) ? modifiedAllLeft : allLeft, labelTop);
        const Row row = Row(r);
        label->onClick = [this, row] { select(row, all); };
        label->onMouseEnter = [this, row] { hover(row, all, true); };
        label->onMouseLeave = [this, row] { hover(row, all, false); };
    }
    for (std::size_t i = 0; i < refreshLinks_.size(); ++i) {
        auto& link = refreshLinks_[i] = std::make_unique<LinkLabel>(rows_[i]->handle(), t.txtRefresh(), font);
        link->moveTo(refreshLeft, labelTop);
        link->onClick = [this] { refresh_(); };
    }
}

LinkLabel& EasyFilter::label(Row row, int index) {
    return index == all ? *allLabels_[at(row)] : *labels_[at(row)][std::size_t(index)];
}

const LinkLabel& EasyFilter::label(Row row, int index) const {
    return index == all ? *allLabels_[at(row)] : *labels_[at(row)][std::size_t(index)];
}

void EasyFilter::setLabel(Row row, std::size_t index, const std::wstring& caption, const std::wstring& hint) {
    // Labels are kept from one folder to the next: making windows is what costs.
    auto& labels = labels_[at(row)];
    if (index < labels.size()) {
        labels[index]->setCaption(caption);
        labels[index]->setHint(hint);
        return;
    }
    // Size and age share the third row's panel: 2 and 3 both give 2.
    const std::size_t parent = std::min<std::size_t>(at(row), 2);
    auto& label = labels.emplace_back(std::make_unique<LinkLabel>(rows_[parent]->handle(), caption, texts().uiFont()));
    if (!hint.empty()) label->setHint(hint);
    // The handlers keep the row and the number, not the key, so a label reused for another group
    // needs no new ones: select looks the key up when the click comes.
    const int i = int(index);
    label->onClick = [this, row, i] { select(row, i); };
    label->onMouseEnter = [this, row, i] { hover(row, i, true); };
    label->onMouseLeave = [this, row, i] { hover(row, i, false); };
}

// Back to no groups and no choice. The name and type rows lose their labels, while the size and
// age rows keep their fixed ones. No refilter is asked for.
void EasyFilter::reset() {
    groups_.clear();
    choice_ = {};
    selected_.fill(all);
    build();
    for (auto& label : allLabels_) label->setColour(selectedColour);
}

// Shows and records "all" in every row but does not call refilter_; bringing the list up to date
// is left to the caller.
void EasyFilter::clearChoice() {
    for (std::size_t row = 0; row < selected_.size(); ++row) mark(Row(row), all);
    choice_ = {};
}

// Rebuilds the labels from the list's present items and carries the choice over. The result is
// false when the chosen initial or type no longer occurs: with "A" chosen and no item left under
// it, the name row falls back to all and that part of the choice is dropped. Size and age always
// survive, as their labels are fixed.
bool EasyFilter::collect() {
    groups_.clear();
    const ItemTable& items = list_.table();
    const bool virtualFolder = list_.contents().folderPath().empty();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A virtual folder's items without a path are not files to sum up.
        if (virtualFolder && list_.contents().itemPath(i).empty()) continue;
        const FilterItem item{items.name(i), items.isFolder(i), items.size(i), items.writeTime(i)};
        // The type's name is passed as a function, so the list is asked for it only if add calls
        // it.
        groups_.add(item, groups_.typeKeyOf(item), [&] { return list_.typeNameOf(item.name, item.folder); });
    }
    const FilterChoice kept = choice_;
    build();
    // The labels stand for other groups now: the chosen ones are found again by what they stand for.
    const auto indexIn = [](const std::vector<std::wstring>& keys, const std::optional<std::wstring>& key) {
        const auto found = key ? std::find(keys.begin(), keys.end(), *key) : keys.end();
        return found == keys.end() ? all : int(found - keys.begin());
    };
    // The old numbers may lie past the end of the rebuilt rows, and mark first recolours the label
    // at the old number. Going back to all beforehand keeps that lookup in range.
    selected_.fill(all);
    for (auto& label : allLabels_) label->setColour(restColour);
    mark(Row::Names, indexIn(initials_, kept.initial));
    mark(Row::Types, indexIn(typeKeys_, kept.typeKey));
    // The classes count from 1 and the labels from 0: SizeClass 3 is label 2, the reverse of what
    // select does.
    mark(Row::Size, kept.size ? int(*kept.size) - 1 : all);
    mark(Row::Age, kept.age ? int(*kept.age) - 1 : all);
    if (selected_[at(Row::Names)] == all) choice_.initial.reset();
    if (selected_[at(Row::Types)] == all) choice_.typeKey.reset();
    return choice_.initial == kept.initial && choice_.typeKey == kept.typeKey;
}

// Without a choice everything passes and no type key is worked out. Ages are measured from now_,
// the moment of the last click, so all items of one pass are judged by the same time.
bool EasyFilter::accepts(const FilterItem& item) const {
    return !choice_.any() || choice_.passes(item, groups_.typeKeyOf(item), now_);
}

void EasyFilter::build() {
    const TextTable& t = texts();
    initials_ = groups_.initials();
    std::sort(initials_.begin(), initials_.end(), before);
    for (std::size_t i = 0; i < initials_.size(); ++i) setLabel(Row::Names, i, initials_[i] + L" ", L"");
    // Drops the labels left over from a folder with more initials. It cannot add empty entries,
    // since setLabel has already filled the row up to this size.
    labels_[at(Row::Names)].resize(initials_.size());

    // By the whole record, key first.
    std::vector<std::pair<std::wstring, const TypeGroup*>> records;
    for (const TypeGroup& type : groups_.types()) records.emplace_back(type.record(), &type);
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return before(a.first, b.first); });
    typeKeys_.clear();
    for (const auto& [record, type] : records) {
        const std::wstring count = std::to_wstring(type->count);
        // The label's number is the count of keys so far, so the key must be pushed after this
        // call for label and key to share an index.
        setLabel(Row::Types, typeKeys_.size(), type->key + L" (" + count + L")",
                 fillFormat(t.txtObjectsSummary(type->count), {type->typeName, count, type->examples}));
        typeKeys_.push_back(type->key);
    }
    labels_[at(Row::Types)].resize(typeKeys_.size());

    const std::pair<std::wstring, std::wstring> sizes[] = {
        {t.txtSizeEmpty(), t.txtSizeEmptyRange()}, {t.txtSizeTiny(), t.txtSizeTinyRange()},
        {t.txtSizeSmall(), t.txtSizeSmallRange()}, {t.txtSizeMid(), t.txtSizeMidRange()},
        {t.txtSizeLarge(), t.txtSizeLargeRange()}, {t.txtSizeExtraLarge(), t.txtSizeExtraLargeRange()}};
    for (std::size_t i = 0; i < std::size(sizes); ++i) setLabel(Row::Size, i, sizes[i].first, sizes[i].second);
    const std::wstring ages[] = {t.txtIn1Day(), t.txtIn7Days(), t.txtIn30Days(), t.txtBefore30Days()};
    for (std::size_t i = 0; i < std::size(ages); ++i) setLabel(Row::Age, i, ages[i], L"");
    // Reused labels may still have the selected or hover colour. The All labels are not touched
    // here; reset and collect colour them after build.
    for (auto& row : labels_)
        for (auto& label : row) label->setColour(restColour);
    // The bar takes the rows' new height first, then the labels are placed in it.
    fitBar_();
    layout();
}

// The number stored for the row must still be valid on entry, because its label loses the colour
// before the new one gains it.
void EasyFilter::mark(Row row, int index) {
    label(row, selected_[at(row)]).setColour(restColour);
    selected_[at(row)] = index;
    label(row, index).setColour(selectedColour);
}

// Wraps the name and type labels and returns the height of both rows. Without move it only
// measures, so that rowsHeight and layout reach the same line breaks from the same code.
std::pair<int, int> EasyFilter::arrange(int width, bool move) const {
    const LinkLabel& first = *allLabels_[at(Row::Names)];
    const int y0 = first.top();
    const int right = first.left() + first.width();
    // With an All label at 45 that is 20 wide, the first line starts at 100, clear of the refresh
    // link at 74, and further lines start at 70.
    const int start = right + 35, next = right + 5;
    const int limit = width - rightMargin;

    // A label that would reach past the limit starts a new line, and goes on it whatever its
    // width: each line holds at least one.
    auto wrap = [&](Row row) {
        int x = start, y = y0, height = rowHeight;
        for (const auto& label : labels_[at(row)]) {
            // At a width of 500 the limit is 480: a label 30 wide still fits at x 450, one of 31
            // goes to the next line.
            if (x + label->width() > limit) {
                height += rowHeight;
                x = next;
                y += rowHeight;
            }
            if (move) label->moveTo(x, y);
            x += label->width() + 5;
        }
        return height;
    };
    const int names = wrap(Row::Names);
    return {names, wrap(Row::Types)};
}

// The height at which nothing needs scrolling: names on two lines and types on one give 50 + 25 +
// 25 = 100.
int EasyFilter::rowsHeight(int width) const {
    const auto [names, types] = arrange(width, false);
    return names + types + rowHeight;
}

void EasyFilter::layout() {
    RECT area;
    GetClientRect(area_.handle(), &area);
    // Wrapped to the full width even if the scroll bar will show, so its appearing does not change
    // the line breaks and with them the height.
    const auto [namesHeight, typesHeight] = arrange(int(area.right), true);
    const LinkLabel& first = *allLabels_[at(Row::Names)];
    const int y0 = first.top();
    // The size row is placed by the name row's All label, which has the same caption, font and
    // left edge as its own.
    int x = first.left() + first.width() + 5;
    for (auto& label : labels_[at(Row::Size)]) {
        label->moveTo(x, y0);
        x += label->width() + 5;
    }
    const LinkLabel& ageAll = *allLabels_[at(Row::Age)];
    x = ageAll.left() + ageAll.width() + 5;
    for (auto& label : labels_[at(Row::Age)]) {
        label->moveTo(x, y0);
        x += label->width() + 5;
    }

    // Rows taller than the bar scroll inside it.
    const int content = namesHeight + typesHeight + rowHeight, shown = int(area.bottom);
    const bool scrolls = shown > 0 && content > shown;
    const int barWidth = scrolls ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    scrollPosition_ = scrolls ? std::clamp(scrollPosition_, 0, content - shown) : 0;
    if (scrolls) {
        // The range ends at content - 1 and the page is the visible height, which makes content -
        // shown the last position: 150 pixels of rows in a bar of 100 scroll from 0 to 50, the
        // same bounds as the clamp above.
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, content - 1, UINT(shown), scrollPosition_};
        SetScrollInfo(scrollBar_, SB_CTL, &info, TRUE);
        MoveWindow(scrollBar_, int(area.right) - barWidth, 0, barWidth, shown, TRUE);
    }
    ShowWindow(scrollBar_, scrolls ? SW_SHOWNA : SW_HIDE);
    const int width = int(area.right) - barWidth;
    MoveWindow(rows_[0]->handle(), 0, -scrollPosition_, width, namesHeight, TRUE);
    MoveWindow(rows_[1]->handle(), 0, namesHeight - scrollPosition_, width, typesHeight, TRUE);
    MoveWindow(rows_[2]->handle(), 0, namesHeight + typesHeight - scrollPosition_, width, rowHeight, TRUE);
}

// Only the lower bound is set here; layout knows the content's height and sets the upper one.
void EasyFilter::scrollTo(int position) {
    scrollPosition_ = std::max(position, 0);
    layout();
}

// A click on the label already selected does nothing, not even a refilter. Otherwise choice_ and
// now_ are both set before refilter_ runs, since accepts reads them.
void EasyFilter::select(Row row, int index) {
    if (selected_[at(row)] == index) return;
    mark(row, index);
    const bool none = index == all;
    switch (row) {
    case Row::Names: choice_.initial = none ? std::nullopt : std::optional(initials_[std::size_t(index)]); break;
    case Row::Types: choice_.typeKey = none ? std::nullopt : std::optional(typeKeys_[std::size_t(index)]); break;
    case Row::Size: choice_.size = none ? std::nullopt : std::optional(SizeClass(index + 1)); break;
    case Row::Age: choice_.age = none ? std::nullopt : std::optional(AgeClass(index + 1)); break;
    }
    now_ = ticksNow();
    refilter_();
}

void EasyFilter::hover(Row row, int index, bool over) {
    // The selected label keeps its colour under the pointer. After a click the pointer's leaving
    // ends here too, so it does not wipe out the colour mark has just given.
    if (selected_[at(row)] == index) return;
    label(row, index).setColour(over ? hoverColour : restColour);
}
