#include "imaging/ThumbnailCache.h"

#include "core/AppError.h"
#include "core/Paths.h"
#include "platform/ImageFile.h"
#include "platform/TextFile.h"
#include "platform/Win.h"

namespace {
bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool isDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> linesOf(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}
}  // namespace

std::wstring ThumbnailCache::namesFile(const std::wstring& folder) const {
    return cacheFolder_ + L"m\\" + pathToCacheName(folder) + L".dat";
}

std::wstring ThumbnailCache::stripFile(const std::wstring& folder) const {
    return cacheFolder_ + L"t\\" + pathToCacheName(folder) + L".dat";
}

void ThumbnailCache::openFolder(const std::wstring& folder) {
    if (folder == folder_) return;
    if (changed_ && isDirectory(folder_)) saveFolder(folder_);
    strip_ = ThumbnailStrip();
    const std::wstring names = namesFile(folder), cells = stripFile(folder);
    if (exists(names) && exists(cells)) {
        try {
            strip_ = ThumbnailStrip(linesOf(readTextFile(names).value_or(L"")), readImageFile(cells));
        } catch (const AppError&) {
            // A damaged cache is only lost time: the pictures are made again.
        }
    }
    folder_ = folder;
    changed_ = false;
}

void ThumbnailCache::saveFolder(const std::wstring& folder) const {
    std::wstring names;
    for (const std::wstring& name : strip_.names()) names += name + L"\r\n";
    // The names go first and come back last: a crash in between leaves no names, so a strip
    // is never read with the names of another.
    const std::wstring namesPath = namesFile(folder);
    if (!DeleteFileW(namesPath.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        throw AppError(L"Cannot replace \"" + namesPath + L"\"");
    const std::vector<std::uint8_t> bytes = bmpBytes(strip_.picture());
    writeFileBytes(stripFile(folder), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    writeTextFile(namesPath, names);
}

void ThumbnailCache::discardFolder(const std::wstring& folder) {
    DeleteFileW(namesFile(folder).c_str());
    DeleteFileW(stripFile(folder).c_str());
    if (folder != folder_) return;
    strip_ = ThumbnailStrip();
    changed_ = false;
}

void ThumbnailCache::addThumb(const PixelImage& page, const std::wstring& path) {
    strip_.add(path, page);
    changed_ = true;
}
