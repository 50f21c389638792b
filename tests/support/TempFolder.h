#pragma once
#include <string>

// A new empty folder under the system's temporary folder, removed with everything in it
// when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With a trailing backslash.
    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& relative) const { return path_ + relative; }

    // Creates the folders on the way; returns the full path.
    std::wstring makeFolder(const std::wstring& relative) const;
    std::wstring writeFile(const std::wstring& relative, const std::string& bytes) const;
    // The file's bytes; throws when it cannot be read.
    std::string readFile(const std::wstring& relative) const;
    bool exists(const std::wstring& relative) const;

private:
    std::wstring path_;
};
