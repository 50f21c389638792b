#include "pane/Thumbnails.h"

#include <set>

#include <gtest/gtest.h>

#include "imaging/IconService.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "pane/FakePaneHost.h"
#include "core/Paths.h"
#include "platform/Handles.h"
#include "platform/ImageList.h"
#include "platform/ShellList.h"
#include "support/PictureFiles.h"

using namespace std::chrono_literals;

namespace {
constexpr std::uint32_t red = 0xFFE02020, green = 0xFF20C040, blue = 0xFF2040E0, yellow = 0xFFF0D020;

// Near enough for a lossy format.
bool looksLike(std::uint32_t pixel, std::uint32_t colour) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 24) return false;
    return true;
}

// Panes in the wide view over folders of pictures the test makes.
class ThumbnailsTest : public PaneTest {
protected:
    ThumbnailsTest() {
        folder.makeFolder(L"cache\\thumbdata\\m");
        folder.makeFolder(L"cache\\thumbdata\\t");
        imageCompositor().loadFrames(folder.path());
    }
    std::wstring picture(const std::wstring& relative, std::uint32_t colour, PictureFormat format = PictureFormat::png,
                         int width = 400, int height = 300) {
        const std::wstring path = folder / relative;
        writePicture(path, PixelImage(width, height, colour), format);
        return path;
    }
    FolderPane& openWide(const std::wstring& path) {
        FolderPane& p = pane ? *pane : make();
        p.openFolder(path);
        waitListed(p.list());
        EXPECT_TRUE(shows(path));
        p.views().setViewMode(ViewMode::WideThumbnails);
        return p;
    }
    int rowOf(const std::wstring& name) {
        for (int row = 0; row < pane->list().count(); ++row)
            if (pane->list().displayName(row) == name) return row;
        ADD_FAILURE() << "no row for " << testing::PrintToString(name);
        return -1;
    }
    // The image the list view draws for the row.
    int shownImage(const std::wstring& name) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = rowOf(name);
        ListView_GetItem(pane->list().listView(), &item);
        return item.iImage;
    }
    static PixelImage page(int slot) { return iconOnWhite(iconService().wideList(), slot); }
    static bool isThumbnailSlot(int slot) { return slot >= IconService::placeholderCount; }
    // Every named picture shows a page of its own, and nothing is left to do.
    bool filed(std::initializer_list<std::wstring> names, std::chrono::milliseconds timeout = 15s) {
        return guitest::pumpUntil(
            [&] {
                for (const std::wstring& name : names)
                    if (!isThumbnailSlot(shownImage(name))) return false;
                return !pane->views().thumbnails().busy();
            },
            timeout);
    }
};
}  // namespace

// Pictures of each common format on framed pages of their own, shrunk to the page or kept at
// their size; other files and folders on their type's framed page.
TEST_F(ThumbnailsTest, WideViewShowsEachPictureOnAFramedPageOfItsOwn) {
    const std::wstring dir = folder.makeFolder(L"pictures");
    writePicture(dir + L"\\red.jpg", bandedPicture(800, 600, {red, blue, red}), PictureFormat::jpeg);
    picture(L"pictures\\green.png", green);
    picture(L"pictures\\blue.bmp", blue, PictureFormat::bmp, 300, 400);
    picture(L"pictures\\small.gif", yellow, PictureFormat::gif, 60, 40);
    folder.writeFile(L"pictures\\notes.txt", "text");
    folder.makeFolder(L"pictures\\sub");
    openWide(dir);
    ASSERT_TRUE(filed({L"red.jpg", L"green.png", L"blue.bmp", L"small.gif"}));

    const std::uint32_t frameBorder = imageCompositor().wideFrame().at(0, 0);
    struct Case {
        const wchar_t* name;
        std::uint32_t centre;
        int halfWidth, halfHeight;  // of the picture on the page
    };
    const Case cases[] = {
        {L"red.jpg", blue, 83, 62},     // 800 x 600 to 166 x 125
        {L"green.png", green, 83, 62},  // 400 x 300 to 166 x 125
        {L"blue.bmp", blue, 46, 62},    // 300 x 400 to 93 x 125
        {L"small.gif", yellow, 30, 20}, // kept at 60 x 40
    };
    std::set<int> slots;
    for (const Case& c : cases) {
        const int slot = shownImage(c.name);
        slots.insert(slot);
        const PixelImage p = page(slot);
        EXPECT_TRUE(looksLike(p.at(90, 67), c.centre)) << testing::PrintToString(std::wstring(c.name));
        EXPECT_TRUE(looksLike(p.at(90, 67 - c.halfHeight + 3), c.name == std::wstring(L"red.jpg") ? red : c.centre));
        EXPECT_EQ(p.at(90 - c.halfWidth - 3, 67), opaqueWhite) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(p.at(0, 0), frameBorder) << "framed";
    }
    EXPECT_EQ(slots.size(), 4u);
    // The text file keeps its type's page, framed; the folder its system slot.
    const int text = shownImage(L"notes.txt");
    EXPECT_FALSE(isThumbnailSlot(text));
    EXPECT_EQ(page(text).at(0, 0), frameBorder);
    EXPECT_FALSE(isThumbnailSlot(shownImage(L"sub")));
    EXPECT_TRUE(reportedErrors.empty());
    guitest::pumpFor(200ms);
    EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(sheet.handle(), L"thumbnails-wide-view")), 8);

    // Another view draws the system's icons again; back in the wide view the same pages return.
    const int greenSlot = shownImage(L"green.png");
    const int slotCount = ImageList_GetImageCount(iconService().wideList());
    pane->views().setViewMode(ViewMode::Detail);
    EXPECT_FALSE(isThumbnailSlot(shownImage(L"green.png")));
    pane->views().setViewMode(ViewMode::WideThumbnails);
    EXPECT_TRUE(filed({L"red.jpg", L"green.png", L"blue.bmp", L"small.gif"}));
    EXPECT_EQ(shownImage(L"green.png"), greenSlot);
    EXPECT_EQ(ImageList_GetImageCount(iconService().wideList()), slotCount);
}

// Shown, left and entered again after a new start of the program: the cells come from the
// strip on disk, not from the pictures (which changed meanwhile).
TEST_F(ThumbnailsTest, FolderEnteredAgainTakesItsCellsFromDisk) {
    const std::wstring dir = folder.makeFolder(L"a");
    const std::wstring elsewhere = folder.makeFolder(L"b");
    picture(L"a\\one.png", red);
    picture(L"a\\two.png", green);
    openWide(dir);
    ASSERT_TRUE(filed({L"one.png", L"two.png"}));
    pane->openFolder(elsewhere);
    waitListed(pane->list());
    ASSERT_TRUE(shows(elsewhere));
    EXPECT_TRUE(folder.exists(L"cache\\thumbdata\\m\\" + pathToCacheName(withoutTrailingBackslash(dir)) + L".dat"));

    pane.reset();
    restart();
    imageCompositor().loadFrames(folder.path());
    picture(L"a\\one.png", blue);
    picture(L"a\\two.png", yellow);
    openWide(dir);
    ASSERT_TRUE(filed({L"one.png", L"two.png"}));
    EXPECT_TRUE(looksLike(page(shownImage(L"one.png")).at(90, 67), red));
    EXPECT_TRUE(looksLike(page(shownImage(L"two.png")).at(90, 67), green));
    EXPECT_EQ(pane->views().thumbnails().cache().strip().names().size(), 2u) << "nothing made again";
}

// The memory cache goes by content: a copy elsewhere shares the slot, an edit makes a new one.
TEST_F(ThumbnailsTest, IdenticalPicturesShareASlotAndAnEditedOneGetsANewOne) {
    const std::wstring first = folder.makeFolder(L"first");
    const std::wstring second = folder.makeFolder(L"second");
    picture(L"first\\p.png", red);
    CopyFileW((first + L"\\p.png").c_str(), (second + L"\\copy.png").c_str(), FALSE);
    openWide(first);
    ASSERT_TRUE(filed({L"p.png"}));
    const int shared = shownImage(L"p.png");
    pane->openFolder(second);
    waitListed(pane->list());
    ASSERT_TRUE(shows(second));
    ASSERT_TRUE(filed({L"copy.png"}));
    EXPECT_EQ(shownImage(L"copy.png"), shared);

    // Edited and refreshed: a new slot; while the strip still holds the old cell under the
    // path, that cell is what the new slot shows, until a refresh (F5) discards the strip.
    picture(L"second\\copy.png", blue);
    pane->list().refresh();
    waitListed(pane->list());
    ASSERT_TRUE(filed({L"copy.png"}));
    const int edited = shownImage(L"copy.png");
    EXPECT_NE(edited, shared);
    picture(L"second\\copy.png", green);
    pane->refreshFolderView();
    waitListed(pane->list());
    ASSERT_TRUE(filed({L"copy.png"}));
    EXPECT_NE(shownImage(L"copy.png"), edited);
    EXPECT_TRUE(looksLike(page(shownImage(L"copy.png")).at(90, 67), green));
    EXPECT_TRUE(looksLike(page(shared).at(90, 67), red)) << "the first slot keeps its page";
}

// A picture that cannot be decoded or read keeps its type's page and says nothing: an error
// box from a timer would come back every tick.
TEST_F(ThumbnailsTest, UnreadablePicturesKeepTheirTypePageWithoutAnError) {
    const std::wstring dir = folder.makeFolder(L"bad");
    folder.writeFile(L"bad\\broken.png", "\x89PNG but not really");
    folder.writeFile(L"bad\\empty.jpg", "");
    picture(L"bad\\locked.png", blue);
    picture(L"bad\\good.png", green);
    FileHandle lock(CreateFileW((dir + L"\\locked.png").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    openWide(dir);
    ASSERT_TRUE(filed({L"good.png"}));
    guitest::pumpFor(300ms);
    const int pngType = pane->list().imageIndex(rowOf(L"broken.png"));
    for (const wchar_t* name : {L"broken.png", L"empty.jpg", L"locked.png"}) {
        EXPECT_FALSE(isThumbnailSlot(shownImage(name))) << testing::PrintToString(std::wstring(name));
    }
    EXPECT_EQ(shownImage(L"broken.png"), pngType);
    EXPECT_EQ(page(pngType).at(0, 0), imageCompositor().wideFrame().at(0, 0)) << "the type's framed page";
    EXPECT_TRUE(reportedErrors.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(pane->views().thumbnails().busy());
}

// Work of a folder left is dropped at once and its late results are ignored.
TEST_F(ThumbnailsTest, FolderChangeWhileDecodingLandsNothingOfTheOldFolderInTheNewOne) {
    const std::wstring slow = folder.makeFolder(L"slow");
    const std::wstring quick = folder.makeFolder(L"quick");
    for (int i = 0; i < 8; ++i)
        writePicture(slow + L"\\big" + std::to_wstring(i) + L".png", bandedPicture(2400, 1800, {red, std::uint32_t(blue + i)}),
                     PictureFormat::png);
    picture(L"quick\\only.png", green);
    openWide(slow);
    ASSERT_TRUE(guitest::pumpUntil([&] { return pane->views().thumbnails().busy(); }, 5s));
    guitest::pumpFor(50ms);  // the workers are on the first pictures now
    const int slotsBefore = ImageList_GetImageCount(iconService().wideList());
    pane->openFolder(quick);
    waitListed(pane->list());
    ASSERT_TRUE(shows(quick));
    ASSERT_TRUE(filed({L"only.png"}));
    guitest::pumpFor(1500ms);  // late results of the slow folder arrive meanwhile
    EXPECT_EQ(ImageList_GetImageCount(iconService().wideList()), slotsBefore + 1) << "only the new folder's picture";
    EXPECT_TRUE(looksLike(page(shownImage(L"only.png")).at(90, 67), green));
    const auto& names = pane->views().thumbnails().cache().strip().names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find(L"only.png"), std::wstring::npos);
    EXPECT_FALSE(pane->views().thumbnails().busy());
}
