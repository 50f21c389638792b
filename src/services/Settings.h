#pragma once
#include <cstdint>
#include <string>

#include "services/IniFile.h"

// The settings store over config\system.ini, and the facts of the installation: the program
// folder and the Windows version code. Every write goes to the file at once; a read sees the
// file as it is, read again only when it changed.
class Settings {
public:
    // programPath: the program's own file; its folder is the program folder.
    explicit Settings(const std::wstring& programPath);

    std::wstring common(const std::wstring& key) const;
    void setCommon(const std::wstring& key, const std::wstring& text) const;
    std::wstring skinName() const;
    void setSkinName(const std::wstring& skinName) const;
    std::wstring value(const std::wstring& section, const std::wstring& key) const;
    void setValue(const std::wstring& section, const std::wstring& key, const std::wstring& text) const;
    // Stored, for compatibility with earlier installations, as FilePreview/MaxLength = 1.
    bool visitColouringOn() const;
    void setVisitColouringOn(bool on) const;

    const std::wstring& programFolder() const { return programFolder_; }  // with a trailing backslash
    std::uint8_t windowsVersionKind() const { return windowsVersionKind_; }
    const std::wstring& settingsFile() const { return file_.path(); }

private:
    std::wstring programFolder_;
    std::uint8_t windowsVersionKind_ = 0;
    // Holding the file changes nothing a caller can see.
    mutable IniFile file_;
};
