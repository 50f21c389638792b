/*
 * Puts a folder's items into groups by initial and type, and tests single items against the user's
 * choice of initial, type, size and age. The type key comes from typeKeyOf and is handed to both
 * add and passes, which do not work it out themselves. Initials are compared in the form
 * nameInitial gives them, so a chosen initial must have that form too.
 */
#include "core/EasyFilterGroups.h"

#include <algorithm>

#include "core/AsciiCase.h"
#include "core/Mbcs.h"
#include "core/Pinyin.h"

namespace {
constexpr std::uint64_t ticksPerDay = 864'000'000'000ULL;

wchar_t upperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c; }

// The name's initial is the chosen one, or the choice is a Latin letter that begins a reading
// of the name's first character (X for 下载).
bool initialMeets(std::wstring_view name, const std::wstring& initial) {
    if (nameInitial(name) == initial) return true;
    return initial.size() == 1 && initial[0] >= L'A' && initial[0] <= L'Z' && !name.empty() &&
           hasPinyinInitial(codePointAt(name, 0), initial[0]);
}

// Strips everything up to and including the space character, so tabs and control characters go as
// well.
std::wstring_view trimmed(std::wstring_view text) {
    while (!text.empty() && text.front() <= L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= L' ') text.remove_suffix(1);
    return text;
}
}  // namespace

std::wstring nameInitial(std::wstring_view name) {
    std::wstring initial = leftBytesSafe(name, 1);
    for (wchar_t& c : initial) c = upperAscii(c);
    return initial;
}

std::wstring extensionTypeKey(std::wstring_view name) {
    // The last dot counts: "a.tar.GZ" gives "gz". A name that ends in its dot gives "", the same
    // as a name without one.
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos) return {};
    return lowerAscii(trimmed(name.substr(dot + 1)));
}

bool inSizeClass(std::int64_t size, SizeClass sizeClass) {
    // Each upper bound belongs to the smaller class: 102400 bytes is Tiny, 102401 is Small. A
    // negative size is in no class.
    constexpr std::int64_t kb100 = 102400, mb1 = 1048576, mb16 = 16777216, mb100 = 104857600;
    switch (sizeClass) {
    case SizeClass::Empty: return size == 0;
    case SizeClass::Tiny: return size > 0 && size <= kb100;
    case SizeClass::Small: return size > kb100 && size <= mb1;
    case SizeClass::Mid: return size > mb1 && size <= mb16;
    case SizeClass::Large: return size > mb16 && size <= mb100;
    case SizeClass::ExtraLarge: return size > mb100;
    }
    return false;
}

std::int64_t daysApart(std::uint64_t a, std::uint64_t b) {
    // The smaller time is taken from the larger because the unsigned difference would wrap. The
    // division drops the part day: 47 hours are 1 day.
    return std::int64_t((a > b ? a - b : b - a) / ticksPerDay);
}

bool inAgeClass(std::int64_t days, AgeClass ageClass) {
    // The first three classes nest, so an item of today meets all of them. With whole days, In1Day
    // reaches to just under 48 hours.
    switch (ageClass) {
    case AgeClass::In1Day: return days <= 1;
    case AgeClass::In7Days: return days <= 7;
    case AgeClass::In30Days: return days <= 30;
    case AgeClass::Before30Days: return days > 30;
    }
    return false;
}

bool nameContains(std::wstring_view name, std::wstring_view text) {
    // No copies: this runs for every item of a folder at every keystroke.
    if (text.empty()) return true;
    return std::search(name.begin(), name.end(), text.begin(), text.end(),
                       [](wchar_t a, wchar_t b) { return upperAscii(a) == upperAscii(b); }) != name.end();
}

// All the set conditions must hold. now is in the same ticks as writeTime, and a time in the
// future counts by its distance from now.
bool FilterChoice::passes(const FilterItem& item, std::wstring_view key, std::uint64_t now) const {
    if (initial && !initialMeets(item.name, *initial)) return false;
    if (typeKey && !key.empty() && key != *typeKey) return false;
    if (size && !item.folder && !inSizeClass(item.size, *size)) return false;
    return !age || inAgeClass(daysApart(now, item.writeTime), *age);
}

std::wstring TypeGroup::record() const {
    return key + L'|' + std::to_wstring(count) + L'|' + typeName + L'|' + examples;
}

FilterGroups::FilterGroups(std::wstring folderKey, std::wstring moreText)
    : folderKey_(std::move(folderKey)), moreText_(std::move(moreText)) {}

void FilterGroups::clear() {
    // The four containers are emptied together, since typeIndex_ holds positions in types_ and
    // initialSet_ mirrors initials_.
    initials_.clear();
    initialSet_.clear();
    types_.clear();
    typeIndex_.clear();
}

std::wstring FilterGroups::typeKeyOf(const FilterItem& item) const {
    return item.folder ? folderKey_ : extensionTypeKey(item.name);
}

void FilterGroups::add(const FilterItem& item, const std::wstring& typeKey,
                       const std::function<std::wstring()>& typeName) {
    std::wstring initial = nameInitial(item.name);
    if (initialSet_.insert(initial).second) initials_.push_back(std::move(initial));
    if (typeKey.empty()) return;
    // types_.size() is the position the new group is about to take. Positions are stored rather
    // than pointers because types_ moves its groups as it grows.
    const auto [at, isNew] = typeIndex_.try_emplace(typeKey, types_.size());
    if (isNew) {
        types_.push_back({typeKey, 1, typeName(), L"1. " + std::wstring(item.name)});
        return;
    }
    TypeGroup& group = types_[at->second];
    ++group.count;
    // Items 1 to 3 add their names, the 4th adds the "more" text, and from the 5th on only the
    // count changes.
    if (group.count <= 3)
        group.examples += L"\t\r" + std::to_wstring(group.count) + L". " + std::wstring(item.name);
    else if (group.count == 4)
        group.examples += L"\t\r" + moreText_;
}
