/*
 * Converts between bytes and wide text by copying memory unchanged, so the byte order is the
 * machine's own.
 */
#include "core/LineEncoding.h"

#include <cstring>

LineEncoding wideLines() {
    return {[](std::string_view bytes) {
                // The division drops a trailing partial unit.
                std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
                std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
                return text;
            },
            [](std::wstring_view text) {
                return std::optional<std::string>(
                    std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
            },
            sizeof(wchar_t)};
}
