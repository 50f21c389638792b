/*
 * Serves INI settings from a parsed copy that current() renews when the file's bytes have changed.
 * Reads and writes both go through it, so a write starts from the newest text; it edits a copy,
 * stores that, and only then replaces the one held.
 */
#include "services/IniFile.h"

#include <stdexcept>

#include "core/AppError.h"
#include "core/SettingValue.h"

namespace {
// The most characters a value reads back with, as with the system's profile functions.
constexpr std::size_t maxValueLength = 2047;
}  // namespace

IniFile::IniFile(std::wstring path, std::uint64_t sizeLimit)
    : file_(std::move(path), sizeLimit), ini_({}, encodingOf({}).lines) {}

const IniText& IniFile::current() {
    if (file_.refresh()) {
        const std::string_view bytes = file_.bytes() ? std::string_view(*file_.bytes()) : std::string_view();
        TextFileEncoding encoding = encodingOf(bytes);
        mark_ = encoding.mark;
        // The mark is cut off before parsing, so the parsed text never contains it; writeString
        // puts it back in front.
        ini_ = IniText(bytes.substr(mark_.size()), std::move(encoding.lines));
    }
    return ini_;
}

std::wstring IniFile::readString(std::wstring_view section, std::wstring_view key) {
    try {
        return current().value(section, key).value_or(std::wstring()).substr(0, maxValueLength);
    } catch (const AppError&) {
        return {};
    }
}

int IniFile::readInteger(std::wstring_view section, std::wstring_view key) {
    return settingToInt(readString(section, key), 0);
}

void IniFile::writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    // A file that exists but cannot be read is not replaced: that would lose its other settings.
    IniText changed = current();
    std::string_view mark = mark_;
    try {
        // False means the present encoding cannot hold the line: the text is then re-encoded as
        // UTF-8, the mark changes with it, and the value is set again.
        if (!changed.setValue(section, key, value)) {
            TextFileEncoding utf8 = utf8Encoding();
            mark = utf8.mark;
            changed.reencode(std::move(utf8.lines));
            changed.setValue(section, key, value);
        }
    } catch (const std::invalid_argument&) {
        throw AppError(L"Cannot write \"" + path() + L"\": the setting [" + std::wstring(section) + L"] " +
                       std::wstring(key) + L" cannot be stored on one line");
    }
    // Stored first: if this throws, mark_ and ini_ still describe the file as it was.
    file_.write(std::string(mark) + changed.bytes());
    mark_ = mark;
    ini_ = std::move(changed);
}

void IniFile::writeInteger(std::wstring_view section, std::wstring_view key, int value) {
    writeString(section, key, std::to_wstring(value));
}
