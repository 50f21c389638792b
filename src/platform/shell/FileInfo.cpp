/*
 * Asks the system about one file or one drive and keeps the answers; each setter clears its object
 * first, so a failed call leaves empty text and zeros, not the facts of the last file or drive.
 */
#include "platform/shell/FileInfo.h"

#include <shellapi.h>

bool FileInfo::setFileName(const std::wstring& path) {
    *this = FileInfo();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    // The size comes in two halves: high 1 and low 5 give 4294967301 bytes.
    size_ = (std::int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    SHFILEINFOW info{};
    if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME)) typeName_ = info.szTypeName;
    return true;
}

void DiskInfo::setDrive(wchar_t letter) {
    *this = DiskInfo();
    const std::wstring root = std::wstring(1, letter) + L":\\";
    ULARGE_INTEGER available, total, free;
    if (GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free)) {
        totalBytes_ = std::int64_t(total.QuadPart);
        // The free space of the whole drive; what a quota leaves this user is in available.
        freeBytes_ = std::int64_t(free.QuadPart);
    }
    wchar_t name[MAX_PATH + 1] = L"";
    if (GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1))
        fileSystem_ = name;
}
