#include "imaging/ThumbnailCache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "platform/win/ErrorReport.h"
#include "platform/win/Handles.h"
#include "platform/images/ImageFile.h"
#include "platform/win/SystemError.h"
#include "platform/win/TextFile.h"
#include "platform/win/Win.h"

namespace {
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

void deleteOrThrow(const std::wstring& path) {
    if (DeleteFileW(path.c_str())) return;
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return;
    throw cannotWriteError(path, code);
}

constexpr std::size_t cellPixels = std::size_t(ThumbnailStrip::cellWidth) * ThumbnailStrip::cellHeight;
constexpr std::size_t rowBytes = std::size_t(ThumbnailStrip::cellWidth) * 4;

// A 32-bit BMP, bottom-up as every reader expects, written a cell at a time so that a strip of
// hundreds of cells is never held twice.
void writeStripPicture(const std::wstring& path, const ThumbnailStrip& strip) {
    writeFileParts(path, [&](const std::function<void(std::string_view)>& put) {
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        const std::size_t pixelBytes = strip.size() * cellPixels * 4;
        file.bfType = 0x4D42;  // "BM"
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = DWORD(file.bfOffBits + pixelBytes);
        info.biSize = sizeof info;
        info.biWidth = ThumbnailStrip::cellWidth;
        info.biHeight = int(strip.size()) * ThumbnailStrip::cellHeight;
        info.biPlanes = 1;
        info.biBitCount = 32;
        info.biCompression = BI_RGB;
        info.biSizeImage = DWORD(pixelBytes);
        put(std::string_view(reinterpret_cast<const char*>(&file), sizeof file));
        put(std::string_view(reinterpret_cast<const char*>(&info), sizeof info));
        std::vector<std::uint32_t> band(cellPixels);
        for (std::size_t i = strip.size(); i-- > 0;) {
            const PixelImage& cell = strip.cell(i);
            for (int y = 0; y < ThumbnailStrip::cellHeight; ++y)
                std::memcpy(band.data() + std::size_t(y) * ThumbnailStrip::cellWidth,
                            cell.pixels.data() + std::size_t(ThumbnailStrip::cellHeight - 1 - y) * ThumbnailStrip::cellWidth,
                            rowBytes);
            put(std::string_view(reinterpret_cast<const char*>(band.data()), band.size() * 4));
        }
    });
}

// The cells of a strip as writeStripPicture writes it, read straight from the file, whatever
// its height (the system's decoder refuses pictures taller than 32,768 rows, a strip of 243
// cells). Nothing when the file is missing or of another kind; no cells when it is cut.
std::optional<std::vector<PixelImage>> readPlainCells(const std::wstring& path) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    BITMAPFILEHEADER header{};
    BITMAPINFOHEADER info{};
    DWORD got = 0, gotInfo = 0;
    if (!GetFileSizeEx(file.get(), &size) || !ReadFile(file.get(), &header, sizeof header, &got, nullptr) ||
        got != sizeof header || !ReadFile(file.get(), &info, sizeof info, &gotInfo, nullptr) || gotInfo != sizeof info)
        return std::nullopt;
    const long long rows = info.biHeight;
    if (header.bfType != 0x4D42 || info.biSize != sizeof info || info.biWidth != ThumbnailStrip::cellWidth || rows <= 0 ||
        info.biPlanes != 1 || info.biBitCount != 32 || info.biCompression != BI_RGB ||
        header.bfOffBits < sizeof header + sizeof info)
        return std::nullopt;
    if (header.bfOffBits + rows * static_cast<long long>(rowBytes) > size.QuadPart) return std::vector<PixelImage>();
    // Bottom-up: the file starts with the rows of a cut last cell, if any, then the last whole
    // cell's rows, upwards.
    const long long whole = rows / ThumbnailStrip::cellHeight;
    LARGE_INTEGER offset{};
    offset.QuadPart = header.bfOffBits + (rows - whole * ThumbnailStrip::cellHeight) * static_cast<long long>(rowBytes);
    if (!SetFilePointerEx(file.get(), offset, nullptr, FILE_BEGIN)) return std::vector<PixelImage>();
    std::vector<PixelImage> cells(static_cast<std::size_t>(whole));
    for (std::size_t i = cells.size(); i-- > 0;) {
        PixelImage cell(ThumbnailStrip::cellWidth, ThumbnailStrip::cellHeight);
        const DWORD bytes = DWORD(cellPixels * 4);
        if (!ReadFile(file.get(), cell.pixels.data(), bytes, &got, nullptr) || got != bytes) return std::vector<PixelImage>();
        flipVertical(cell);
        // As the system's decoder reads a 32-bit BMP: opaque.
        for (std::uint32_t& pixel : cell.pixels) pixel |= 0xFF000000u;
        cells[i] = std::move(cell);
    }
    return cells;
}

ThumbnailStrip readStripFiles(const ThumbnailCache::Files& files) {
    try {
        std::optional<std::wstring> names = readTextFile(files.names);
        if (!names) return {};
        const std::wstring stamps = readTextFile(files.stamps).value_or(L"");
        if (std::optional<std::vector<PixelImage>> cells = readPlainCells(files.strip))
            return ThumbnailStrip(linesOf(*names), std::move(*cells), stamps);
        return ThumbnailStrip(linesOf(*names), readImageFile(files.strip), stamps);
    } catch (const AppError&) {
        // A damaged cache is only lost time: the pictures are made again.
        return {};
    }
}

// The files of one folder's strip while anyone works on them: the saves on their way (the
// latest one's strip, which a read takes instead of the files) and the reads at the files.
// Saves and reads of a folder take turns at its files.
struct FolderFiles {
    std::shared_ptr<const ThumbnailStrip> saving;  // until the latest save is done
    std::uint64_t latestSave = 0;
    int users = 0;
    std::mutex turn;
};

// By the names file in lower case.
std::mutex& foldersMutex() {
    static std::mutex mutex;
    return mutex;
}
std::unordered_map<std::wstring, FolderFiles>& folders() {
    static std::unordered_map<std::wstring, FolderFiles> map;
    return map;
}

// The save or read is done with the folder's files.
void leave(const std::wstring& key, std::uint64_t save = 0) {
    std::lock_guard lock(foldersMutex());
    const auto it = folders().find(key);
    if (save != 0 && it->second.latestSave == save) it->second.saving.reset();
    if (--it->second.users == 0) folders().erase(it);
}

// A save's hold on its folder's files, let go once its job has run or was dropped unrun.
struct SaveHold {
    std::wstring key;
    std::uint64_t save;
    SaveHold(std::wstring key, std::uint64_t save) : key(std::move(key)), save(save) {}
    SaveHold(const SaveHold&) = delete;
    SaveHold& operator=(const SaveHold&) = delete;
    ~SaveHold() { leave(key, save); }
};

void saveIfLatest(const ThumbnailCache::Files& files, const std::wstring& folder, const SaveHold& hold,
                  const ThumbnailStrip& strip) {
    FolderFiles* entry = nullptr;
    {
        std::lock_guard lock(foldersMutex());
        entry = &folders().at(hold.key);
    }
    std::lock_guard turn(entry->turn);
    {
        std::lock_guard lock(foldersMutex());
        if (entry->latestSave != hold.save) return;  // a later save of the folder writes instead
    }
    // A folder gone needs no cells; its files may still go.
    if (strip.size() > 0 && !isDirectory(folder)) return;
    ThumbnailCache::writeStrip(files, strip);
}
}  // namespace

ThumbnailCache::ThumbnailCache(std::wstring cacheFolder, WorkPool& pool, std::function<void()> loaded)
    : cacheFolder_(std::move(cacheFolder)),
      pool_(pool),
      loaded_(std::move(loaded)),
      strip_(std::make_shared<ThumbnailStrip>()),
      loads_(pool) {}

ThumbnailCache::Files ThumbnailCache::filesOf(const std::wstring& folder) const {
    const std::wstring name = pathToCacheName(folder);
    return {cacheFolder_ + L"m\\" + name + L".dat", cacheFolder_ + L"m\\" + name + L".keys",
            cacheFolder_ + L"t\\" + name + L".dat"};
}

void ThumbnailCache::openFolder(const std::wstring& folder) {
    if (folder == folder_) return;
    if (changed_) saveLater(folder_, strip_);
    loads_.cancel();
    folder_ = folder;
    strip_ = std::make_shared<ThumbnailStrip>();
    changed_ = false;
    loading_ = loads_.submit(
        WorkPool::Priority::Now,
        [files = filesOf(folder)](const StopToken&) {
            try {
                return readStrip(files);
            } catch (...) {
                return std::shared_ptr<const ThumbnailStrip>(std::make_shared<ThumbnailStrip>());
            }
        },
        [this](std::shared_ptr<const ThumbnailStrip> strip) {
            strip_ = std::move(strip);
            loading_ = false;
            if (loaded_) loaded_();
        });
}

void ThumbnailCache::discardFolder(const std::wstring& folder) {
    saveLater(folder, std::make_shared<ThumbnailStrip>());
    if (folder != folder_) return;
    loads_.cancel();
    loading_ = false;
    strip_ = std::make_shared<ThumbnailStrip>();
    changed_ = false;
}

void ThumbnailCache::saveLater(const std::wstring& folder, std::shared_ptr<const ThumbnailStrip> strip) {
    const Files files = filesOf(folder);
    std::wstring key = lowerAscii(files.names);
    std::uint64_t save = 0;
    {
        std::lock_guard lock(foldersMutex());
        FolderFiles& entry = folders()[key];
        entry.saving = strip;
        save = ++entry.latestSave;
        ++entry.users;
    }
    auto hold = std::make_shared<const SaveHold>(std::move(key), save);
    // Not the pane's own work: a pane closed right after still has its strip written. One still
    // waiting when the program ends is dropped: only time is lost.
    pool_.submitUnowned(WorkPool::Priority::Soon, [files, folder, hold, strip]() -> WorkPool::Delivery {
        try {
            saveIfLatest(files, folder, *hold, *strip);
            return nullptr;
        } catch (const FileError& failure) {
            return [failure] { reportStoreFailure(failure); };
        }
    });
}

std::shared_ptr<const ThumbnailStrip> ThumbnailCache::readStrip(const Files& files) {
    const std::wstring key = lowerAscii(files.names);
    FolderFiles* entry = nullptr;
    {
        std::lock_guard lock(foldersMutex());
        FolderFiles& found = folders()[key];
        if (found.saving) return found.saving;
        ++found.users;
        entry = &found;
    }
    struct Leave {
        const std::wstring& key;
        ~Leave() { leave(key); }
    } leaveAtEnd{key};
    std::lock_guard turn(entry->turn);
    return std::make_shared<ThumbnailStrip>(readStripFiles(files));
}

void ThumbnailCache::writeStrip(const Files& files, const ThumbnailStrip& strip) {
    deleteOrThrow(files.names);
    if (strip.size() == 0) {
        DeleteFileW(files.stamps.c_str());
        DeleteFileW(files.strip.c_str());
        return;
    }
    std::wstring names;
    for (const std::wstring& name : strip.names()) names += name + L"\r\n";
    writeStripPicture(files.strip, strip);
    writeTextFile(files.stamps, strip.stampLines());
    writeTextFile(files.names, names);
}

void ThumbnailCache::addThumbnail(const PixelImage& thumbnail, const std::wstring& path, std::optional<CellStamp> stamp) {
    if (loading_) return;
    ownStrip().add(path, thumbnail, std::move(stamp));
    changed_ = true;
}

void ThumbnailCache::stampThumbnail(std::size_t cell, CellStamp stamp) {
    if (loading_ || strip_->stamp(cell) == stamp) return;
    ownStrip().setStamp(cell, std::move(stamp));
    changed_ = true;
}

ThumbnailStrip& ThumbnailCache::ownStrip() {
    if (strip_.use_count() > 1) strip_ = std::make_shared<ThumbnailStrip>(*strip_);
    // A save that held it until now ended on a worker: its reads come before these changes.
    std::atomic_thread_fence(std::memory_order_acquire);
    // Every strip here was made as a changeable one; the const is for those who share it.
    return const_cast<ThumbnailStrip&>(*strip_);
}
