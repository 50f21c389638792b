#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class SortColumn { Name, Size, Type, Modified };

// The items of one folder listing, kept small enough for folders of a few hundred
// thousand entries: the fixed fields in parallel arrays, every name in one shared pool.
//
// Items are numbered in the order they were added (the enumeration order); rows are
// the order they are shown in. The two maps between them are always inverse.
//
// Views returned by name() are valid until the next add, remove, rename or clear.
class ItemTable {
public:
    // Also gives back the memory; the sort column and direction stay.
    void clear();
    void reserve(std::size_t items, std::size_t nameCharacters = 0);

    // The new item is shown last until the next sort, as Explorer shows a file created
    // while the folder is open.
    std::size_t add(std::wstring_view name, std::int64_t size, std::uint64_t writeTime, std::uint32_t attributes);
    // Later items move down by one index; rows keep their order. One pass over the table.
    void remove(std::size_t item);
    // The item keeps its row until the next sort, as in Explorer.
    void rename(std::size_t item, std::wstring_view newName);

    std::size_t size() const { return sizes_.size(); }
    std::wstring_view name(std::size_t item) const {
        return {pool_.data() + nameOffsets_[item], nameLengths_[item]};
    }
    std::int64_t size(std::size_t item) const { return sizes_[item]; }
    // FILETIME ticks.
    std::uint64_t writeTime(std::size_t item) const { return writeTimes_[item]; }
    std::uint32_t attributes(std::size_t item) const { return attributes_[item]; }
    bool isFolder(std::size_t item) const;

    // Folders before files in either direction; ties fall back to the name, then to the
    // enumeration order, so the result never depends on earlier sorts. Descending is
    // ascending reversed within the folders and within the files.
    void sort(SortColumn column, bool ascending);
    SortColumn sortColumn() const { return sortColumn_; }
    bool ascending() const { return ascending_; }

    std::size_t displayIndex(std::size_t row) const { return order_[row]; }
    std::size_t rowOf(std::size_t item) const { return rows_[item]; }

    // Everything the table holds, by capacity.
    std::size_t bytesUsed() const;

private:
    std::uint32_t storeName(std::wstring_view name);
    void compactPoolIfWasteful();

    std::vector<wchar_t> pool_;
    std::size_t poolGarbage_ = 0;
    std::vector<std::uint32_t> nameOffsets_, nameLengths_;
    std::vector<std::int64_t> sizes_;
    std::vector<std::uint64_t> writeTimes_;
    std::vector<std::uint32_t> attributes_;
    std::vector<std::uint32_t> order_;  // row -> item
    std::vector<std::uint32_t> rows_;   // item -> row
    SortColumn sortColumn_ = SortColumn::Name;
    bool ascending_ = true;
};
