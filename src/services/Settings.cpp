/*
 * Maps named settings to sections and keys of one INI file, and works out the program's folder
 * from its path. Reads go straight to file_, writes go through storeKept; both can be const
 * because file_ is mutable.
 */
#include "services/Settings.h"

#include "core/Paths.h"
#include "platform/win/ErrorReport.h"
#include "platform/win/RunningWindowsVersion.h"

namespace {
// A settings file is a few kilobytes; one far bigger was not written by the program.
constexpr std::uint64_t settingsSizeLimit = 1 << 20;
}  // namespace

// file_ takes its path from programFolder_, so programFolder_ must stay declared before it in the
// class. The cut keeps the last separator: C:\App\x.exe gives C:\App\.
Settings::Settings(const std::wstring& programPath)
    : programFolder_(withTrailingBackslash(programPath.substr(0, programPath.find_last_of(L"\\/") + 1))),
      windowsVersionKind_(runningWindowsVersionKind()),
      file_(programFolder_ + L"config\\system.ini", settingsSizeLimit) {}

std::wstring Settings::common(const std::wstring& key) const { return value(L"common", key); }
void Settings::setCommon(const std::wstring& key, const std::wstring& text) const { setValue(L"common", key, text); }
std::wstring Settings::skinName() const { return value(L"skin", L"default"); }
void Settings::setSkinName(const std::wstring& skinName) const { setValue(L"skin", L"default", skinName); }

std::wstring Settings::value(const std::wstring& section, const std::wstring& key) const {
    return file_.readString(section, key);
}
void Settings::setValue(const std::wstring& section, const std::wstring& key, const std::wstring& text) const {
    storeKept([&] { file_.writeString(section, key, text); });
}

// Only 1 means on; a missing or unreadable value reads as 0, so the colouring is then off.
bool Settings::visitColouringOn() const { return file_.readInteger(L"FilePreview", L"MaxLength") == 1; }
void Settings::setVisitColouringOn(bool on) const {
    storeKept([&] { file_.writeInteger(L"FilePreview", L"MaxLength", on ? 1 : 0); });
}
