#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LineEncoding.h"

// A Windows INI file, read and changed the way the system's profile functions do it: sections
// and keys match without regard to ASCII letter case, keys and values are trimmed, a value in
// double quotes loses them. A change rewrites its own line and nothing else: every other line
// keeps its bytes (those that are no text in the file's encoding too) and its end (CR LF, LF,
// or none at the end of the file).
class IniText {
public:
    // The file's bytes after its byte-order mark.
    IniText(std::string_view bytes, LineEncoding encoding);
    // Text already decoded, held as wideLines.
    explicit IniText(std::wstring_view text);

    std::optional<std::wstring> value(std::wstring_view section, std::wstring_view key) const;
    // Adds the section and the key when missing. False, changing nothing, when the file's
    // encoding cannot hold the new lines. Throws std::invalid_argument for a section, key or
    // value that cannot be stored on one line.
    bool setValue(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    // Moves the file to another encoding: the lines that are text in the old one are written in
    // the new one; the others keep their bytes.
    void reencode(LineEncoding encoding);

    std::string bytes() const;

private:
    struct Line {
        std::string bytes;
        std::string end;
        std::wstring text;
    };
    struct Place { std::size_t sectionLine; std::optional<std::size_t> keyLine; };
    std::optional<Place> find(std::wstring_view section, std::wstring_view key) const;
    void insert(std::size_t at, std::string bytes, std::wstring text);

    LineEncoding encoding_;
    std::vector<Line> lines_;
    // The end of the lines added: that of the file's first line, or CR LF.
    std::string newLineEnd_;
};
