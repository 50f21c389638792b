#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of a Windows INI file, read and changed the way the system's profile
// functions do it: sections and keys match without regard to ASCII letter case, keys
// and values are trimmed, a value in double quotes loses them. Lines this class does
// not change (comments, blank lines, foreign lines) are written back as they were.
class IniText {
public:
    explicit IniText(std::wstring_view text = {});

    std::optional<std::wstring> value(std::wstring_view section, std::wstring_view key) const;
    // Adds the section and the key when missing. Throws std::invalid_argument for a
    // section, key or value that cannot be stored on one line.
    void setValue(std::wstring_view section, std::wstring_view key, std::wstring_view value);

    // Lines ended by CR LF.
    std::wstring text() const;

private:
    struct Place { std::size_t sectionLine; std::optional<std::size_t> keyLine; };
    std::optional<Place> find(std::wstring_view section, std::wstring_view key) const;

    std::vector<std::wstring> lines_;
};
