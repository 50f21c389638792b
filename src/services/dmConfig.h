#pragma once
#include <cstdint>
#include <string>

// The configuration store: the program folder, the Windows version code and the
// settings file config\system.ini, read and written at once on every call.
class TdmConfig {
public:
    // programPath: the program's own file.
    explicit TdmConfig(std::wstring programPath);
    void DataModuleCreate();

    std::wstring readCommon(const std::wstring& key) const;
    void writeCommon(const std::wstring& key, const std::wstring& text) const;
    std::wstring readSkinName() const;
    void writeSkinName(const std::wstring& skinName) const;
    std::wstring readSystemValue(const std::wstring& section, const std::wstring& key) const;
    void writeSystemValue(const std::wstring& section, const std::wstring& key, const std::wstring& text) const;
    int readPreviewMaxLength() const;
    void writePreviewMaxLength(int value) const;

    std::wstring programFolder;  // with a trailing backslash
    std::uint8_t windowsVersionKind = 0;
    std::wstring systemIniPath;

private:
    std::wstring programPath_;
};

extern TdmConfig* dmConfig;
