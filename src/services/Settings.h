#pragma once
#include <cstdint>
#include <string>

// The settings store over config\system.ini, read and written at once on every call, and the
// facts of the installation: the program folder and the Windows version code.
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
    const std::wstring& settingsFile() const { return settingsFile_; }

private:
    std::wstring programFolder_;
    std::uint8_t windowsVersionKind_ = 0;
    std::wstring settingsFile_;
};
