// How fast the file list's table fills and sorts, and how much it holds per item.
// Prints "name: value unit" lines and checks nothing. For honest figures use a release
// build, not the sanitizer one:
//   cmake -S . -B build/native-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/native-release --target item_table_bench
//   build/native-release/tests/bench/item_table_bench
#include "core/FileAttributes.h"
#include "core/ItemTable.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {
struct Source {
    std::wstring name;
    std::int64_t size;
    std::uint64_t time;
    std::uint32_t attributes;
};

// Names like "file123456.txt" in a few types, one in twenty a folder.
std::vector<Source> makeListing(std::size_t count) {
    static const wchar_t* const extensions[] = {L".txt", L".jpg", L".PNG", L".docx", L".mp3", L""};
    std::mt19937_64 random(count);
    std::uniform_int_distribution<int> number(0, 999999), extension(0, 5), folder(0, 19);
    std::uniform_int_distribution<std::int64_t> size(0, std::int64_t(1) << 34);
    std::uniform_int_distribution<std::uint64_t> time(125000000000000000ull, 134000000000000000ull);
    std::vector<Source> listing;
    listing.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool isFolder = folder(random) == 0;
        std::wstring name = (isFolder ? L"folder" : L"file") + std::to_wstring(number(random));
        if (!isFolder) name += extensions[extension(random)];
        listing.push_back({name, isFolder ? 0 : size(random), time(random),
                           isFolder ? fileattr::directory : fileattr::archive});
    }
    return listing;
}

template <typename F>
double milliseconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void run(std::size_t count) {
    const std::vector<Source> listing = makeListing(count);
    ItemTable table;
    std::printf("items: %zu items\n", count);
    std::printf("add: %.2f ms\n", milliseconds([&] {
        for (const Source& s : listing) table.add(s.name, s.size, s.time, s.attributes);
    }));
    struct Sort { const char* label; SortColumn column; bool ascending; };
    const Sort sorts[] = {
        {"sort by name ascending", SortColumn::Name, true},
        {"sort by name descending", SortColumn::Name, false},
        {"sort by size", SortColumn::Size, true},
        {"sort by type", SortColumn::Type, true},
        {"sort by modified", SortColumn::Modified, true},
    };
    for (const Sort& s : sorts)
        std::printf("%s: %.2f ms\n", s.label, milliseconds([&] { table.sort(s.column, s.ascending); }));
    std::printf("bytes per item: %.1f bytes\n", double(table.bytesUsed()) / double(count));
}
}  // namespace

int main() {
    std::printf("wchar_t: %zu bytes\n", sizeof(wchar_t));
    for (std::size_t count : {10000, 100000}) run(count);
    return 0;
}
