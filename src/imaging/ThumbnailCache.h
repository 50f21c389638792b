#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ThumbnailStrip.h"
#include "platform/win/WorkPool.h"

// A pane's thumbnails of the folder it shows, kept on disk per folder below the cache folder:
// m\<cache name>.dat lists the pictures, t\<cache name>.dat is the strip of their cells (BMP)
// and m\<cache name>.keys holds the cells' stamps. A folder's cells count only when both .dat
// files are there; the names are written last. The files are read and written on the
// background work; the object itself belongs to the user-interface thread.
class ThumbnailCache {
public:
    struct Files {
        std::wstring names, stamps, strip;
    };

    // The cache folder with a trailing backslash (cache\thumbdata\ of the installation), whose
    // m and t folders exist. loaded runs once a folder's strip has come in.
    ThumbnailCache(std::wstring cacheFolder, WorkPool& pool, std::function<void()> loaded = nullptr);

    // After every folder change: the strip of the folder left goes to disk when it gained
    // cells, and the new folder's is read; until it has come in, the cache is loading and
    // holds no cells. A strip that cannot be read counts as none; one that cannot be written
    // reaches the error box.
    void openFolder(const std::wstring& folder);
    // The folder's files go, after any save of it still on its way; the loaded strip too, when
    // it is that folder's, so that its pictures are made again.
    void discardFolder(const std::wstring& folder);
    bool loading() const { return loading_; }

    std::optional<PixelImage> cachedThumbnail(const std::wstring& path) const { return strip_->cellOf(path); }
    // The picture's cell gets the thumbnail: its old cell is replaced, or a cell added. Nothing
    // while loading.
    void addThumbnail(const PixelImage& thumbnail, const std::wstring& path, std::optional<CellStamp> stamp = std::nullopt);
    void stampThumbnail(std::size_t cell, CellStamp stamp);

    const std::wstring& folder() const { return folder_; }
    const ThumbnailStrip& strip() const { return *strip_; }

    Files filesOf(const std::wstring& folder) const;
    // On any thread: the strip the folder's last save left, taken from that save while it is
    // still on its way; an empty strip when there is none or it cannot be read.
    static std::shared_ptr<const ThumbnailStrip> readStrip(const Files& files);
    // On any thread, one save or read of the folder at a time. The names go first and come
    // back last, so that a crash in between leaves no names and a strip or its stamps are
    // never read with the names of another. A strip without cells deletes the files. AppError
    // naming the file that cannot be written.
    static void writeStrip(const Files& files, const ThumbnailStrip& strip);

private:
    // The strip to change: copied first while a save still reads it (the copy shares the cells).
    ThumbnailStrip& ownStrip();
    void saveLater(const std::wstring& folder, std::shared_ptr<const ThumbnailStrip> strip);

    std::wstring cacheFolder_;
    WorkPool& pool_;
    std::function<void()> loaded_;
    std::wstring folder_;
    std::shared_ptr<const ThumbnailStrip> strip_;
    bool changed_ = false;  // cells or stamps added since the strip was loaded or saved
    bool loading_ = false;
    WorkOwner loads_;
};
