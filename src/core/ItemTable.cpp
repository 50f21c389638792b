#include "core/ItemTable.h"

#include "core/FileAttributes.h"
#include "core/NameOrder.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace {
constexpr std::size_t maxIndex = std::numeric_limits<std::uint32_t>::max();

void checkItem(std::size_t item, std::size_t count) {
    if (item >= count) throw std::out_of_range("ItemTable: no item " + std::to_string(item));
}

std::wstring_view extensionOf(std::wstring_view name) {
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring_view::npos ? std::wstring_view{} : name.substr(dot + 1);
}
}  // namespace

void ItemTable::clear() {
    // Assigning {} would keep the capacity; a fresh table gives it back.
    ItemTable empty;
    empty.sortColumn_ = sortColumn_;
    empty.ascending_ = ascending_;
    *this = std::move(empty);
}

void ItemTable::reserve(std::size_t items, std::size_t nameCharacters) {
    pool_.reserve(nameCharacters);
    nameOffsets_.reserve(items);
    nameLengths_.reserve(items);
    sizes_.reserve(items);
    writeTimes_.reserve(items);
    attributes_.reserve(items);
    order_.reserve(items);
    rows_.reserve(items);
}

bool ItemTable::isFolder(std::size_t item) const { return (attributes_[item] & fileattr::directory) != 0; }

std::uint32_t ItemTable::storeName(std::wstring_view name) {
    if (name.size() > maxIndex - pool_.size()) throw std::length_error("ItemTable: names too long");
    // A name taken from this table would be left dangling when the pool grows.
    const std::less<const wchar_t*> before;
    if (!name.empty() && !pool_.empty() && !before(name.data(), pool_.data()) &&
        before(name.data(), pool_.data() + pool_.size())) {
        const std::wstring copy(name);
        return storeName(copy);
    }
    const auto offset = static_cast<std::uint32_t>(pool_.size());
    pool_.insert(pool_.end(), name.begin(), name.end());
    return offset;
}

std::size_t ItemTable::add(std::wstring_view name, std::int64_t size, std::uint64_t writeTime,
                           std::uint32_t attributes) {
    const std::size_t item = this->size();
    if (item >= maxIndex) throw std::length_error("ItemTable: too many items");
    const std::size_t poolBefore = pool_.size();
    const std::uint32_t offset = storeName(name);
    try {
        nameOffsets_.push_back(offset);
        nameLengths_.push_back(static_cast<std::uint32_t>(name.size()));
        sizes_.push_back(size);
        writeTimes_.push_back(writeTime);
        attributes_.push_back(attributes);
        order_.push_back(static_cast<std::uint32_t>(item));
        rows_.push_back(static_cast<std::uint32_t>(item));
    } catch (...) {
        pool_.resize(poolBefore);
        nameOffsets_.resize(item);
        nameLengths_.resize(item);
        sizes_.resize(item);
        writeTimes_.resize(item);
        attributes_.resize(item);
        order_.resize(item);
        rows_.resize(item);
        throw;
    }
    return item;
}

void ItemTable::remove(std::size_t item) {
    checkItem(item, size());
    const std::uint32_t row = rows_[item];
    poolGarbage_ += nameLengths_[item];
    nameOffsets_.erase(nameOffsets_.begin() + item);
    nameLengths_.erase(nameLengths_.begin() + item);
    sizes_.erase(sizes_.begin() + item);
    writeTimes_.erase(writeTimes_.begin() + item);
    attributes_.erase(attributes_.begin() + item);
    order_.erase(order_.begin() + row);
    for (std::uint32_t& i : order_) i -= i > item;
    rows_.erase(rows_.begin() + item);
    for (std::uint32_t& r : rows_) r -= r > row;
    compactPoolIfWasteful();
}

void ItemTable::rename(std::size_t item, std::wstring_view newName) {
    checkItem(item, size());
    const std::uint32_t oldLength = nameLengths_[item];
    if (newName.size() <= oldLength) {
        // Written over the old name; move, since the new name may be part of it.
        std::char_traits<wchar_t>::move(pool_.data() + nameOffsets_[item], newName.data(), newName.size());
        poolGarbage_ += oldLength - newName.size();
    } else {
        nameOffsets_[item] = storeName(newName);
        poolGarbage_ += oldLength;
    }
    nameLengths_[item] = static_cast<std::uint32_t>(newName.size());
    compactPoolIfWasteful();
}

void ItemTable::compactPoolIfWasteful() {
    if (poolGarbage_ * 2 <= pool_.size()) return;
    std::vector<wchar_t> pool;
    pool.reserve(pool_.size() - poolGarbage_);
    for (std::size_t i = 0; i < size(); ++i) {
        const std::wstring_view old = name(i);
        nameOffsets_[i] = static_cast<std::uint32_t>(pool.size());
        pool.insert(pool.end(), old.begin(), old.end());
    }
    pool_.swap(pool);
    poolGarbage_ = 0;
}

void ItemTable::sort(SortColumn column, bool ascending) {
    sortColumn_ = column;
    ascending_ = ascending;
    const auto count = static_cast<std::uint32_t>(size());
    order_.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        if (isFolder(i)) order_.push_back(i);
    const auto folderCount = std::ptrdiff_t(order_.size());
    for (std::uint32_t i = 0; i < count; ++i)
        if (!isFolder(i)) order_.push_back(i);
    const auto folders = order_.begin() + folderCount;

    const auto byName = [this](std::uint32_t x, std::uint32_t y) {
        const std::wstring_view a = name(x), b = name(y);
        if (const int c = compareNamesLikeExplorer(a, b)) return c < 0;
        if (const int c = a.compare(b)) return c < 0;
        return x < y;
    };
    const auto bySize = [&](std::uint32_t x, std::uint32_t y) {
        return sizes_[x] != sizes_[y] ? sizes_[x] < sizes_[y] : byName(x, y);
    };
    const auto byTime = [&](std::uint32_t x, std::uint32_t y) {
        return writeTimes_[x] != writeTimes_[y] ? writeTimes_[x] < writeTimes_[y] : byName(x, y);
    };
    const auto byType = [&](std::uint32_t x, std::uint32_t y) {
        const int c = compareNamesLikeExplorer(extensionOf(name(x)), extensionOf(name(y)));
        return c != 0 ? c < 0 : byName(x, y);
    };
    // Folders have no size and no type of their own: those columns list them by name.
    switch (column) {
    case SortColumn::Name:
        std::sort(order_.begin(), folders, byName);
        std::sort(folders, order_.end(), byName);
        break;
    case SortColumn::Size:
        std::sort(order_.begin(), folders, byName);
        std::sort(folders, order_.end(), bySize);
        break;
    case SortColumn::Type:
        std::sort(order_.begin(), folders, byName);
        std::sort(folders, order_.end(), byType);
        break;
    case SortColumn::Modified:
        std::sort(order_.begin(), folders, byTime);
        std::sort(folders, order_.end(), byTime);
        break;
    }
    if (!ascending) {
        std::reverse(order_.begin(), folders);
        std::reverse(folders, order_.end());
    }
    for (std::uint32_t row = 0; row < count; ++row) rows_[order_[row]] = row;
}

std::size_t ItemTable::bytesUsed() const {
    return pool_.capacity() * sizeof(wchar_t) +
           (nameOffsets_.capacity() + nameLengths_.capacity() + attributes_.capacity() + order_.capacity() +
            rows_.capacity()) * sizeof(std::uint32_t) +
           sizes_.capacity() * sizeof(std::int64_t) + writeTimes_.capacity() * sizeof(std::uint64_t);
}
