#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How the lines of a text file become text and back, in the file's own encoding.
struct LineEncoding {
    std::function<std::wstring(std::string_view)> decode;
    // Nothing when the encoding cannot hold the text.
    std::function<std::optional<std::string>(std::wstring_view)> encode;
    // Bytes per code unit (2 for UTF-16): line ends are looked for at whole units only.
    std::size_t unit = 1;
};

// Text as wchar_t holds it in memory: UTF-16 (little-endian) on Windows.
LineEncoding wideLines();
