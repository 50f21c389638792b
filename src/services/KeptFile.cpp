#include "services/KeptFile.h"

#include "platform/win/Win.h"
#include "services/AppLog.h"
#include "services/Services.h"

namespace {
// A write within this long before a read may not show in the stamp: the time of last write has
// a grain (2 s on FAT, a clock tick elsewhere), and the size may stay the same.
constexpr std::uint64_t stampGrain = 2 * 10'000'000ULL;

std::uint64_t now() {
    FILETIME t;
    GetSystemTimeAsFileTime(&t);
    return std::uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}

std::optional<std::string> readWithin(const std::wstring& path, const FileStamp& stamp, std::uint64_t sizeLimit) {
    if (stamp.size <= sizeLimit) return readFileBytes(path);
    const std::wstring setAside = path + L".bad";
    const bool moved = MoveFileExW(path.c_str(), setAside.c_str(), MOVEFILE_REPLACE_EXISTING);
    appLog().write(L"文件 " + path + L" 有 " + std::to_wstring(stamp.size) + L" 字节，超过 " +
                   std::to_wstring(sizeLimit) + L" 字节的上限，" +
                   (moved ? L"已改名为 " + setAside + L"，另起新文件" : std::wstring(L"改名失败，不予读取")));
    return std::nullopt;
}
}  // namespace

std::optional<std::string> readKeptFile(const std::wstring& path, std::uint64_t sizeLimit) {
    const auto stamp = fileStamp(path);
    return stamp ? readWithin(path, *stamp, sizeLimit) : std::nullopt;
}

KeptFile::KeptFile(std::wstring path, std::uint64_t sizeLimit) : path_(std::move(path)), sizeLimit_(sizeLimit) {}

bool KeptFile::refresh() {
    const auto stamp = fileStamp(path_);
    if (stamp && stamp == stamp_ && stamp->lastWrite + stampGrain < heldSince_) return false;
    heldSince_ = now();
    std::optional<std::string> bytes = stamp ? readWithin(path_, *stamp, sizeLimit_) : std::nullopt;
    stamp_ = stamp;
    if (bytes == bytes_) return false;
    bytes_ = std::move(bytes);
    return true;
}

void KeptFile::write(std::string bytes) {
    heldSince_ = now();
    writeFileBytes(path_, bytes);
    stamp_ = fileStamp(path_);
    bytes_ = std::move(bytes);
}
