#pragma once
#include "platform/win/Win.h"
#include <commctrl.h>

#include "core/PixelImage.h"
#include "platform/win/Handles.h"

// An image list of 32-bit pictures that the program made and owns.
class ImageList {
public:
    // Room for `capacity` pictures at first, then for `growth` more each time it is full.
    ImageList(int width, int height, int capacity, int growth);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    HIMAGELIST handle() const { return list_; }
    int count() const { return ImageList_GetImageCount(list_); }
    // Appends `copies` copies of a picture of the list's size.
    void add(const PixelImage& image, int copies = 1);
    void replace(int index, const PixelImage& image);

private:
    void fillScratch(const PixelImage& image);

    HIMAGELIST list_;
    int width_, height_;
    GdiObject<HBITMAP> scratch_;  // of the list's size, holding the picture being added
    std::uint32_t* scratchBits_ = nullptr;
};

// The list's icon size.
SIZE iconSize(HIMAGELIST list);
// One icon of a list drawn over opaque white, at the list's size.
PixelImage iconOnWhite(HIMAGELIST list, int index);
