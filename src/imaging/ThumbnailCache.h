#pragma once
#include <optional>
#include <string>

#include "core/ThumbnailStrip.h"

// A pane's thumbnails of the folder it shows, kept on disk per folder below the cache folder:
// m\<cache name>.dat lists the pictures, t\<cache name>.dat is the strip of their cells (BMP).
// A folder's cache counts only when both files are there. User-interface thread only.
class ThumbnailCache {
public:
    // The cache folder with a trailing backslash (cache\thumbdata\ of the installation), whose
    // m and t folders exist.
    explicit ThumbnailCache(std::wstring cacheFolder) : cacheFolder_(std::move(cacheFolder)) {}

    // After every folder change: the strip of the folder left is saved (when it gained cells)
    // and the new folder's loaded, or an empty one started. A strip that cannot be read counts
    // as none. AppError when the old strip cannot be written; the old folder then stays.
    void openFolder(const std::wstring& folder);
    // AppError naming the file that cannot be written.
    void saveFolder(const std::wstring& folder) const;
    // The folder's files go; the loaded strip too, when it is that folder's, so that its
    // pictures are made again.
    void discardFolder(const std::wstring& folder);

    std::optional<PixelImage> cachedThumb(const std::wstring& path) const { return strip_.cellOf(path); }
    // For a picture that has no cell yet.
    void addThumb(const PixelImage& page, const std::wstring& path);

    const std::wstring& folder() const { return folder_; }
    const ThumbnailStrip& strip() const { return strip_; }

private:
    std::wstring namesFile(const std::wstring& folder) const;
    std::wstring stripFile(const std::wstring& folder) const;

    std::wstring cacheFolder_;
    std::wstring folder_;
    ThumbnailStrip strip_;
    bool changed_ = false;  // cells added since the strip was loaded or saved
};
