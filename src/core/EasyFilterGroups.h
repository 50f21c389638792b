#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The rules of the easy filter and the quick filter: how an item of a folder is grouped by
// its name's initial, its type, its size and its age, and whether it meets the user's choice.

// What the filters know of one item.
struct FilterItem {
    std::wstring_view name;
    bool folder = false;
    std::int64_t size = 0;
    std::uint64_t writeTime = 0;  // FILETIME ticks
};

// The first character as the GBK code page counts it (one byte, or a double-byte character
// whole), ASCII letters upper-cased.
std::wstring nameInitial(std::wstring_view name);
// The extension after its dot, ASCII letters lower-cased, blanks trimmed; "" for a name
// without one.
std::wstring extensionTypeKey(std::wstring_view name);

// The six size classes and four age classes, numbered as their labels' tags count them.
enum class SizeClass { Empty = 1, Tiny, Small, Mid, Large, ExtraLarge };
enum class AgeClass { In1Day = 1, In7Days, In30Days, Before30Days };
bool inSizeClass(std::int64_t size, SizeClass sizeClass);
// Whole days between the two times, either way round.
std::int64_t daysApart(std::uint64_t a, std::uint64_t b);
bool inAgeClass(std::int64_t days, AgeClass ageClass);

// The name contains the text, ASCII letters in either case; an empty text is in every name.
bool nameContains(std::wstring_view name, std::wstring_view text);

// The bar's condition per row; a row without one is on its "All".
struct FilterChoice {
    std::optional<std::wstring> initial;
    std::optional<std::wstring> typeKey;
    std::optional<SizeClass> size;
    std::optional<AgeClass> age;

    bool any() const { return initial || typeKey || size || age; }
    // Items without a type key pass the type condition, folders the size condition. A Latin
    // letter initial also lets through the names that start with a Chinese character one of
    // whose readings starts with it.
    bool passes(const FilterItem& item, std::wstring_view typeKey, std::uint64_t now) const;
};

// One type of the folder, for its label: "key (count)" with the shell's type name and the
// first items' names in its hint.
struct TypeGroup {
    std::wstring key;
    int count = 0;
    std::wstring typeName;  // of the first item of the type
    std::wstring examples;  // "1. a", TAB CR "2. b", TAB CR "3. c", then TAB CR and the "more" text
    // "key|count|type name|examples"
    std::wstring record() const;
};

// The groups of a folder's items, collected as the folder is listed. Lookups go through hash
// maps, so a folder of a hundred thousand items costs little more to list.
class FilterGroups {
public:
    // folderKey is the type key of every folder; moreText ends the examples of a type with more
    // than three items.
    FilterGroups(std::wstring folderKey, std::wstring moreText);

    void clear();
    // The item's type key: the folder key or its extension's.
    std::wstring typeKeyOf(const FilterItem& item) const;
    // typeName is asked once per type, for its first item.
    void add(const FilterItem& item, const std::wstring& typeKey, const std::function<std::wstring()>& typeName);

    // In the order they were first found.
    const std::vector<std::wstring>& initials() const { return initials_; }
    const std::vector<TypeGroup>& types() const { return types_; }

private:
    std::wstring folderKey_, moreText_;
    std::vector<std::wstring> initials_;
    std::unordered_set<std::wstring> initialSet_;
    std::vector<TypeGroup> types_;
    std::unordered_map<std::wstring, std::size_t> typeIndex_;
};
