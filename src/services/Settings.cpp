#include "services/Settings.h"

#include "core/Paths.h"
#include "platform/RunningWindowsVersion.h"
#include "services/IniFile.h"

Settings::Settings(const std::wstring& programPath)
    : programFolder_(withTrailingBackslash(programPath.substr(0, programPath.find_last_of(L"\\/") + 1))),
      windowsVersionKind_(runningWindowsVersionKind()),
      settingsFile_(programFolder_ + L"config\\system.ini") {}

std::wstring Settings::common(const std::wstring& key) const { return value(L"common", key); }
void Settings::setCommon(const std::wstring& key, const std::wstring& text) const { setValue(L"common", key, text); }
std::wstring Settings::skinName() const { return value(L"skin", L"default"); }
void Settings::setSkinName(const std::wstring& skinName) const { setValue(L"skin", L"default", skinName); }

std::wstring Settings::value(const std::wstring& section, const std::wstring& key) const {
    return iniReadString(settingsFile_, section, key);
}
void Settings::setValue(const std::wstring& section, const std::wstring& key, const std::wstring& text) const {
    iniWriteString(settingsFile_, section, key, text);
}

bool Settings::visitColouringOn() const { return iniReadInteger(settingsFile_, L"FilePreview", L"MaxLength") == 1; }
void Settings::setVisitColouringOn(bool on) const {
    iniWriteInteger(settingsFile_, L"FilePreview", L"MaxLength", on ? 1 : 0);
}
