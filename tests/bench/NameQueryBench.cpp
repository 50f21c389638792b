// How long a query takes over a big folder's names, Chinese and Latin mixed, and how much the
// pinyin table adds to the program. Prints "name: value unit" lines and checks nothing. For
// honest figures use a release build, not the sanitizer one:
//   cmake -S . -B build/native-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/native-release --target name_query_bench
//   build/native-release/tests/bench/name_query_bench
#include "core/NameQuery.h"
#include "core/PinyinTable.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {
// Names like "报告照片123.jpg" or "file123.txt": half of them start with two to four common
// Chinese characters.
std::vector<std::wstring> makeNames(std::size_t count) {
    static const std::wstring chinese = L"下载照片报告文件音乐视频工作项目会议记录合同设计图片资料备份重庆长沙新建";
    static const wchar_t* const extensions[] = {L".txt", L".jpg", L".docx", L".mp3", L""};
    std::mt19937_64 random(count);
    std::uniform_int_distribution<std::size_t> pick(0, chinese.size() - 1), length(2, 4), extension(0, 4);
    std::uniform_int_distribution<int> number(0, 999999), half(0, 1);
    std::vector<std::wstring> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::wstring name = half(random) ? L"file" : L"";
        if (name.empty())
            for (std::size_t n = length(random); n > 0; --n) name += chinese[pick(random)];
        names.push_back(name + std::to_wstring(number(random)) + extensions[extension(random)]);
    }
    return names;
}

template <typename F>
double milliseconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main() {
    const PinyinTable& table = pinyinTable();
    std::printf("pinyin table: %zu bytes\n",
                table.runs.size_bytes() + table.characters.size_bytes() + table.readingSets.size_bytes() +
                    table.syllableText.size() + table.syllableStarts.size_bytes());

    const std::size_t count = 100000;
    const std::vector<std::wstring> names = makeNames(count);
    std::printf("names: %zu\n", count);
    struct Query { const char* label; const wchar_t* text; };
    const Query queries[] = {{"file12", L"file12"}, {"xz", L"xz"}, {"zhaopian", L"zhaopian"}, {"cqzs", L"cqzs"},
                             {"*.mp3", L"*.mp3"}, {"bg 2024 *.docx", L"bg 2024 *.docx"}, {"(two Chinese)", L"报告"}};
    for (const auto& [label, text] : queries) {
        const NameQuery query(text);
        std::size_t found = 0;
        const double ms = milliseconds([&] {
            for (const std::wstring& name : names) found += query.matches(name);
        });
        std::printf("query %s: %.2f ms, %zu found\n", label, ms, found);
    }
    std::size_t found = 0;
    const double ms = milliseconds([&] {
        for (const std::wstring& name : names) found += pinyinContains(name, L"xiazai");
    });
    std::printf("pinyinContains xiazai: %.2f ms, %zu found\n", ms, found);
}
