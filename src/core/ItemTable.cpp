/*
 * Holds a folder's items as parallel arrays, one per fact, with all names in one character pool
 * that offsets and lengths point into. An item's number is its index in these arrays. sorted_
 * lists all items in sort order, order_ only the shown ones in the same order, and rows_ leads
 * back from an item to its row or to hiddenRow. Whatever changes order_ must bring rows_ in line,
 * mostly through renumberRows. add, rename and setFacts do not sort; place or sort does that
 * afterwards.
 */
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
// Item numbers and pool offsets are stored in 32 bits, so this limits both the number of items and
// the characters in the pool.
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
    // Clearing drops the items but keeps the chosen sort.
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
    touchTimes_.reserve(items);
    createTimes_.reserve(items);
    attributes_.reserve(items);
    sorted_.reserve(items);
    order_.reserve(items);
    rows_.reserve(items);
}

// Prepares an empty table as room for growInto. Unlike reserve, the resize writes to each element,
// so the memory is already touched when items arrive.
void ItemTable::reserveWritten(std::size_t items, std::size_t nameCharacters) {
    if (size() > 0 || !pool_.empty()) throw std::logic_error("ItemTable: room must be empty");
    const auto write = [](auto& array, std::size_t count) {
        array.resize(count);
        array.clear();  // the capacity stays
    };
    write(pool_, nameCharacters);
    for (auto* array : {&nameOffsets_, &nameLengths_, &attributes_, &sorted_, &order_, &rows_}) write(*array, items);
    write(sizes_, items);
    for (auto* array : {&writeTimes_, &touchTimes_, &createTimes_}) write(*array, items);
}

void ItemTable::growInto(ItemTable&& room) {
    const auto move = [](auto& mine, auto& theirs) {
        // The room's array is used only when it is larger, so the assign fits its capacity and
        // needs no new memory. After the swap the smaller array lies in room and is released by
        // the clear below.
        if (theirs.capacity() <= mine.capacity()) return;
        theirs.assign(mine.begin(), mine.end());
        mine.swap(theirs);
    };
    move(pool_, room.pool_);
    move(nameOffsets_, room.nameOffsets_);
    move(nameLengths_, room.nameLengths_);
    move(attributes_, room.attributes_);
    move(sorted_, room.sorted_);
    move(order_, room.order_);
    move(rows_, room.rows_);
    move(sizes_, room.sizes_);
    move(writeTimes_, room.writeTimes_);
    move(touchTimes_, room.touchTimes_);
    move(createTimes_, room.createTimes_);
    room.clear();
}

bool ItemTable::isFolder(std::size_t item) const { return (attributes_[item] & fileattr::directory) != 0; }

std::uint32_t ItemTable::storeName(std::wstring_view name) {
    // Written as a subtraction so that the test itself cannot overflow.
    if (name.size() > maxIndex - pool_.size()) throw std::length_error("ItemTable: names too long");
    // A name taken from this table would be left dangling when the pool grows.
    const std::less<const wchar_t*> before;
    // std::less orders pointers into different arrays too, which a plain < does not promise.
    if (!name.empty() && !pool_.empty() && !before(name.data(), pool_.data()) &&
        before(name.data(), pool_.data() + pool_.size())) {
        const std::wstring copy(name);
        // The copy lies outside the pool, so this second call goes straight on to the insert.
        return storeName(copy);
    }
    const auto offset = static_cast<std::uint32_t>(pool_.size());
    pool_.insert(pool_.end(), name.begin(), name.end());
    return offset;
}

std::size_t ItemTable::add(std::wstring_view name, std::int64_t size, std::uint64_t writeTime,
                           std::uint32_t attributes, std::uint64_t touchTime, std::uint64_t createTime) {
    const std::size_t item = this->size();
    if (item >= maxIndex) throw std::length_error("ItemTable: too many items");
    // The old sizes are kept for the way back. order_ has its own, since hidden items make it
    // shorter than the other arrays.
    const std::size_t poolBefore = pool_.size(), shownBefore = order_.size();
    const std::uint32_t offset = storeName(name);
    try {
        nameOffsets_.push_back(offset);
        nameLengths_.push_back(static_cast<std::uint32_t>(name.size()));
        sizes_.push_back(size);
        writeTimes_.push_back(writeTime);
        touchTimes_.push_back(touchTime);
        createTimes_.push_back(createTime);
        attributes_.push_back(attributes);
        sorted_.push_back(static_cast<std::uint32_t>(item));
        // The new item is shown in the last row whatever the sort: with 10 items of which 4 are
        // shown, it is item 10 in row 4.
        rows_.push_back(static_cast<std::uint32_t>(shownBefore));
        order_.push_back(static_cast<std::uint32_t>(item));
    } catch (...) {
        // A failed push_back leaves some arrays one longer than others. Cutting all of them back
        // makes the table as it was, and shrinking needs no memory.
        pool_.resize(poolBefore);
        nameOffsets_.resize(item);
        nameLengths_.resize(item);
        sizes_.resize(item);
        writeTimes_.resize(item);
        touchTimes_.resize(item);
        createTimes_.resize(item);
        attributes_.resize(item);
        sorted_.resize(item);
        rows_.resize(item);
        order_.resize(shownBefore);
        throw;
    }
    return item;
}

void ItemTable::remove(std::size_t item) { remove(std::vector<std::size_t>{item}); }

void ItemTable::remove(std::vector<std::size_t> items) {
    const std::size_t count = size();
    // All numbers are checked before anything changes, so a bad one leaves the table whole. An
    // item listed twice is merely marked twice.
    for (std::size_t item : items) checkItem(item, count);
    if (items.empty()) return;
    // Where each item goes, or gone.
    constexpr std::uint32_t gone = std::uint32_t(-1);
    // Maps old numbers to new ones: removing 1 and 3 of five items gives 0, gone, 1, gone, 2. Item
    // numbers held outside the table are out of date afterwards.
    std::vector<std::uint32_t> moved(count, 0);
    for (std::size_t item : items) moved[item] = gone;
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (moved[i] == gone) {
            poolGarbage_ += nameLengths_[i];
            continue;
        }
        // kept is at most i, so moving down in place overwrites only entries that have been read
        // already.
        moved[i] = kept;
        nameOffsets_[kept] = nameOffsets_[i];
        nameLengths_[kept] = nameLengths_[i];
        sizes_[kept] = sizes_[i];
        writeTimes_[kept] = writeTimes_[i];
        touchTimes_[kept] = touchTimes_[i];
        createTimes_[kept] = createTimes_[i];
        attributes_[kept] = attributes_[i];
        ++kept;
    }
    nameOffsets_.resize(kept);
    nameLengths_.resize(kept);
    sizes_.resize(kept);
    writeTimes_.resize(kept);
    touchTimes_.resize(kept);
    createTimes_.resize(kept);
    attributes_.resize(kept);
    const auto renumber = [&](std::vector<std::uint32_t>& list) {
        // The removed items must go first: the lists still hold old numbers here, and the next
        // loop replaces them.
        std::erase_if(list, [&](std::uint32_t i) { return moved[i] == gone; });
        for (std::uint32_t& i : list) i = moved[i];
    };
    renumber(sorted_);
    renumber(order_);
    rows_.resize(kept);
    renumberRows();
    compactPoolIfWasteful();
}

void ItemTable::rename(std::size_t item, std::wstring_view newName) {
    checkItem(item, size());
    const std::uint32_t oldLength = nameLengths_[item];
    // Going from 10 characters to 4 reuses the place and leaves 6 as garbage; a longer name goes
    // to the pool's end and leaves all of the old one.
    if (newName.size() <= oldLength) {
        // Written over the old name; move, since the new name may be part of it.
        std::char_traits<wchar_t>::move(pool_.data() + nameOffsets_[item], newName.data(), newName.size());
        poolGarbage_ += oldLength - newName.size();
    } else {
        // If storeName throws, nothing has been assigned yet and the item keeps its old name.
        nameOffsets_[item] = storeName(newName);
        poolGarbage_ += oldLength;
    }
    nameLengths_[item] = static_cast<std::uint32_t>(newName.size());
    compactPoolIfWasteful();
}

void ItemTable::setFacts(std::size_t item, std::int64_t size, std::uint64_t writeTime, std::uint32_t attributes,
                         std::uint64_t touchTime, std::uint64_t createTime) {
    checkItem(item, this->size());
    sizes_[item] = size;
    writeTimes_[item] = writeTime;
    attributes_[item] = attributes;
    touchTimes_[item] = touchTime;
    createTimes_[item] = createTime;
}

void ItemTable::compactPoolIfWasteful() {
    // The pool is rebuilt only when more than half of it is garbage: of 100 characters, 50 are put
    // up with and 51 are not. This spreads the cost of copying over many changes.
    if (poolGarbage_ * 2 <= pool_.size()) return;
    std::vector<wchar_t> pool;
    pool.reserve(pool_.size() - poolGarbage_);
    for (std::size_t i = 0; i < size(); ++i) {
        // The old name must be read before its offset is replaced, and pool_ must stay in place
        // until the loop ends, because the view points into it.
        const std::wstring_view old = name(i);
        nameOffsets_[i] = static_cast<std::uint32_t>(pool.size());
        pool.insert(pool.end(), old.begin(), old.end());
    }
    pool_.swap(pool);
    poolGarbage_ = 0;
}

bool ItemTable::before(std::uint32_t x, std::uint32_t y) const {
    const bool xFolder = isFolder(x), yFolder = isFolder(y);
    // Folders are compared before the direction is applied, so they stand first in descending
    // order too.
    if (xFolder != yFolder) return xFolder;
    // Swapping the two turns the whole comparison round, ties included.
    if (!ascending_) std::swap(x, y);
    const auto byName = [this](std::uint32_t a, std::uint32_t b) {
        const std::wstring_view p = name(a), q = name(b);
        if (const int c = compareNamesLikeExplorer(p, q)) return c < 0;
        if (const int c = p.compare(q)) return c < 0;
        // The item number settles names that are equal in full. No two items then count as equal,
        // so the result is fixed although std::sort is not stable.
        return a < b;
    };
    // Folders have no size and no type of their own: those columns list them by name.
    switch (sortColumn_) {
    case SortColumn::Name: break;
    case SortColumn::Size:
        // Equal sizes fall through to the name, as do equal types and equal times below.
        if (!xFolder && sizes_[x] != sizes_[y]) return sizes_[x] < sizes_[y];
        break;
    case SortColumn::Type:
        if (!xFolder)
            if (const int c = compareNamesLikeExplorer(extensionOf(name(x)), extensionOf(name(y)))) return c < 0;
        break;
    case SortColumn::Modified:
        if (writeTimes_[x] != writeTimes_[y]) return writeTimes_[x] < writeTimes_[y];
        break;
    }
    return byName(x, y);
}

void ItemTable::sort(SortColumn column, bool ascending) {
    sortColumn_ = column;
    ascending_ = ascending;
    const auto count = static_cast<std::uint32_t>(size());
    sorted_.resize(count);
    // Starts again from the plain item numbers, so the result does not depend on the sort before.
    for (std::uint32_t i = 0; i < count; ++i) sorted_[i] = i;
    std::sort(sorted_.begin(), sorted_.end(), [this](std::uint32_t x, std::uint32_t y) { return before(x, y); });
    order_.clear();
    // rows_ still holds the rows from before the sort and serves here as the record of what is
    // hidden; it may be renumbered only after this loop.
    for (std::uint32_t item : sorted_)
        if (rows_[item] != hiddenRow) order_.push_back(item);
    renumberRows();
}

void ItemTable::showOnly(const std::function<bool(std::size_t item)>& passes) {
    order_.clear();
    // Walking sorted_ gives the shown items in order without another sort. passes gets item
    // numbers, not rows.
    for (std::uint32_t item : sorted_)
        if (passes(item)) order_.push_back(item);
    renumberRows();
}

void ItemTable::showAll() {
    order_ = sorted_;
    renumberRows();
}

void ItemTable::place(std::size_t item, bool shown) {
    checkItem(item, size());
    const auto i = static_cast<std::uint32_t>(item);
    const auto less = [this](std::uint32_t x, std::uint32_t y) { return before(x, y); };
    // Puts one item right after its name or facts have changed. It must be taken out first, since
    // the binary search needs a list in order and the item may now stand in the wrong place.
    sorted_.erase(std::find(sorted_.begin(), sorted_.end(), i));
    sorted_.insert(std::lower_bound(sorted_.begin(), sorted_.end(), i, less), i);
    // The old row is still valid here, as order_ has not been touched yet. An item that was hidden
    // has no entry to erase.
    if (rows_[item] != hiddenRow) order_.erase(order_.begin() + rows_[item]);
    if (shown) order_.insert(std::lower_bound(order_.begin(), order_.end(), i, less), i);
    renumberRows();
}

void ItemTable::renumberRows() {
    // All are marked hidden first, then the shown ones get their rows. With order_ 2, 0 of three
    // items, item 2 has row 0, item 0 row 1, and item 1 stays hidden.
    std::fill(rows_.begin(), rows_.end(), hiddenRow);
    for (std::uint32_t row = 0; row < order_.size(); ++row) rows_[order_[row]] = row;
}

std::size_t ItemTable::bytesUsed() const {
    // Counts capacity rather than size, so reserved room is included.
    return pool_.capacity() * sizeof(wchar_t) +
           (nameOffsets_.capacity() + nameLengths_.capacity() + attributes_.capacity() + sorted_.capacity() +
            order_.capacity() + rows_.capacity()) * sizeof(std::uint32_t) +
           sizes_.capacity() * sizeof(std::int64_t) +
           (writeTimes_.capacity() + touchTimes_.capacity() + createTimes_.capacity()) * sizeof(std::uint64_t);
}
