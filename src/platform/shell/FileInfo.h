#pragma once
#include <cstdint>
#include <string>

#include "platform/win/Win.h"

// Facts about one file: set a name, then read its type name and size.
class FileInfo {
public:
    // False when the file cannot be found; the facts are then empty.
    bool setFileName(const std::wstring& path);

    const std::wstring& typeName() const { return typeName_; }
    std::int64_t size() const { return size_; }

private:
    std::wstring typeName_;
    std::int64_t size_ = 0;
};

// Facts about one drive: set its letter, then read its file system and sizes. A drive
// that is not ready (no disc) reads as empty.
class DiskInfo {
public:
    void setDrive(wchar_t letter);

    const std::wstring& fileSystem() const { return fileSystem_; }
    std::int64_t totalBytes() const { return totalBytes_; }
    std::int64_t freeBytes() const { return freeBytes_; }

private:
    std::wstring fileSystem_;
    std::int64_t totalBytes_ = 0;
    std::int64_t freeBytes_ = 0;
};
