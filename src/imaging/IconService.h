#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/shell/IdList.h"
#include "platform/images/ImageList.h"
#include "platform/images/Picture.h"

class ImageCompositor;

// The system's icons in every size the views draw, and the wide list: 180 x 135 thumbnails, slot
// N for system icon N below placeholderCount, filled on demand with the icon scaled and
// framed. Picture thumbnails and system icons numbered beyond the placeholders get slots
// appended as they come, so a system list that grows never lands on a thumbnail.
class IconService {
public:
    static constexpr int wideWidth = 180, wideHeight = 135;
    // Slots that exist from the start, so that the views need not grow the list while drawing.
    static constexpr int placeholderCount = 200;
    // Room the wide list has for thumbnails beyond the placeholders, and gains each time it is
    // full. Growing copies the whole list (tens of megabytes, a tenth of a second under Wine),
    // so it grows seldom, at the price of memory committed for up to this many thumbnails unused.
    static constexpr int wideGrowth = 256;

    // Makes the wide list with its placeholders (Skin\filew3.bmp below the program folder,
    // or white thumbnails without a readable one) and fills the slots of the icons the system's
    // 48-pixel list already holds.
    IconService(const std::wstring& programFolder, const ImageCompositor& compositor);
    IconService(const IconService&) = delete;
    IconService& operator=(const IconService&) = delete;

    // The system's lists, shared, not copied: 16, 32 and 48 pixels (null when the system has
    // no 48-pixel list).
    HIMAGELIST smallList() const { return small_; }
    HIMAGELIST largeList() const { return large_; }
    HIMAGELIST extraLargeList() const { return extraLarge_; }
    HIMAGELIST wideList() const { return wide_.handle(); }

    // Fills the icon's slot with the system's 256-pixel icon reduced to the thumbnail, once per
    // index; nothing where the system has no such icons. The slot, -1 for no icon.
    int prepareJumboIcon(int systemIndex);
    // Fills the icon's slot with the 48-pixel icon on a framed thumbnail, once per extension: the
    // first file of an extension decides its slot. The slot, -1 for no icon.
    int ensureFileTypeIcon(const std::wstring& path, int systemIndex);
    // The wide list's slot of a system icon.
    int wideSlot(int systemIndex);

    // The slot of the picture whose content has that key (thumbnailKey), if it was kept.
    std::optional<int> thumbnailSlot(const std::wstring& key) const;
    // Keeps a picture's thumbnail under its key in a new slot, which it returns. Identical
    // pictures anywhere share it; a picture whose content changed has another key.
    int addThumbnail(const std::wstring& key, const PixelImage& thumbnail);

    // The item's index in the system's small list (its open-folder icon when asked).
    int systemIconIndex(PCIDLIST_ABSOLUTE item, bool open) const;
    // One system icon on white, from the 16-pixel list (size 16) or the 32-pixel list.
    Picture systemIconBitmap(int index, int size) const;

    // "FILEICON:" and the lower-case extension: one key for all files of a type.
    static std::wstring fileTypeIconKey(const std::wstring& path);

private:
    void syncWithExtraLargeList();
    int appendSlot(const PixelImage& thumbnail);

    const ImageCompositor& compositor_;
    ImageList wide_;
    HIMAGELIST small_, large_, extraLarge_, jumbo_;
    PixelImage placeholder_;
    int syncedCount_ = 0;
    // Thumbnails already built, by key in lower case (file types, thumbnails), with the slot they
    // went to.
    std::unordered_map<std::wstring, int> iconCache_;
    std::unordered_map<int, int> appendedIconSlots_;  // system index -> slot, beyond the placeholders
    std::unordered_set<int> jumboSlots_;
};
