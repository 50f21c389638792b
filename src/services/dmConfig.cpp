/*
 * Finds the program's folder and passes settings to and from config\system.ini beneath it.
 * DataModuleCreate must run before the first read or write, because systemIniPath is empty until
 * then. No values are kept in memory, so the write methods can be const and a later read goes back
 * to the file.
 */
#include "services/dmConfig.h"

#include "core/Paths.h"
#include "services/IniFile.h"
#include "services/WindowsSysVersion.h"

TdmConfig* dmConfig = nullptr;

TdmConfig::TdmConfig(std::wstring programPath) : programPath_(std::move(programPath)) {}

void TdmConfig::DataModuleCreate() {
    // Keeps the text up to and including the last separator: C:\App\run.exe gives C:\App\. Without
    // a separator, npos + 1 wraps to 0 and an empty text is passed on.
    programFolder = withTrailingBackslash(programPath_.substr(0, programPath_.find_last_of(L"\\/") + 1));
    windowsVersionKind = getWindowsVersionKind();
    // Built from programFolder, so it has to come after that is set.
    systemIniPath = programFolder + L"config\\system.ini";
}

std::wstring TdmConfig::readCommon(const std::wstring& key) const { return readSystemValue(L"common", key); }
void TdmConfig::writeCommon(const std::wstring& key, const std::wstring& text) const {
    writeSystemValue(L"common", key, text);
}
std::wstring TdmConfig::readSkinName() const { return readSystemValue(L"skin", L"default"); }
void TdmConfig::writeSkinName(const std::wstring& skinName) const { writeSystemValue(L"skin", L"default", skinName); }

std::wstring TdmConfig::readSystemValue(const std::wstring& section, const std::wstring& key) const {
    return iniReadString(systemIniPath, section, key);
}
void TdmConfig::writeSystemValue(const std::wstring& section, const std::wstring& key, const std::wstring& text) const {
    iniWriteString(systemIniPath, section, key, text);
}

int TdmConfig::readPreviewMaxLength() const { return iniReadInteger(systemIniPath, L"FilePreview", L"MaxLength"); }
void TdmConfig::writePreviewMaxLength(int value) const {
    iniWriteInteger(systemIniPath, L"FilePreview", L"MaxLength", value);
}
