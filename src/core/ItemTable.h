#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class SortColumn { Name, Size, Type, Modified };

// The items of one folder listing, kept small enough for folders of a few hundred
// thousand entries: the fixed fields in parallel arrays, every name in one shared pool.
//
// Items are numbered in the order they were added (the enumeration order). All items are kept
// in sort order; rows are the items shown, in that order: those a filter lets through, so that
// filtering never reads the folder again. The two maps between shown rows and items are
// always inverse.
//
// Views returned by name() are valid until the next add, remove, rename or clear.
class ItemTable {
public:
    static constexpr std::size_t notShown = std::size_t(-1);

    // Also gives back the memory; the sort column and direction stay.
    void clear();
    void reserve(std::size_t items, std::size_t nameCharacters = 0);
    // The same for an empty table, its memory written once so that the system has it ready:
    // a table made ahead on another thread is room that a growing one moves into at the cost of
    // a copy, not of the system finding the memory page by page.
    void reserveWritten(std::size_t items, std::size_t nameCharacters);
    // Each array of this table moves into room's memory where room has more; room is used up.
    void growInto(ItemTable&& room);

    // The new item is shown last until the next sort or place, as Explorer shows a file created
    // while the folder is open. touchTime: the later of its creation and last access; createTime:
    // its creation (a copy keeps the original's time of last write but is created anew).
    std::size_t add(std::wstring_view name, std::int64_t size, std::uint64_t writeTime, std::uint32_t attributes,
                    std::uint64_t touchTime = 0, std::uint64_t createTime = 0);
    // Later items move down by one index; rows keep their order. One pass over the table.
    void remove(std::size_t item);
    // The same for many at once, still one pass.
    void remove(std::vector<std::size_t> items);
    // The item keeps its row until the next sort, as in Explorer.
    void rename(std::size_t item, std::wstring_view newName);
    // What a new look at the item on disk found; it keeps its row until it is placed.
    void setFacts(std::size_t item, std::int64_t size, std::uint64_t writeTime, std::uint32_t attributes,
                  std::uint64_t touchTime, std::uint64_t createTime);
    // The item moves to where the sort puts it and is shown there, or is not shown.
    void place(std::size_t item, bool shown);

    std::size_t size() const { return sizes_.size(); }
    std::wstring_view name(std::size_t item) const {
        return {pool_.data() + nameOffsets_[item], nameLengths_[item]};
    }
    std::int64_t size(std::size_t item) const { return sizes_[item]; }
    // FILETIME ticks; 0 where the listing gave none.
    std::uint64_t writeTime(std::size_t item) const { return writeTimes_[item]; }
    std::uint64_t touchTime(std::size_t item) const { return touchTimes_[item]; }
    std::uint64_t createTime(std::size_t item) const { return createTimes_[item]; }
    std::uint32_t attributes(std::size_t item) const { return attributes_[item]; }
    bool isFolder(std::size_t item) const;

    // Folders before files in either direction; ties fall back to the name, then to the
    // enumeration order, so the result never depends on earlier sorts. Descending is
    // ascending reversed within the folders and within the files. The shown items stay shown.
    void sort(SortColumn column, bool ascending);
    SortColumn sortColumn() const { return sortColumn_; }
    bool ascending() const { return ascending_; }
    // Only the items that pass are shown, in sort order; one pass, no sorting.
    void showOnly(const std::function<bool(std::size_t item)>& passes);
    void showAll();

    std::size_t shownCount() const { return order_.size(); }
    std::size_t displayIndex(std::size_t row) const { return order_[row]; }
    std::size_t rowOf(std::size_t item) const { return rows_[item] == hiddenRow ? notShown : rows_[item]; }

    // Everything the table holds, by capacity.
    std::size_t bytesUsed() const;

private:
    static constexpr std::uint32_t hiddenRow = std::uint32_t(-1);
    std::uint32_t storeName(std::wstring_view name);
    void compactPoolIfWasteful();
    // The order of the sort column and direction, folders first.
    bool before(std::uint32_t x, std::uint32_t y) const;
    void renumberRows();

    std::vector<wchar_t> pool_;
    std::size_t poolGarbage_ = 0;
    std::vector<std::uint32_t> nameOffsets_, nameLengths_;
    std::vector<std::int64_t> sizes_;
    std::vector<std::uint64_t> writeTimes_, touchTimes_, createTimes_;
    std::vector<std::uint32_t> attributes_;
    std::vector<std::uint32_t> sorted_;  // every item, in sort order
    std::vector<std::uint32_t> order_;   // row -> item, the shown ones in sort order
    std::vector<std::uint32_t> rows_;    // item -> row, or hiddenRow
    SortColumn sortColumn_ = SortColumn::Name;
    bool ascending_ = true;
};
