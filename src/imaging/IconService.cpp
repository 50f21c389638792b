#include "imaging/IconService.h"

#include "core/Paths.h"
#include "imaging/ImageCompositor.h"
#include "platform/ErrorReport.h"
#include "platform/ImageFile.h"
#include "platform/ShellLocation.h"

IconService::IconService(const std::wstring& programFolder, const ImageCompositor& compositor)
    : compositor_(compositor),
      wide_(wideWidth, wideHeight, placeholderCount),
      small_(systemImageList(SHGFI_SMALLICON)),
      large_(systemImageList(SHGFI_LARGEICON)),
      extraLarge_(shellImageList(SHIL_EXTRALARGE)),
      jumbo_(shellImageList(SHIL_JUMBO)) {
    runGuarded([&] {
        placeholder_ = readImageFile(programFolder + L"Skin\\filew3.bmp");
        wide_.add(placeholder_, placeholderCount);
        syncWithExtraLargeList();
    });
}

void IconService::syncWithExtraLargeList() {
    if (!extraLarge_) return;
    for (const int count = ImageList_GetImageCount(extraLarge_); syncedCount_ < count; ++syncedCount_)
        setSlot(syncedCount_, compositor_.fitBitmap(iconOnWhite(extraLarge_, syncedCount_), wideWidth, wideHeight,
                                                    ImageCompositor::Frame::wide, ImageCompositor::Resample::whenLarge));
}

void IconService::prepareJumboIcon(int systemIndex) {
    if (systemIndex < 0 || !jumbo_ || !jumboSlots_.insert(systemIndex).second) return;
    setSlot(systemIndex, compositor_.fitBitmap(iconOnWhite(jumbo_, systemIndex), wideWidth, wideHeight,
                                               ImageCompositor::Frame::none, ImageCompositor::Resample::always));
}

void IconService::ensureFileTypeIcon(const std::wstring& path, int systemIndex) {
    if (systemIndex < 0 || !extraLarge_) return;
    if (!iconCache_.try_emplace(L"-1:" + fileTypeIconKey(path), systemIndex).second) return;
    setSlot(systemIndex, compositor_.fitBitmap(iconOnWhite(extraLarge_, systemIndex), wideWidth, wideHeight,
                                               ImageCompositor::Frame::wide, ImageCompositor::Resample::whenLarge));
}

int IconService::systemIconIndex(PCIDLIST_ABSOLUTE item, bool open) const {
    return systemSmallIconIndex(item, open ? SHGFI_OPENICON : 0);
}

Picture IconService::systemIconBitmap(int index, int size) const {
    return pictureOf(iconOnWhite(size == 16 ? small_ : large_, index));
}

std::wstring IconService::fileTypeIconKey(const std::wstring& path) { return L"FILEICON:" + lowerCaseExtension(path); }

void IconService::setSlot(int index, const PixelImage& page) {
    wide_.add(placeholder_, index + 1 - wide_.count());
    wide_.replace(index, page);
}
