#include "pane/Thumbnails.h"

#include <algorithm>
#include <chrono>

#include <objbase.h>

#include "core/Paths.h"
#include "imaging/IconService.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "imaging/Thumbnail.h"
#include "platform/ErrorReport.h"
#include "platform/Md5.h"
#include "platform/ShellList.h"
#include "platform/ShellThumbnail.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace {
// The types whose thumbnail the shell may already keep.
constexpr std::wstring_view shellThumbnailTypes = L".jpg,.jpeg,.gif,.bmp";

int workerCount() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

// The picture's page without the frame: the shell's thumbnail where it gives a useful one,
// the picture decoded otherwise.
PixelImage pageOf(const std::wstring& path) {
    const std::wstring type = lowerCaseExtension(path);
    if (!type.empty() && shellThumbnailTypes.find(type) != std::wstring_view::npos) {
        const PixelImage shell = shellThumbnail(path, thumbnailWidth - 5, thumbnailHeight - 10);
        // Wine answers every file with a 1 x 1 black bitmap.
        if (shell.width > 1 && shell.height > 1) {
            const PictureSize size = fitSize(shell.width, shell.height, thumbnailWidth - 5, thumbnailHeight - 10);
            PixelImage page(thumbnailWidth, thumbnailHeight, opaqueWhite);
            drawOver(page, resampleLinear(shell, size.width, size.height), (thumbnailWidth - size.width) / 2,
                     (thumbnailHeight - size.height) / 2);
            return page;
        }
    }
    return makeThumbnailPage(path);
}
}  // namespace

Thumbnails::Thumbnails(ShellList& list)
    : list_(list), cache_(settings().programFolder() + L"cache\\thumbdata\\"), timer_([this] { onTick(); }) {}

Thumbnails::~Thumbnails() {
    timer_.stop();
    {
        std::lock_guard lock(work_.mutex);
        work_.stopping = true;
        work_.jobs.clear();
    }
    work_.wake.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void Thumbnails::setActive(bool active) {
    queue_.clear();
    list_.showOwnImages(active);
    if (active)
        timer_.start(tickMs);
    else
        timer_.stop();
}

void Thumbnails::onDrawItem(int row) {
    if (!queue_.firstDrawing(row)) return;
    const int image = list_.imageIndex(row);
    int slot = -1;
    if (list_.isFolder(row) || list_.isLink(row) || !list_.isFileSystem(row)) {
        if (!list_.isLink(row)) slot = iconService().prepareJumboIcon(image);
    } else {
        // A picture shows its type's page until its own is filed, and keeps it when it has none.
        const std::wstring path = list_.itemPath(row);
        slot = iconService().ensureFileTypeIcon(path, image);
        if (isImageFile(path)) queue_.push(row);
    }
    if (slot >= 0 && slot != image) list_.setOwnImage(row, slot);
}

void Thumbnails::computeWindow() {
    int row = list_.itemAt({64, 0});
    if (row < 0) row = list_.itemAt({64, 64});
    RECT client;
    GetClientRect(list_.listView(), &client);
    window_ = thumbWindowOf(row, client.right, client.bottom);
}

void Thumbnails::fillStarting(bool otherFolder) {
    queue_.clearHandled();
    if (otherFolder) dropWork();
}

void Thumbnails::fillCompleted(bool otherFolder) {
    if (otherFolder) queue_.clear();
}

void Thumbnails::openFolder(const std::wstring& folder) {
    runGuarded([&] { cache_.openFolder(folder); });
}

void Thumbnails::discardStrip() { cache_.discardFolder(cache_.folder()); }

bool Thumbnails::busy() const { return !queue_.empty() || inFlight_ > 0; }

void Thumbnails::dropWork() {
    ++generation_;
    std::lock_guard lock(work_.mutex);
    inFlight_ -= int(work_.jobs.size());
    work_.jobs.clear();
}

void Thumbnails::onTick() {
    queue_.prune(window_, list_.count());
    const auto start = std::chrono::steady_clock::now();
    while (fileOne() && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(fileBudgetMs)) {
    }
    // After filing, which frees places: the workers get new work this tick, not the next.
    handOut();
}

void Thumbnails::handOut() {
    // Few jobs wait at a time, so rows drawn later still go before those drawn earlier.
    const int limit = 2 * workerCount();
    bool handed = false;
    while (!queue_.empty() && inFlight_ < limit) {
        const int row = queue_.front();
        if (row >= list_.count()) {
            queue_.dropFront();
            continue;
        }
        queue_.takeFront();
        {
            std::lock_guard lock(work_.mutex);
            work_.jobs.push_back({Step::hash, generation_, row, list_.itemPath(row), {}});
        }
        ++inFlight_;
        handed = true;
    }
    if (!handed) return;
    startWorkers();
    work_.wake.notify_all();
}

bool Thumbnails::fileOne() {
    Result result;
    {
        std::lock_guard lock(work_.mutex);
        if (work_.results.empty()) return false;
        result = std::move(work_.results.front());
        work_.results.pop_front();
    }
    --inFlight_;
    const Job& job = result.job;
    // Late work of a folder left, or a picture that cannot be read: nothing changes.
    if (job.generation != generation_ || job.key.empty()) return true;
    if (job.step == Step::hash) {
        onHashed(job);
        return true;
    }
    if (result.page.empty()) return true;
    const PixelImage page = imageCompositor().framed(std::move(result.page));
    // The same content may have been filed meanwhile, from another row or pane.
    const std::optional<int> slot = iconService().thumbnailSlot(job.key);
    if (!cache_.cachedThumb(job.path)) cache_.addThumb(page, job.path);
    file(job, slot ? *slot : iconService().addThumbnail(job.key, page));
    return true;
}

void Thumbnails::onHashed(const Job& job) {
    if (const std::optional<int> slot = iconService().thumbnailSlot(job.key)) return file(job, *slot);
    if (const std::optional<PixelImage> cell = cache_.cachedThumb(job.path))
        return file(job, iconService().addThumbnail(job.key, *cell));
    Job next = job;
    next.step = Step::page;
    {
        std::lock_guard lock(work_.mutex);
        work_.jobs.push_front(std::move(next));  // its row was drawn before the rows waiting
    }
    ++inFlight_;
    work_.wake.notify_one();
}

void Thumbnails::file(const Job& job, int slot) {
    if (job.row < list_.count() && list_.itemPath(job.row) == job.path)
        list_.setOwnImage(job.row, slot);
    else
        queue_.forget(job.row);  // the row holds another item now
}

void Thumbnails::startWorkers() {
    while (int(workers_.size()) < std::min<int>(workerCount(), inFlight_))
        workers_.emplace_back([this] { runWorker(work_); });
}

void Thumbnails::runWorker(Work& work) {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    for (;;) {
        Result result;
        {
            std::unique_lock lock(work.mutex);
            work.wake.wait(lock, [&] { return work.stopping || !work.jobs.empty(); });
            if (work.stopping) break;
            result.job = std::move(work.jobs.front());
            work.jobs.pop_front();
        }
        Job& job = result.job;
        try {
            if (job.step == Step::hash)
                job.key = thumbnailKey(md5HexOfFile(job.path));
            else
                result.page = pageOf(job.path);
        } catch (...) {
            job.key.clear();  // unreadable or not a picture: the row keeps its type's page
        }
        std::lock_guard lock(work.mutex);
        work.results.push_back(std::move(result));
    }
    if (com) CoUninitialize();
}
