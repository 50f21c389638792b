#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/IdList.h"
#include "platform/ImageList.h"
#include "platform/Picture.h"

class ImageCompositor;

// The system's icons in every size the views draw, and the wide list: 180 x 135 pages, slot
// N for system icon N, filled on demand with the icon scaled and framed (picture thumbnails
// are appended after the slots).
class IconService {
public:
    static constexpr int wideWidth = 180, wideHeight = 135;
    // Slots that exist from the start, so that the views need not grow the list while drawing.
    static constexpr int placeholderCount = 200;

    // Makes the wide list with its placeholders (Skin\filew3.bmp below the program folder)
    // and fills the slots of the icons the system's 48-pixel list already holds. A missing
    // placeholder picture is reported and leaves the list empty.
    IconService(const std::wstring& programFolder, const ImageCompositor& compositor);
    IconService(const IconService&) = delete;
    IconService& operator=(const IconService&) = delete;

    // The system's lists, shared, not copied: 16, 32 and 48 pixels (null when the system has
    // no 48-pixel list).
    HIMAGELIST smallList() const { return small_; }
    HIMAGELIST largeList() const { return large_; }
    HIMAGELIST extraLargeList() const { return extraLarge_; }
    HIMAGELIST wideList() const { return wide_.handle(); }

    // Fills the slot with the system's 256-pixel icon reduced to the page, once per index;
    // nothing where the system has no such icons.
    void prepareJumboIcon(int systemIndex);
    // Fills the slot with the 48-pixel icon on a framed page, once per extension: the first
    // file of an extension decides its slot.
    void ensureFileTypeIcon(const std::wstring& path, int systemIndex);

    // The item's index in the system's small list (its open-folder icon when asked).
    int systemIconIndex(PCIDLIST_ABSOLUTE item, bool open) const;
    // One system icon on white, from the 16-pixel list (size 16) or the 32-pixel list.
    Picture systemIconBitmap(int index, int size) const;

    // "FILEICON:" and the lower-case extension: one key for all files of a type.
    static std::wstring fileTypeIconKey(const std::wstring& path);

private:
    void syncWithExtraLargeList();
    // Grows the list with placeholders when the slot lies beyond its end.
    void setSlot(int index, const PixelImage& page);

    const ImageCompositor& compositor_;
    ImageList wide_;
    HIMAGELIST small_, large_, extraLarge_, jumbo_;
    PixelImage placeholder_;
    int syncedCount_ = 0;
    // Pages already built, by key in lower case (file types; later thumbnails), with the slot
    // they went to.
    std::unordered_map<std::wstring, int> iconCache_;
    std::unordered_set<int> jumboSlots_;
};
