#include "pane/Thumbnails.h"

#include <chrono>
#include <vector>

#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "imaging/IconService.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "imaging/Thumbnail.h"
#include "platform/win/ErrorReport.h"
#include "platform/win/Md5.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellThumbnail.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace {
// The types whose thumbnail the shell may already keep.
constexpr std::wstring_view shellThumbnailTypes = L".jpg,.jpeg,.gif,.bmp";

// The picture's thumbnail without the frame: the shell's thumbnail where it gives a useful one,
// the picture decoded otherwise.
PixelImage thumbnailOf(const std::wstring& path, const StopToken& stop) {
    const std::wstring type = lowerCaseExtension(path);
    if (!type.empty() && shellThumbnailTypes.find(type) != std::wstring_view::npos) {
        const PixelImage shell = shellThumbnail(path, thumbnailWidth - 5, thumbnailHeight - 10);
        // Wine answers every file with a 1 x 1 black bitmap.
        if (shell.width > 1 && shell.height > 1) {
            const PictureSize size = fitSize(shell.width, shell.height, thumbnailWidth - 5, thumbnailHeight - 10);
            PixelImage thumbnail(thumbnailWidth, thumbnailHeight, opaqueWhite);
            drawOver(thumbnail, resampleLinear(shell, size.width, size.height), (thumbnailWidth - size.width) / 2,
                     (thumbnailHeight - size.height) / 2);
            return thumbnail;
        }
    }
    if (stop.stopRequested()) return {};
    return makeThumbnail(path);
}

CellStamp stampOf(const std::wstring& key, std::int64_t size, std::uint64_t writeTime) { return {key, size, writeTime}; }
}  // namespace

Thumbnails::Thumbnails(ShellList& list)
    : list_(list),
      cache_(settings().programFolder() + L"cache\\thumbdata\\", backgroundWork(), [this] { serve(true); }),
      work_(backgroundWork()) {}

void Thumbnails::setActive(bool active) {
    queue_.clear();
    list_.showOwnImages(active);
}

void Thumbnails::onDrawItem(int row) {
    if (!queue_.firstDrawing(row)) return;
    const int image = list_.imageIndex(row);
    int slot = -1;
    bool picture = false;
    if (list_.isFolder(row) || list_.isLink(row) || !list_.isFileSystem(row)) {
        if (!list_.isLink(row)) slot = iconService().prepareJumboIcon(image);
    } else {
        // A picture shows its type's icon until its own is placed, and keeps it when it has none.
        const std::wstring path = list_.itemPath(row);
        slot = iconService().ensureFileTypeIcon(path, image);
        picture = isImageFile(path);
    }
    if (slot >= 0 && slot != image) list_.setOwnImage(row, slot);
    if (!picture) return;
    queue_.push(row);
    serve(false);
}

void Thumbnails::computeWindow() {
    int row = list_.itemAt({64, 0});
    if (row < 0) row = list_.itemAt({64, 64});
    RECT client;
    GetClientRect(list_.listView(), &client);
    window_ = thumbnailWindowOf(row, client.right, client.bottom);
    serve(false);
}

void Thumbnails::fillStarting(bool otherFolder) {
    filling_ = true;
    queue_.clearHandled();
    if (otherFolder) dropWork();
}

void Thumbnails::fillCompleted(bool otherFolder) {
    filling_ = false;
    if (otherFolder) queue_.clear();
    serve(false);
}

void Thumbnails::openFolder(const std::wstring& folder) {
    filling_ = false;
    runGuarded([&] { cache_.openFolder(folder); });
}

void Thumbnails::discardStrip() {
    cache_.discardFolder(cache_.folder());
    hashed_.clear();
    serve(false);
}

bool Thumbnails::busy() const { return !queue_.empty() || inFlight_ > 0 || cache_.loading(); }

void Thumbnails::dropWork() {
    work_.cancel();  // nothing handed out so far comes back
    inFlight_ = 0;
    turnAsked_ = false;
    hashed_.clear();
}

void Thumbnails::serve(bool placeCells) {
    queue_.prune(window_, list_.count());
    // While the list is filled its rows may still show the folder left.
    if (filling_ || cache_.loading() || queue_.empty()) return;
    // Few jobs wait at a time, so rows drawn later still go before those drawn earlier.
    const int limit = 2 * int(backgroundWork().threadCount());
    const auto start = std::chrono::steady_clock::now();
    bool placedCell = false, cellsLeft = false;
    const std::vector<int> rows(queue_.rows().begin(), queue_.rows().end());
    for (const int row : rows) {
        const PictureFile picture{row, list_.itemPath(row), list_.fileSize(row), list_.writeTime(row)};
        const Plan plan = planFor(picture);
        switch (plan.need) {
        case Need::nothing:
            queue_.take(row);
            place(picture, plan.slot);
            break;
        case Need::cell: {
            if (!placeCells || (placedCell && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(placeBudgetMs))) {
                cellsLeft = true;
                break;
            }
            queue_.take(row);
            const ThumbnailStrip& strip = cache_.strip();
            place(picture, iconService().addThumbnail(strip.stamp(plan.cell)->key, strip.cell(plan.cell)));
            placedCell = true;
            break;
        }
        case Need::decode:
        case Need::hash:
            if (inFlight_ >= limit) break;  // a row behind may still come from the strip
            queue_.take(row);
            if (plan.need == Need::hash)
                hash(picture);
            else
                decode(picture, hashed_.at(lowerAscii(picture.path)).key);
            break;
        }
    }
    if (cellsLeft) askTurn();
}

Thumbnails::Plan Thumbnails::planFor(const PictureFile& picture) const {
    const ThumbnailStrip& strip = cache_.strip();
    if (const std::optional<std::size_t> cell = strip.find(picture.path)) {
        const std::optional<CellStamp>& stamp = strip.stamp(*cell);
        if (stamp && stamp->vouchesFor(picture.size, picture.writeTime)) {
            if (const std::optional<int> slot = iconService().thumbnailSlot(stamp->key)) return {Need::nothing, *slot};
            return {Need::cell, -1, *cell};
        }
    }
    const auto known = hashed_.find(lowerAscii(picture.path));
    if (known == hashed_.end() || !known->second.vouchesFor(picture.size, picture.writeTime)) return {Need::hash};
    if (const std::optional<int> slot = iconService().thumbnailSlot(known->second.key)) return {Need::nothing, *slot};
    return {Need::decode};
}

void Thumbnails::askTurn() {
    // A job of nothing: its result comes back as a message of its own, after those waiting.
    if (!turnAsked_) turnAsked_ = work_.submit(WorkPool::Priority::Now, [](const StopToken&) {}, [this] {
        turnAsked_ = false;
        serve(true);
    });
}

void Thumbnails::hash(const PictureFile& picture) {
    const bool handed = work_.submit(
        WorkPool::Priority::Soon,
        [path = picture.path](const StopToken& stop) -> std::wstring {
            try {
                const std::optional<std::wstring> md5 = md5HexOfFile(path, stop);
                return stop.stopRequested() ? std::wstring() : thumbnailKey(md5);
            } catch (...) {
                return {};  // unreadable: the row keeps its type's icon
            }
        },
        [this, picture](std::wstring key) {
            --inFlight_;
            onHashed(picture, std::move(key));
            serve(true);
        });
    if (handed) ++inFlight_;
}

void Thumbnails::onHashed(const PictureFile& picture, std::wstring key) {
    if (key.empty()) return;
    const CellStamp stamp = stampOf(key, picture.size, picture.writeTime);
    hashed_[lowerAscii(picture.path)] = stamp;
    const std::optional<std::size_t> cell = cache_.strip().find(picture.path);
    // A cell made before stamps were kept is taken as made from this content; one stamped with
    // another key shows the picture as it was before an edit.
    const std::optional<CellStamp> made = cell ? cache_.strip().stamp(*cell) : std::nullopt;
    const bool cellShowsIt = cell && (!made || made->key == key);
    if (cellShowsIt) cache_.stampThumbnail(*cell, stamp);
    if (const std::optional<int> slot = iconService().thumbnailSlot(key)) {
        place(picture, *slot);
        // Only a stale cell is made again, so that the strip shows the picture as it is now.
        if (!cell || cellShowsIt) return;
    } else if (cellShowsIt) {
        return place(picture, iconService().addThumbnail(key, cache_.strip().cell(*cell)));
    }
    decode(picture, std::move(key));
}

void Thumbnails::decode(const PictureFile& picture, std::wstring key) {
    const bool handed = work_.submit(
        WorkPool::Priority::Soon,
        [path = picture.path, compositor = imageCompositor()](const StopToken& stop) -> PixelImage {
            try {
                PixelImage thumbnail = thumbnailOf(path, stop);
                if (thumbnail.empty() || stop.stopRequested()) return {};
                return compositor.framed(std::move(thumbnail));
            } catch (...) {
                return {};  // not a picture after all: the row keeps its type's icon
            }
        },
        [this, picture, key = std::move(key)](PixelImage thumbnail) {
            --inFlight_;
            onDecoded(picture, key, std::move(thumbnail));
            serve(true);
        });
    if (handed) ++inFlight_;
}

void Thumbnails::onDecoded(const PictureFile& picture, const std::wstring& key, PixelImage thumbnail) {
    if (thumbnail.empty()) return;
    cache_.addThumbnail(thumbnail, picture.path, stampOf(key, picture.size, picture.writeTime));
    // The same content may have been placed meanwhile, from another row or pane.
    const std::optional<int> slot = iconService().thumbnailSlot(key);
    place(picture, slot ? *slot : iconService().addThumbnail(key, thumbnail));
}

void Thumbnails::place(const PictureFile& picture, int slot) {
    if (picture.row < list_.count() && list_.itemPath(picture.row) == picture.path)
        list_.setOwnImage(picture.row, slot);
    else
        queue_.forget(picture.row);  // the row holds another item now
}
