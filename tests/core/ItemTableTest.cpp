/*
 * Checks the table that holds a folder's items and the order in which they are shown. An item has
 * an index, under which its fields are read, and, while shown, a row; displayIndex leads from row
 * to item and rowOf leads back. Sorting, filtering, placing, removing and renaming all work on
 * that mapping, so the tests compare the shown names after each step and then check both
 * directions against each other. The fields are compared as well, so that an item cannot take over
 * another's values unnoticed.
 */
#include "core/ItemTable.h"

#include "core/FileAttributes.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Holds what the table is expected to return, apart from the table itself.
struct Entry {
    std::wstring name;
    std::int64_t size;
    std::uint64_t time;
    bool folder;
};

std::uint32_t attributesOf(const Entry& e) { return e.folder ? fileattr::directory : fileattr::archive; }

void addAll(ItemTable& table, const std::vector<Entry>& entries) {
    // Touch and creation times apart from the time of last write, so that a field taken for another shows.
    for (const Entry& e : entries) table.add(e.name, e.size, e.time, attributesOf(e), e.time + 1, e.time + 2);
}

// Reads the names as a view would, row by row through displayIndex, so hidden items are left out.
std::vector<std::wstring> shownNames(const ItemTable& table) {
    std::vector<std::wstring> names;
    for (std::size_t row = 0; row < table.shownCount(); ++row) names.emplace_back(table.name(table.displayIndex(row)));
    return names;
}

// Every row shows a different item and rowOf finds it there; the others are not shown.
void expectRowsConsistent(const ItemTable& table) {
    // One flag per item, hidden ones included, because the second loop needs to know which items
    // no row led to.
    std::vector<bool> seen(table.size());
    for (std::size_t row = 0; row < table.shownCount(); ++row) {
        const std::size_t item = table.displayIndex(row);
        ASSERT_LT(item, table.size()) << "row " << row;
        EXPECT_FALSE(seen[item]) << "item " << item << " shown twice";
        seen[item] = true;
        EXPECT_EQ(table.rowOf(item), row);
    }
    for (std::size_t item = 0; item < table.size(); ++item) {
        if (!seen[item]) {
            EXPECT_EQ(table.rowOf(item), ItemTable::notShown) << "item " << item;
        }
    }
}

// Each shown item still carries the fields it was added with.
void expectFieldsMatch(const ItemTable& table, const std::vector<Entry>& entries) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The entry is found by name and not by index, since a removal renumbers items. This needs
        // unique names in entries and no longer works once an item has been renamed.
        const auto e = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.name == table.name(i); });
        ASSERT_NE(e, entries.end()) << testing::PrintToString(std::wstring(table.name(i)));
        EXPECT_EQ(table.size(i), e->size);
        EXPECT_EQ(table.writeTime(i), e->time);
        EXPECT_EQ(table.touchTime(i), e->time + 1);
        EXPECT_EQ(table.createTime(i), e->time + 2);
        EXPECT_EQ(table.attributes(i), attributesOf(*e));
        EXPECT_EQ(table.isFolder(i), e->folder);
    }
}

// A folder as it comes from the disk: folders and files mixed, ties in size and time,
// extensions in mixed case, a folder with a size and a dot in its name.
const std::vector<Entry> folderEntries = {
    {L"b.txt", 100, 30, false},  {L"Docs", 0, 50, true},   {L"a10.TXT", 5, 70, false},
    {L"A.jpg", 100, 70, false},  {L"apps", 0, 90, true},   {L"a2.txt", 5000, 10, false},
    {L"readme", 0, 70, false},   {L"10 old", 0, 50, true}, {L"c.Jpg", 20, 20, false},
    {L"0.zip", 999, 60, true},
};
}  // namespace

TEST(ItemTable, SortsFoldersFirstByEachColumn) {
    struct Case { SortColumn column; bool ascending; std::vector<std::wstring> expected; };
    // Folders come first in both directions, and descending order reverses each group by itself.
    // Numbers in names compare by value, so a2 stands before a10. Under Size and Type the folders
    // go by name: 0.zip leads although it has a size of 999 and a dot in its name. Ties fall back
    // to the name, so the three files of time 70 come as A.jpg, a10.TXT, readme, and in reverse
    // when descending.
    const Case cases[] = {
        {SortColumn::Name, true,
         {L"0.zip", L"10 old", L"apps", L"Docs", L"A.jpg", L"a2.txt", L"a10.TXT", L"b.txt", L"c.Jpg", L"readme"}},
        {SortColumn::Name, false,
         {L"Docs", L"apps", L"10 old", L"0.zip", L"readme", L"c.Jpg", L"b.txt", L"a10.TXT", L"a2.txt", L"A.jpg"}},
        {SortColumn::Size, true,
         {L"0.zip", L"10 old", L"apps", L"Docs", L"readme", L"a10.TXT", L"c.Jpg", L"A.jpg", L"b.txt", L"a2.txt"}},
        {SortColumn::Size, false,
         {L"Docs", L"apps", L"10 old", L"0.zip", L"a2.txt", L"b.txt", L"A.jpg", L"c.Jpg", L"a10.TXT", L"readme"}},
        {SortColumn::Type, true,
         {L"0.zip", L"10 old", L"apps", L"Docs", L"readme", L"A.jpg", L"c.Jpg", L"a2.txt", L"a10.TXT", L"b.txt"}},
        {SortColumn::Type, false,
         {L"Docs", L"apps", L"10 old", L"0.zip", L"b.txt", L"a10.TXT", L"a2.txt", L"c.Jpg", L"A.jpg", L"readme"}},
        {SortColumn::Modified, true,
         {L"10 old", L"Docs", L"0.zip", L"apps", L"a2.txt", L"c.Jpg", L"b.txt", L"A.jpg", L"a10.TXT", L"readme"}},
        {SortColumn::Modified, false,
         {L"apps", L"0.zip", L"Docs", L"10 old", L"readme", L"a10.TXT", L"A.jpg", L"b.txt", L"c.Jpg", L"a2.txt"}},
    };
    // One table goes through all the cases, so each sort starts from the order the last one left
    // and must not depend on it.
    ItemTable table;
    addAll(table, folderEntries);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << int(c.column) << (c.ascending ? " ascending" : " descending"));
        table.sort(c.column, c.ascending);
        EXPECT_EQ(shownNames(table), c.expected);
        EXPECT_EQ(table.sortColumn(), c.column);
        EXPECT_EQ(table.ascending(), c.ascending);
        expectRowsConsistent(table);
        expectFieldsMatch(table, folderEntries);
    }
}

TEST(ItemTable, NamesDifferingOnlyInCaseSortTheSameWhateverTheEnumerationOrder) {
    std::vector<std::wstring> variants;
    // Each set bit k turns letter k into a capital: 5 is binary 0101 and gives "FiLe". Ten values
    // give ten different spellings.
    for (int bits = 0; bits < 10; ++bits) {
        std::wstring name = L"file";
        for (int k = 0; k < 4; ++k)
            if (bits & (1 << k)) name[k] = wchar_t(name[k] - L'a' + L'A');
        variants.push_back(name);
    }
    std::vector<std::wstring> expected = variants;
    std::sort(expected.begin(), expected.end());  // case ties go by code unit
    // Put in by hand, because plain code unit order would place "a" after the spellings that begin
    // with a capital F, while the table compares letters without case first.
    expected.insert(expected.begin(), L"a");
    expected.push_back(L"g");

    std::vector<std::wstring> enumeration = variants;
    enumeration.push_back(L"g");
    enumeration.insert(enumeration.begin() + 5, L"a");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "enumerated as generated" : "enumerated backwards");
        ItemTable table;
        for (const auto& name : enumeration) table.add(name, 1, 1, 0);
        table.sort(SortColumn::Name, true);
        EXPECT_EQ(shownNames(table), expected);
        // All sizes are equal, so the order rests on the names alone.
        table.sort(SortColumn::Size, true);
        EXPECT_EQ(shownNames(table), expected);
        table.sort(SortColumn::Name, false);
        // With no folders in the table, descending is the exact reverse, case ties included.
        EXPECT_EQ(shownNames(table), std::vector<std::wstring>(expected.rbegin(), expected.rend()));
        std::reverse(enumeration.begin(), enumeration.end());
    }
}

TEST(ItemTable, KeepsUnusualNamesIntact) {
    const std::vector<std::wstring> names = {
        L"报告 2023（终稿）.docx", L"\U0001F600 party.png", L"Tom & Jerry", L"100%", L"a%20b&c;", L"",
        std::wstring(5000, L'长') + L".txt",
    };
    ItemTable table;
    // add returns the new item's index, counted from 0 in the order of adding. From the second
    // item on, the sizes of i << 40 have nothing in their low 32 bits, so a size cut to 32 bits
    // would read as 0.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(table.add(names[i], std::int64_t(i) << 40, i, fileattr::hidden), i);
    // A name taken from the table itself, while the pool grows under it.
    for (int k = 0; k < 50; ++k) table.add(table.name(0), -1, 0, fileattr::directory);

    ASSERT_EQ(table.size(), names.size() + 50);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(table.name(i), names[i]);
        EXPECT_EQ(table.size(i), std::int64_t(i) << 40);
        EXPECT_EQ(table.writeTime(i), i);
        EXPECT_FALSE(table.isFolder(i));
    }
    for (std::size_t i = names.size(); i < table.size(); ++i) {
        EXPECT_EQ(table.name(i), names[0]);
        EXPECT_TRUE(table.isFolder(i));
    }
    // Fifty folders share one name here, and each must still get a row of its own.
    table.sort(SortColumn::Type, true);
    expectRowsConsistent(table);
}

TEST(ItemTable, EmptyTable) {
    ItemTable table;
    for (auto column : {SortColumn::Name, SortColumn::Size, SortColumn::Type, SortColumn::Modified}) {
        table.sort(column, false);
        EXPECT_EQ(table.size(), 0u);
    }
    // No index is valid in an empty table, not even 0.
    EXPECT_THROW(table.remove(0), std::out_of_range);
    EXPECT_THROW(table.rename(0, L"x"), std::out_of_range);

    addAll(table, folderEntries);
    table.sort(SortColumn::Name, true);
    // Clearing gives up the memory as well, hence 0 bytes, but the chosen sort column stays.
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.bytesUsed(), 0u);
    EXPECT_EQ(table.sortColumn(), SortColumn::Name);
    table.add(L"new", 0, 0, 0);
    EXPECT_EQ(shownNames(table), std::vector<std::wstring>{L"new"});
}

TEST(ItemTable, RemoveAndRenameKeepTheShownOrder) {
    ItemTable table;
    addAll(table, folderEntries);
    table.sort(SortColumn::Name, true);
    // A plain list that goes through the same changes as the table and gives the expected order
    // after each of them.
    std::vector<std::wstring> shown = shownNames(table);

    const auto removeShown = [&](std::size_t row) {
        SCOPED_TRACE(testing::Message() << "removing row " << row);
        // The row must be turned into an item index first: remove takes items, while the list
        // above is kept by rows.
        table.remove(table.displayIndex(row));
        shown.erase(shown.begin() + std::ptrdiff_t(row));
        EXPECT_EQ(shownNames(table), shown);
        expectRowsConsistent(table);
        expectFieldsMatch(table, folderEntries);
    };
    // Takes the first row, one in the middle and the last, since closing the gap differs at the
    // ends. After 0.zip is gone, row 4 is a2.txt.
    removeShown(0);
    removeShown(4);
    removeShown(shown.size() - 1);

    // Renamed items stay where they are shown: longer, shorter, and taken from another name.
    const std::size_t bRow = std::size_t(std::find(shown.begin(), shown.end(), L"b.txt") - shown.begin());
    // The index stays good across the renames below, which leave items in place; a removal could
    // give it to another item.
    const std::size_t b = table.displayIndex(bRow);
    table.rename(b, L"zz longer name.txt");
    table.rename(table.displayIndex(0), L"Z");
    // The new name is read from the table's own storage, which the rename may change while it
    // still needs the text.
    table.rename(table.displayIndex(1), table.name(b));
    shown[bRow] = L"zz longer name.txt";
    shown[0] = L"Z";
    shown[1] = L"zz longer name.txt";
    EXPECT_EQ(shownNames(table), shown);
    expectRowsConsistent(table);
    EXPECT_EQ(table.size(b), 100);

    // A new item is shown last until the next sort.
    table.add(L"0 first", 1, 1, 0);
    shown.push_back(L"0 first");
    EXPECT_EQ(shownNames(table), shown);
    expectRowsConsistent(table);

    // Only now do the new names count. "10 old" has become Z and apps has taken the long name;
    // both are still folders, so they stand before the file "0 first".
    table.sort(SortColumn::Name, true);
    EXPECT_EQ(shownNames(table), (std::vector<std::wstring>{L"Docs", L"Z", L"zz longer name.txt", L"0 first", L"A.jpg",
                                                            L"a10.TXT", L"c.Jpg", L"zz longer name.txt"}));
    expectRowsConsistent(table);

    EXPECT_THROW(table.remove(table.size()), std::out_of_range);
    // Every item is shown at this point, so half the size is a valid row. Removing from the middle
    // down to nothing checks the mapping at each size.
    while (table.size() > 0) {
        table.remove(table.displayIndex(table.size() / 2));
        expectRowsConsistent(table);
    }
}

TEST(ItemTable, RenamingOverAndOverDoesNotGrowThePool) {
    ItemTable table;
    for (int i = 0; i < 100; ++i) table.add(L"item " + std::to_wstring(i), i, i, 0);
    const std::size_t before = table.bytesUsed();
    // The length switches between 200 and 201, so every second name is one unit too long for the
    // place of the one before. The last round, 9999, is odd and leaves 201.
    for (int k = 0; k < 10000; ++k) table.rename(7, std::wstring(200 + k % 2, L'x'));
    EXPECT_EQ(table.name(7), std::wstring(201, L'x'));
    for (int i = 0; i < 100; ++i) {
        if (i != 7) {
            EXPECT_EQ(table.name(i), L"item " + std::to_wstring(i));
        }
    }
    // The room allowed is eight long names, 1608 units. If each rename only appended its name,
    // 10,000 of them would take about two million.
    EXPECT_LT(table.bytesUsed(), before + 8 * 201 * sizeof(wchar_t));
}

TEST(ItemTable, SmallPerItem) {
    constexpr std::size_t count = 1000, nameLength = 14;
    ItemTable table;
    // The second number is the length of all names together, here 14,000. Reserving exactly keeps
    // spare room from growth out of the measured bytes.
    table.reserve(count, count * nameLength);
    for (std::size_t i = 0; i < count; ++i) {
        // Counting from 100000 keeps six digits for all 1000 items, so each name has 4 + 6 + 4 =
        // 14 units, as nameLength says.
        std::wstring name = L"file" + std::to_wstring(100000 + i) + L".txt";
        table.add(name, 1, 1, 0);
    }
    // Sorted before measuring, so that the memory the sort needs is part of the sum.
    table.sort(SortColumn::Name, true);
    // Name offset and length, size, write, touch and creation times, attributes, sort place, row, item.
    EXPECT_LE(table.bytesUsed(), count * (56 + nameLength * sizeof(wchar_t)));
}

TEST(ItemTable, AFilterShowsThePassingItemsInSortOrderAndSortingKeepsThemShown) {
    ItemTable table;
    addAll(table, folderEntries);
    table.sort(SortColumn::Name, true);
    // The filter is asked by item index, not by row. The search minds case, which is why a10.TXT
    // does not pass.
    const auto hasTxt = [&](std::size_t item) { return table.name(item).find(L"txt") != std::wstring_view::npos; };
    table.showOnly(hasTxt);
    EXPECT_EQ(shownNames(table), (std::vector<std::wstring>{L"a2.txt", L"b.txt"}));
    EXPECT_EQ(table.size(), folderEntries.size());
    expectRowsConsistent(table);

    // The hidden items are sorted along without coming back into view.
    table.sort(SortColumn::Size, false);
    EXPECT_EQ(shownNames(table), (std::vector<std::wstring>{L"a2.txt", L"b.txt"}));
    expectRowsConsistent(table);

    // A removal among hidden and shown items alike, in one go.
    std::vector<std::size_t> gone;
    // The indexes are gathered while nothing has been removed yet. Removing one by one inside the
    // loop would renumber items and make it miss some.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table.name(i) == L"b.txt" || table.name(i) == L"Docs" || table.name(i) == L"readme") gone.push_back(i);
    table.remove(gone);
    EXPECT_EQ(table.size(), folderEntries.size() - 3);
    EXPECT_EQ(shownNames(table), std::vector<std::wstring>{L"a2.txt"});
    expectRowsConsistent(table);
    expectFieldsMatch(table, folderEntries);

    table.showOnly([](std::size_t) { return true; });
    // The items that were hidden appear in their places by size, largest first, so the last sort
    // had covered them too.
    EXPECT_EQ(shownNames(table), (std::vector<std::wstring>{L"apps", L"10 old", L"0.zip", L"a2.txt", L"A.jpg",
                                                            L"c.Jpg", L"a10.TXT"}));
    expectRowsConsistent(table);
}

TEST(ItemTable, APlacedItemGoesWhereTheSortPutsItOrIsNotShown) {
    struct Case {
        std::wstring name;
        bool folder;
        bool shown;
        std::vector<std::wstring> expected;
    };
    const std::vector<std::wstring> base = {L"0.zip", L"10 old", L"apps", L"Docs", L"A.jpg", L"a2.txt", L"a10.TXT",
                                            L"b.txt", L"c.Jpg", L"readme"};
    // The cases put a file between a2 and a10, a folder at the end of the folders, and a file
    // after them although "000" comes before their names. The last one hides the new item, which
    // leaves the base order.
    const Case cases[] = {
        {L"a3.txt", false, true, {L"0.zip", L"10 old", L"apps", L"Docs", L"A.jpg", L"a2.txt", L"a3.txt", L"a10.TXT",
                                  L"b.txt", L"c.Jpg", L"readme"}},
        {L"zz", true, true, {L"0.zip", L"10 old", L"apps", L"Docs", L"zz", L"A.jpg", L"a2.txt", L"a10.TXT", L"b.txt",
                             L"c.Jpg", L"readme"}},
        {L"000", false, true, {L"0.zip", L"10 old", L"apps", L"Docs", L"000", L"A.jpg", L"a2.txt", L"a10.TXT",
                               L"b.txt", L"c.Jpg", L"readme"}},
        {L"a3.txt", false, false, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        ItemTable table;
        addAll(table, folderEntries);
        table.sort(SortColumn::Name, true);
        const std::size_t added = table.add(c.name, 1, 1, c.folder ? fileattr::directory : fileattr::archive);
        EXPECT_EQ(shownNames(table).back(), c.name);  // last, until placed
        table.place(added, c.shown);
        EXPECT_EQ(shownNames(table), c.expected);
        expectRowsConsistent(table);
        // A later sort keeps what was decided.
        table.sort(SortColumn::Name, true);
        EXPECT_EQ(shownNames(table), c.expected);
    }
    // Descending too, and an item shown again after it was not.
    ItemTable table;
    addAll(table, folderEntries);
    table.sort(SortColumn::Name, false);
    // In descending order the four folders take rows 0 to 3, so readme, the last name among the
    // files, is row 4.
    const std::size_t readme = table.displayIndex(4);
    ASSERT_EQ(table.name(readme), L"readme");
    table.place(readme, false);
    EXPECT_EQ(table.rowOf(readme), ItemTable::notShown);
    // Its row follows from the sort order again, so hiding and showing brings it back to where it
    // was.
    table.place(readme, true);
    EXPECT_EQ(table.rowOf(readme), 4u);
    expectRowsConsistent(table);
}

// A table that moves into room made ahead keeps every item, its sort and what is shown, and
// grows on from there; room smaller than what it holds is not taken.
TEST(ItemTable, MovingIntoRoomMadeAheadKeepsEverything) {
    ItemTable table;
    // The indexes follow this order: a.txt is item 2, with a creation time of 90 + 2 = 92, and
    // c.txt is item 3, the one hidden below.
    addAll(table, {{L"b.txt", 5, 50, false}, {L"Sub", 0, 10, true}, {L"a.txt", 9, 90, false}, {L"c.txt", 1, 20, false}});
    table.sort(SortColumn::Size, false);
    table.showOnly([&](std::size_t item) { return table.name(item) != L"c.txt"; });
    const std::vector<std::wstring> shown = shownNames(table);

    ItemTable room;
    // Makes the memory ready for 1000 items and 10,000 name units without adding any item, so the
    // size stays 0.
    room.reserveWritten(1000, 10000);
    EXPECT_EQ(room.size(), 0u);
    EXPECT_THROW(table.reserveWritten(10, 10), std::logic_error) << "only an empty table is room";
    // The room is moved from here and is not used again.
    table.growInto(std::move(room));
    EXPECT_EQ(shownNames(table), shown);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.name(2), L"a.txt");
    EXPECT_EQ(table.createTime(2), 92u);
    EXPECT_EQ(table.sortColumn(), SortColumn::Size);
    EXPECT_EQ(table.rowOf(3), ItemTable::notShown);
    // Four items alone would not need 4000 bytes, so this shows that the memory came over and was
    // not copied down to size.
    EXPECT_GE(table.bytesUsed(), 1000 * sizeof(std::uint32_t)) << "the room's memory is the table's";

    // The new item is shown although a filter was set before: showOnly decides for the items
    // present when it is called.
    table.add(L"d.txt", 3, 30, fileattr::archive);
    EXPECT_EQ(shownNames(table).back(), L"d.txt");
    ItemTable small;
    small.reserveWritten(1, 1);
    const std::size_t before = table.bytesUsed();
    // Room for one item cannot take five, so the table stays in its own memory and the byte count
    // does not change.
    table.growInto(std::move(small));
    EXPECT_EQ(table.bytesUsed(), before);
    EXPECT_EQ(table.size(), 5u);
}
