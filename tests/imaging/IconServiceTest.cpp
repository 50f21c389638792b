/*
 * Runs the icon service on the real system image lists and compares slots of its wide list, pixel
 * by pixel, with what they must hold. A slot can be overwritten with plain red: if it is still red
 * after a later call, that call did not build it again. File type thumbnails carry a frame only
 * once the compositor has loaded its frames, so the checks for unframed pictures come before that
 * call. Expected positions follow from centring on 180 by 135 pixels. The last test shows slots in
 * a real list view and counts the colours of a screenshot.
 */
#include "imaging/IconService.h"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "platform/images/ImageFile.h"
#include "support/GuiTest.h"
#include "support/ServicesFixture.h"

#include <shellapi.h>

using namespace std::chrono_literals;

namespace {
constexpr int wideWidth = IconService::wideWidth, wideHeight = IconService::wideHeight;
constexpr std::uint32_t red = 0xFFFF0000;

// The system icon index of a kind of file, asked by name alone.
int systemIndexOf(const wchar_t* name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    // With SHGFI_USEFILEATTRIBUTES the shell goes by the name and attributes passed in, so no such
    // file has to exist. A folder must be asked for with FILE_ATTRIBUTE_DIRECTORY, or its name
    // counts as that of a file without extension.
    SHFILEINFOW info{};
    SHGetFileInfoW(name, attributes, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
    return info.iIcon;
}

PixelImage slot(int index) { return iconOnWhite(iconService().wideList(), index); }

void paintSlotRed(int index) {
    // ImageList_Replace copies the pixels into the list, so the temporary picture may go at the
    // end of the statement.
    ImageList_Replace(iconService().wideList(), index, pictureOf(PixelImage(wideWidth, wideHeight, red)).bitmap.get(), nullptr);
}

// The part of the thumbnail that is not plain white.
RECT drawnArea(const PixelImage& thumbnail) {
    // Starts inside out, so the first pixel found sets all four sides; right and bottom are
    // exclusive. One pixel at (5, 7) gives {5, 7, 6, 8}. An all-white thumbnail keeps left at its
    // width and right at 0, a negative width that fails the size checks.
    RECT r{thumbnail.width, thumbnail.height, 0, 0};
    for (int y = 0; y < thumbnail.height; ++y)
        for (int x = 0; x < thumbnail.width; ++x)
            if (thumbnail.at(x, y) != opaqueWhite) r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y),
                                                  std::max<LONG>(r.right, x + 1), std::max<LONG>(r.bottom, y + 1)};
    return r;
}

// The 48-pixel icon sits unscaled in the middle of the white thumbnail.
void expectCentredIcon(const PixelImage& thumbnail, int systemIndex) {
    const PixelImage icon = iconOnWhite(iconService().extraLargeList(), systemIndex);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(icon.width, 48);
    EXPECT_EQ(resizeCanvas(icon, wideWidth, wideHeight, CanvasAnchor::centre, opaqueWhite).pixels, thumbnail.pixels)
        << "slot " << systemIndex;
}
}  // namespace

class IconServiceTest : public ServicesFixture {
protected:
    // Read while the fixture is being constructed, after its base class and before SetUp, so the
    // skin's frame must be in the folder by then.
    const std::uint32_t frameBorder = readImageFile(folder / L"Skin\\filew3.bmp").at(0, 0);
};

TEST_F(IconServiceTest, PlaceholdersFillTheFirstSlotsAndTheSystemsIconsReplaceThem) {
    ASSERT_TRUE(iconService().smallList() && iconService().largeList() && iconService().extraLargeList());
    EXPECT_EQ(iconSize(iconService().wideList()).cx, 180);
    EXPECT_EQ(iconSize(iconService().wideList()).cy, 135);
    EXPECT_EQ(ImageList_GetImageCount(iconService().wideList()), IconService::placeholderCount);
    // Splits the wide list in two: below this count the slots hold centred system icons, from it
    // on they still hold the placeholder. The two asserts keep both ranges from being empty, as an
    // empty loop would prove nothing.
    const int synced = ImageList_GetImageCount(iconService().extraLargeList());
    ASSERT_GT(synced, 0);
    ASSERT_LT(synced, IconService::placeholderCount) << "the system holds more icons than there are placeholders";
    const PixelImage placeholder = readImageFile(folder / L"Skin\\filew3.bmp");
    for (int i = synced; i < IconService::placeholderCount; ++i) ASSERT_EQ(slot(i).pixels, placeholder.pixels) << i;
    // Made before any frame was loaded: no frame.
    for (int i = 0; i < synced; ++i) expectCentredIcon(slot(i), i);
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(IconServiceTest, FileTypeIconIsBuiltOncePerExtensionAndFramedOnlyOnceFramesAreLoaded) {
    const int text = systemIndexOf(L"a.txt");
    ASSERT_GE(text, 0);
    // No frame yet: the thumbnail carries none.
    iconService().ensureFileTypeIcon(L"C:\\notes\\a.txt", text);
    EXPECT_EQ(slot(text).at(0, 0), opaqueWhite);
    expectCentredIcon(slot(text), text);

    imageCompositor().loadFrames(folder.path());
    // The red marks the slot. The next call brings another folder, name and case but the same
    // extension, so it must find the first build and leave the red alone, even though frames are
    // loaded by now.
    paintSlotRed(text);
    iconService().ensureFileTypeIcon(L"D:\\other\\B.TXT", text);
    EXPECT_EQ(slot(text).at(90, 60), red) << "-1:FILEICON:.txt was found: the second .txt builds nothing";

    // Another extension on the same system icon builds it again, framed now.
    iconService().ensureFileTypeIcon(L"D:\\other\\setup.ini", text);
    const PixelImage framed = slot(text);
    EXPECT_EQ(framed.at(0, 0), frameBorder);
    EXPECT_EQ(framed.at(90, 1), readImageFile(folder / L"Skin\\filew3.bmp").at(90, 1));
    const PixelImage icon = iconOnWhite(iconService().extraLargeList(), text);
    // The icon's corner is at (180 - 48) / 2 = 66 and (135 - 48) / 2 = 43, rounded down. Each of
    // its pixels must be unchanged, so the frame may not cover this area.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) ASSERT_EQ(framed.at(66 + x, 43 + y), icon.at(x, y)) << x << "," << y;
    EXPECT_EQ(IconService::fileTypeIconKey(L"C:\\A.Txt"), L"FILEICON:.txt");
}

TEST_F(IconServiceTest, JumboIconIsReducedToTheThumbnailHeightOncePerIndex) {
    const int folderIcon = systemIndexOf(L"folder", FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_GE(folderIcon, 0);
    iconService().prepareJumboIcon(folderIcon);
    const RECT drawn = drawnArea(slot(folderIcon));
    // 256 pixels come down to 135, centred from (180 - 135) / 2 = 22 to 157. These are limits, not
    // exact values, because the artwork may leave a margin inside its square.
    EXPECT_GE(drawn.left, 22);
    EXPECT_LE(drawn.right, 157);
    EXPECT_GT(drawn.right - drawn.left, 96) << "the 256-pixel artwork, not the 48-pixel icon";
    EXPECT_GT(drawn.bottom - drawn.top, 96);
    EXPECT_EQ(slot(folderIcon).at(0, 0), opaqueWhite) << "no frame";

    // Marks the slot again: a second call for the same index must not draw.
    paintSlotRed(folderIcon);
    iconService().prepareJumboIcon(folderIcon);
    EXPECT_EQ(slot(folderIcon).at(90, 60), red);
    // An index of -1 must add no slot by either way in, so the list keeps its length.
    const int count = ImageList_GetImageCount(iconService().wideList());
    iconService().prepareJumboIcon(-1);
    iconService().ensureFileTypeIcon(L"a.doc", -1);
    EXPECT_EQ(ImageList_GetImageCount(iconService().wideList()), count);
}

// The system's list may grow past the placeholders while thumbnails are being appended: an
// icon numbered beyond them gets a slot of its own after the list's end, never a thumbnail's.
TEST_F(IconServiceTest, ThumbnailsAndIconsBeyondThePlaceholdersGetSlotsOfTheirOwn) {
    const PixelImage placeholder = readImageFile(folder / L"Skin\\filew3.bmp");
    const PixelImage picture(wideWidth, wideHeight, red);
    // With 200 placeholders the numbers run as follows: this thumbnail takes slot 200, the icon
    // after it 201, the second thumbnail 202, which makes 203 images, and the last icon asked for
    // takes 203.
    const int first = iconService().addThumbnail(L"aaaa_-1", picture);
    EXPECT_EQ(first, IconService::placeholderCount) << "after the placeholders";
    EXPECT_EQ(iconService().thumbnailSlot(L"aaaa_-1"), first);
    EXPECT_FALSE(iconService().thumbnailSlot(L"bbbb_-1"));

    // System icon 200 would be the thumbnail's slot if slots were numbered as the system's.
    const int beyond = IconService::placeholderCount;
    // The system index is past the placeholders, so it can't serve as the slot number; callers
    // must use the returned slot.
    const int iconSlot = iconService().ensureFileTypeIcon(L"a.unheard-of", beyond);
    EXPECT_EQ(iconSlot, first + 1);
    EXPECT_EQ(iconService().wideSlot(beyond), iconSlot) << "the same slot each time";
    EXPECT_EQ(iconService().prepareJumboIcon(beyond), iconSlot);
    EXPECT_EQ(slot(first).pixels, picture.pixels) << "the thumbnail is untouched";
    const int second = iconService().addThumbnail(L"bbbb_-1", PixelImage(wideWidth, wideHeight, 0xFF00FF00));
    EXPECT_EQ(second, iconSlot + 1);
    EXPECT_EQ(ImageList_GetImageCount(iconService().wideList()), second + 1);
    // Below the placeholder count a system index is its own slot. Asking for the slot builds
    // nothing: the placeholder is still there.
    EXPECT_EQ(iconService().wideSlot(IconService::placeholderCount - 1), IconService::placeholderCount - 1);
    EXPECT_EQ(slot(IconService::placeholderCount - 1).pixels, placeholder.pixels);
    // Index 207 in the example above gets slot 203, the next free one, with no gap left for the
    // indexes between.
    EXPECT_EQ(iconService().wideSlot(beyond + 7), second + 1) << "numbered by arrival, not by the system's index";
}

TEST_F(IconServiceTest, SystemIconBitmapsComeInBothSmallSizes) {
    const int text = systemIndexOf(L"a.txt");
    for (int size : {16, 32}) {
        // Size 16 must match the small list and 32 the large one.
        const Picture picture = iconService().systemIconBitmap(text, size);
        EXPECT_EQ(picture.width, size);
        EXPECT_EQ(pixelsOfBitmap(picture.bitmap.get()).pixels,
                  iconOnWhite(size == 16 ? iconService().smallList() : iconService().largeList(), text).pixels);
    }
    PIDLIST_ABSOLUTE windows = ILCreateFromPathW(L"C:\\windows");
    ASSERT_TRUE(windows);
    // A real folder's ID list must give the same index as a folder asked for by name. With the
    // second argument true only a valid index is required. The ID list belongs to the caller and
    // is freed below.
    EXPECT_EQ(iconService().systemIconIndex(windows, false), systemIndexOf(L"folder", FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_GE(iconService().systemIconIndex(windows, true), 0);
    ILFree(windows);
}

TEST_F(IconServiceTest, WideThumbnailsLookRightOnScreen) {
    imageCompositor().loadFrames(folder.path());
    const int text = systemIndexOf(L"a.txt"), folderIcon = systemIndexOf(L"folder", FILE_ATTRIBUTE_DIRECTORY);
    iconService().ensureFileTypeIcon(L"a.txt", text);
    iconService().prepareJumboIcon(folderIcon);
    const int placeholder = IconService::placeholderCount - 1;
    // A thumbnail made at creation, before the frame was loaded.
    int unframed = 0;
    while (unframed == text || unframed == folderIcon) ++unframed;
    // As the wide view shows them: a list of big icons drawing from the wide list.
    guitest::TestWindow window(L"wide thumbnails", 4 * 240 + 20, 220);
    RECT client;
    GetClientRect(window.handle(), &client);
    // LVS_SHAREIMAGELISTS keeps the list view from destroying the image list with itself; the list
    // belongs to the service.
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHAREIMAGELISTS, 0, 0,
                                client.right, client.bottom, window.handle(), nullptr, nullptr, nullptr);
    ListView_SetImageList(view, iconService().wideList(), LVSIL_NORMAL);
    const std::pair<int, std::wstring> items[] = {
        {placeholder, L"placeholder"}, {unframed, L"made at creation"}, {text, L"a.txt"}, {folderIcon, L"folder"}};
    for (const auto& [index, caption] : items) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        // The current count as position appends the item, which keeps the order of the table.
        item.iItem = ListView_GetItemCount(view);
        item.iImage = index;
        // The field is not const because the same structure also receives text; inserting only
        // reads and copies it.
        item.pszText = const_cast<wchar_t*>(caption.c_str());
        ListView_InsertItem(view, &item);
    }
    ShowWindow(window.handle(), SW_SHOWNOACTIVATE);
    // The window has to handle its paint messages before the screenshot, or the icons would not be
    // drawn yet.
    guitest::pumpQueue();
    EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(window.handle(), L"icon-service-wide-thumbnails")), 8);
}
