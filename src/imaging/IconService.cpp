/*
 * Keeps one wide image list in which system icons and picture thumbnails share the slot numbers:
 * an icon index below 200 is its own slot, a higher one is given an appended slot the first time
 * it is asked for. The constructor puts in the placeholders and then draws the icons the 48-pixel
 * list holds. prepareJumboIcon and ensureFileTypeIcon redraw single slots later, and each notes
 * what it has handled so that the scaling and framing are not repeated.
 */
#include "imaging/IconService.h"

#include "core/AppError.h"
#include "core/Paths.h"
#include "imaging/ImageCompositor.h"
#include "platform/win/ErrorReport.h"
#include "platform/images/ImageFile.h"
#include "platform/shell/ShellLocation.h"

namespace {
// What a slot shows until it is filled: the frame picture, or a white thumbnail without one (its
// loss is noted in the log where the frame is loaded).
PixelImage placeholderThumbnail(const std::wstring& programFolder) {
    try {
        return readImageFile(programFolder + L"Skin\\filew3.bmp");
    } catch (const AppError&) {
        return PixelImage(IconService::wideWidth, IconService::wideHeight, opaqueWhite);
    }
}
}  // namespace

IconService::IconService(const std::wstring& programFolder, const ImageCompositor& compositor)
    : compositor_(compositor),
      wide_(wideWidth, wideHeight, placeholderCount + wideGrowth, wideGrowth),
      small_(systemImageList(SHGFI_SMALLICON)),
      large_(systemImageList(SHGFI_LARGEICON)),
      extraLarge_(shellImageList(SHIL_EXTRALARGE)),
      jumbo_(shellImageList(SHIL_JUMBO)),
      placeholder_(placeholderThumbnail(programFolder)) {
    // The placeholders go in first: syncing replaces slots, and a slot has to exist before it can
    // be replaced.
    runGuarded([&] {
        wide_.add(placeholder_, placeholderCount);
        syncWithExtraLargeList();
    });
}

void IconService::syncWithExtraLargeList() {
    if (!extraLarge_) return;
    // With 210 system icons, 0 to 199 replace placeholders, and for 200 to 209 wideSlot first
    // appends a slot, which is then replaced in the same way.
    for (const int count = ImageList_GetImageCount(extraLarge_); syncedCount_ < count; ++syncedCount_)
        wide_.replace(wideSlot(syncedCount_), compositor_.fitBitmap(iconOnWhite(extraLarge_, syncedCount_), wideWidth, wideHeight,
                                                    ImageCompositor::Frame::wide, ImageCompositor::Resample::whenLarge));
}

int IconService::prepareJumboIcon(int systemIndex) {
    if (systemIndex < 0) return -1;
    const int slot = wideSlot(systemIndex);
    // The index is noted only where a jumbo list exists, and before the drawing, so a second call
    // returns the slot at once.
    if (!jumbo_ || !jumboSlots_.insert(systemIndex).second) return slot;
    wide_.replace(slot, compositor_.fitBitmap(iconOnWhite(jumbo_, systemIndex), wideWidth, wideHeight,
                                              ImageCompositor::Frame::none, ImageCompositor::Resample::always));
    return slot;
}

int IconService::ensureFileTypeIcon(const std::wstring& path, int systemIndex) {
    if (systemIndex < 0) return -1;
    const int slot = wideSlot(systemIndex);
    // For a.TXT and b.txt the key is the same, "-1:FILEICON:.txt", so the second file finds it
    // taken and draws nothing.
    if (!extraLarge_ || !iconCache_.try_emplace(L"-1:" + fileTypeIconKey(path), systemIndex).second) return slot;
    wide_.replace(slot, compositor_.fitBitmap(iconOnWhite(extraLarge_, systemIndex), wideWidth, wideHeight,
                                              ImageCompositor::Frame::wide, ImageCompositor::Resample::whenLarge));
    return slot;
}

int IconService::wideSlot(int systemIndex) {
    if (systemIndex < placeholderCount) return systemIndex;
    // The entry starts at -1 and gets its number once the slot is appended; later calls for the
    // index find it and append nothing.
    const auto [it, added] = appendedIconSlots_.try_emplace(systemIndex, -1);
    if (added) it->second = appendSlot(placeholder_);
    return it->second;
}

std::optional<int> IconService::thumbnailSlot(const std::wstring& key) const {
    const auto it = iconCache_.find(key);
    if (it == iconCache_.end()) return std::nullopt;
    return it->second;
}

// A key added again is pointed at the new slot; the old slot stays in the list, as nothing here
// removes slots.
int IconService::addThumbnail(const std::wstring& key, const PixelImage& thumbnail) {
    const int slot = appendSlot(thumbnail);
    iconCache_[key] = slot;
    return slot;
}

int IconService::systemIconIndex(PCIDLIST_ABSOLUTE item, bool open) const {
    return systemSmallIconIndex(item, open ? SHGFI_OPENICON : 0);
}

Picture IconService::systemIconBitmap(int index, int size) const {
    return pictureOf(iconOnWhite(size == 16 ? small_ : large_, index));
}

std::wstring IconService::fileTypeIconKey(const std::wstring& path) { return L"FILEICON:" + lowerCaseExtension(path); }

// If only 150 placeholders were made, 50 more go in first and the thumbnail gets slot 200, never a
// number that belongs to a system icon.
int IconService::appendSlot(const PixelImage& thumbnail) {
    // A list whose making failed part way still numbers its slots right.
    wide_.add(placeholder_, placeholderCount - wide_.count());
    wide_.add(thumbnail);
    return wide_.count() - 1;
}
