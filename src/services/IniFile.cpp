#include "services/IniFile.h"

#include <stdexcept>

#include "core/AppError.h"
#include "core/IniText.h"
#include "core/SettingValue.h"
#include "platform/TextFile.h"

namespace {
// The most characters a value reads back with, as with the system's profile functions.
constexpr std::size_t maxValueLength = 2047;
}  // namespace

std::wstring iniReadString(const std::wstring& file, const std::wstring& section, const std::wstring& key) {
    std::optional<std::wstring> text;
    try {
        text = readTextFile(file);
    } catch (const AppError&) {
        return {};
    }
    if (!text) return {};
    return IniText(*text).value(section, key).value_or(std::wstring()).substr(0, maxValueLength);
}

int iniReadInteger(const std::wstring& file, const std::wstring& section, const std::wstring& key) {
    return settingToInt(iniReadString(file, section, key), 0);
}

void iniWriteString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                    const std::wstring& value) {
    // A file that exists but cannot be read is not replaced: that would lose its other settings.
    IniText ini(readTextFile(file).value_or(std::wstring()));
    try {
        ini.setValue(section, key, value);
    } catch (const std::invalid_argument&) {
        throw AppError(L"Cannot write \"" + file + L"\": the setting [" + section + L"] " + key +
                       L" cannot be stored on one line");
    }
    writeTextFile(file, ini.text());
}

void iniWriteInteger(const std::wstring& file, const std::wstring& section, const std::wstring& key, int value) {
    iniWriteString(file, section, key, std::to_wstring(value));
}
