#include "pane/Thumbnails.h"

#include <set>

#include <gtest/gtest.h>

#include "imaging/IconService.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "platform/images/ImageFile.h"
#include "pane/FakePaneHost.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "platform/win/Handles.h"
#include "platform/images/ImageList.h"
#include "platform/win/Md5.h"
#include "platform/shell/ShellList.h"
#include "platform/win/WorkPool.h"
#include "services/Services.h"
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
        p.open(FolderTarget::atPath(path));
        waitListed(p.list());
        EXPECT_TRUE(shows(path));
        p.setViewMode(ViewMode::WideThumbnails);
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
    static PixelImage thumbnail(int slot) { return iconOnWhite(iconService().wideList(), slot); }
    static int slotCount() { return ImageList_GetImageCount(iconService().wideList()); }
    // The background work is done: strips written, nothing running.
    static bool settled() {
        return guitest::pumpUntil([] { return backgroundWork().pending() == 0; }, 20s);
    }
    std::wstring stampsFile(const std::wstring& dir) {
        return L"cache\\thumbdata\\m\\" + pathToCacheName(withoutTrailingBackslash(dir)) + L".keys";
    }
    // The picture rewritten in another colour of the same size, its last write time kept.
    void repaintKeepingTime(const std::wstring& path, std::uint32_t colour) {
        FILETIME written{};
        {
            FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(GetFileTime(file.get(), nullptr, nullptr, &written));
        }
        writePicture(path, PixelImage(400, 300, colour), PictureFormat::bmp);
        FileHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &written));
    }
    static bool isThumbnailSlot(int slot) { return slot >= IconService::placeholderCount; }
    // Every named picture shows a thumbnail of its own, and nothing is left to do.
    bool filed(std::initializer_list<std::wstring> names, std::chrono::milliseconds timeout = 15s) {
        return guitest::pumpUntil(
            [&] {
                for (const std::wstring& name : names)
                    if (!isThumbnailSlot(shownImage(name))) return false;
                return !pane->thumbnails().busy();
            },
            timeout);
    }
};
}  // namespace

// Pictures of each common format on framed thumbnails of their own, shrunk to the thumbnail or kept at
// their size; other files and folders on their type's framed thumbnail.
TEST_F(ThumbnailsTest, WideViewShowsEachPictureOnAFramedThumbnailOfItsOwn) {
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
        int halfWidth, halfHeight;  // of the picture on the thumbnail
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
        const PixelImage p = thumbnail(slot);
        EXPECT_TRUE(looksLike(p.at(90, 67), c.centre)) << testing::PrintToString(std::wstring(c.name));
        EXPECT_TRUE(looksLike(p.at(90, 67 - c.halfHeight + 3), c.name == std::wstring(L"red.jpg") ? red : c.centre));
        EXPECT_EQ(p.at(90 - c.halfWidth - 3, 67), opaqueWhite) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(p.at(0, 0), frameBorder) << "framed";
    }
    EXPECT_EQ(slots.size(), 4u);
    // The text file keeps its type's thumbnail, framed; the folder its system slot.
    const int text = shownImage(L"notes.txt");
    EXPECT_FALSE(isThumbnailSlot(text));
    EXPECT_EQ(thumbnail(text).at(0, 0), frameBorder);
    EXPECT_FALSE(isThumbnailSlot(shownImage(L"sub")));
    EXPECT_TRUE(reportedErrors.empty());
    guitest::pumpQueue();
    EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(sheet.handle(), L"thumbnails-wide-view")), 8);

    // Another view draws the system's icons again; back in the wide view the same thumbnails return.
    const int greenSlot = shownImage(L"green.png");
    const int slotCount = ImageList_GetImageCount(iconService().wideList());
    pane->setViewMode(ViewMode::Detail);
    EXPECT_FALSE(isThumbnailSlot(shownImage(L"green.png")));
    pane->setViewMode(ViewMode::WideThumbnails);
    EXPECT_TRUE(filed({L"red.jpg", L"green.png", L"blue.bmp", L"small.gif"}));
    EXPECT_EQ(shownImage(L"green.png"), greenSlot);
    EXPECT_EQ(ImageList_GetImageCount(iconService().wideList()), slotCount);
}

// A photo shows as the camera's Exif orientation says it was held: a phone photo taken
// upright stands upright on its thumbnail.
TEST_F(ThumbnailsTest, PhotosShowTurnedAsTheirExifOrientationSays) {
    const std::wstring dir = folder.makeFolder(L"phone");
    struct Case {
        const wchar_t* name;
        unsigned orientation;
        int halfWidth;  // of the photo on the thumbnail; half its height is 62 either way
        std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {L"as stored.jpg", 1, 83, red, green, blue, yellow},       // 400 x 300 to 166 x 125
        {L"upside down.jpg", 3, 83, yellow, blue, green, red},
        {L"upright, turned right.jpg", 6, 46, blue, red, yellow, green},  // 300 x 400 to 93 x 125
        {L"upright, turned left.jpeg", 8, 46, green, yellow, red, blue},
    };
    for (const Case& c : cases)
        writeJpegWithOrientation(dir + L"\\" + c.name, quarteredPicture(400, 300, {red, green, blue, yellow}), c.orientation);
    openWide(dir);
    ASSERT_TRUE(filed({cases[0].name, cases[1].name, cases[2].name, cases[3].name}));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const PixelImage p = thumbnail(shownImage(c.name));
        const int left = 90 - c.halfWidth / 2, right = 90 + c.halfWidth / 2;
        EXPECT_TRUE(looksLike(p.at(left, 36), c.topLeft)) << std::hex << p.at(left, 36);
        EXPECT_TRUE(looksLike(p.at(right, 36), c.topRight)) << std::hex << p.at(right, 36);
        EXPECT_TRUE(looksLike(p.at(left, 98), c.bottomLeft)) << std::hex << p.at(left, 98);
        EXPECT_TRUE(looksLike(p.at(right, 98), c.bottomRight)) << std::hex << p.at(right, 98);
        EXPECT_EQ(p.at(90 - c.halfWidth - 3, 67), opaqueWhite) << "the thumbnail beside the photo";
        EXPECT_NE(p.at(90 - c.halfWidth + 3, 67), opaqueWhite) << "the photo's edge";
    }
    EXPECT_TRUE(reportedErrors.empty());
    guitest::pumpQueue();
    EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(sheet.handle(), L"thumbnails-turned-photos")), 8);
}

// Both names of a TIFF show its picture.
TEST_F(ThumbnailsTest, TifShowsItsPictureAsTiffDoes) {
    const std::wstring dir = folder.makeFolder(L"scans");
    const struct {
        const wchar_t* name;
        std::uint32_t colour;
    } cases[] = {{L"scan.tif", green}, {L"SCAN2.TIF", blue}, {L"scan3.tiff", yellow}};
    for (const auto& [name, colour] : cases) picture(L"scans\\" + std::wstring(name), colour, PictureFormat::tiff);
    openWide(dir);
    ASSERT_TRUE(filed({L"scan.tif", L"SCAN2.TIF", L"scan3.tiff"}));
    for (const auto& [name, colour] : cases)
        EXPECT_TRUE(looksLike(thumbnail(shownImage(name)).at(90, 67), colour)) << testing::PrintToString(std::wstring(name));
    EXPECT_TRUE(reportedErrors.empty());
}

// Shown, left and entered again after a new start of the program: a picture whose size and
// write time are as they were shows its cell from the strip on disk without being read (its
// content changed meanwhile, and one is locked against reading); one whose time changed is
// made again, in its old cell's place.
TEST_F(ThumbnailsTest, FolderEnteredAgainShowsCellsOfUnchangedPicturesWithoutReadingThem) {
    const std::wstring dir = folder.makeFolder(L"a");
    const std::wstring elsewhere = folder.makeFolder(L"b");
    picture(L"a\\one.bmp", red, PictureFormat::bmp);
    picture(L"a\\two.bmp", green, PictureFormat::bmp);
    picture(L"a\\three.bmp", blue, PictureFormat::bmp);
    openWide(dir);
    ASSERT_TRUE(filed({L"one.bmp", L"two.bmp", L"three.bmp"}));
    pane->open(FolderTarget::atPath(elsewhere));
    waitListed(pane->list());
    ASSERT_TRUE(shows(elsewhere));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(folder.exists(L"cache\\thumbdata\\m\\" + pathToCacheName(withoutTrailingBackslash(dir)) + L".dat"));
    EXPECT_TRUE(folder.exists(stampsFile(dir)));

    pane.reset();
    restart();
    imageCompositor().loadFrames(folder.path());
    repaintKeepingTime(dir + L"\\one.bmp", yellow);
    repaintKeepingTime(dir + L"\\two.bmp", yellow);
    Sleep(20);
    picture(L"a\\three.bmp", yellow, PictureFormat::bmp);  // the same size, another time
    FileHandle lock(CreateFileW((dir + L"\\one.bmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    openWide(dir);
    ASSERT_TRUE(filed({L"one.bmp", L"two.bmp", L"three.bmp"}));
    EXPECT_TRUE(looksLike(thumbnail(shownImage(L"one.bmp")).at(90, 67), red));
    EXPECT_TRUE(looksLike(thumbnail(shownImage(L"two.bmp")).at(90, 67), green));
    EXPECT_TRUE(looksLike(thumbnail(shownImage(L"three.bmp")).at(90, 67), yellow));
    const ThumbnailStrip& strip = pane->thumbnails().cache().strip();
    EXPECT_EQ(strip.names().size(), 3u) << "the changed picture's cell replaced, not added";
    EXPECT_TRUE(looksLike(strip.cellOf(dir + L"\\three.bmp")->at(90, 67), yellow));
    EXPECT_TRUE(reportedErrors.empty());
}

// A strip written before its cells had stamps still serves: its pictures are hashed, their
// cells taken as before, and the strip gains the stamps when the folder is left.
TEST_F(ThumbnailsTest, StripWithoutStampsStillServesAndGainsThem) {
    const std::wstring dir = withoutTrailingBackslash(folder.makeFolder(L"legacy"));
    const std::wstring elsewhere = folder.makeFolder(L"other");
    const std::wstring path = picture(L"legacy\\a.png", green);
    const std::wstring name = pathToCacheName(dir), lowerPath = lowerAscii(path);
    folder.writeFile(L"cache\\thumbdata\\m\\" + name + L".dat", std::string(lowerPath.begin(), lowerPath.end()) + "\r\n");
    constexpr std::uint32_t magenta = 0xFFE020E0;
    writeBmpFile(folder / (L"cache\\thumbdata\\t\\" + name + L".dat"), PixelImage(180, 135, magenta));
    openWide(dir);
    ASSERT_TRUE(filed({L"a.png"}));
    EXPECT_TRUE(looksLike(thumbnail(shownImage(L"a.png")).at(90, 67), magenta)) << "the strip's cell";
    pane->open(FolderTarget::atPath(elsewhere));
    ASSERT_TRUE(shows(elsewhere));
    ASSERT_TRUE(settled());
    const std::string stamps = folder.readFile(stampsFile(dir));
    const std::wstring key = thumbnailKey(md5HexOfFile(path));
    EXPECT_EQ(stamps.substr(0, stamps.find('\t')), std::string(key.begin(), key.end()));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
    const std::uint64_t size = std::uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    const std::uint64_t time = std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
    EXPECT_NE(stamps.find("\t" + std::to_string(size) + "\t" + std::to_string(time) + "\t"), std::string::npos) << stamps;
}

// The key a strip keeps gives the memory cache's slot: a picture shown from its strip shares
// the slot of an identical picture filed from another folder.
TEST_F(ThumbnailsTest, IdenticalPicturesInTwoFoldersShareOneSlotAfterARestart) {
    const std::wstring first = folder.makeFolder(L"first");
    const std::wstring second = folder.makeFolder(L"second");
    const std::wstring original = picture(L"first\\p.png", red);
    CopyFileW(original.c_str(), (second + L"\\copy.png").c_str(), FALSE);
    openWide(first);
    ASSERT_TRUE(filed({L"p.png"}));
    pane->open(FolderTarget::atPath(second));
    ASSERT_TRUE(shows(second));
    ASSERT_TRUE(settled());

    pane.reset();
    restart();
    imageCompositor().loadFrames(folder.path());
    openWide(second);
    ASSERT_TRUE(filed({L"copy.png"}));
    const int shared = shownImage(L"copy.png");
    const int slots = slotCount();
    FileHandle lock(CreateFileW(original.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    pane->open(FolderTarget::atPath(first));
    ASSERT_TRUE(shows(first));
    ASSERT_TRUE(filed({L"p.png"}));
    EXPECT_EQ(shownImage(L"p.png"), shared);
    EXPECT_EQ(slotCount(), slots);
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
    pane->open(FolderTarget::atPath(second));
    waitListed(pane->list());
    ASSERT_TRUE(shows(second));
    ASSERT_TRUE(filed({L"copy.png"}));
    EXPECT_EQ(shownImage(L"copy.png"), shared);

    // Edited: a new slot with the new picture, at once and after a refresh (F5) as well.
    picture(L"second\\copy.png", blue);
    pane->list().refresh();
    waitListed(pane->list());
    ASSERT_TRUE(filed({L"copy.png"}));
    const int edited = shownImage(L"copy.png");
    EXPECT_NE(edited, shared);
    EXPECT_TRUE(looksLike(thumbnail(edited).at(90, 67), blue));
    picture(L"second\\copy.png", green);
    pane->refreshFolderView();
    waitListed(pane->list());
    ASSERT_TRUE(filed({L"copy.png"}));
    EXPECT_NE(shownImage(L"copy.png"), edited);
    EXPECT_TRUE(looksLike(thumbnail(shownImage(L"copy.png")).at(90, 67), green));
    EXPECT_TRUE(looksLike(thumbnail(shared).at(90, 67), red)) << "the first slot keeps its thumbnail";

    // Its cell follows the picture: edited once more and entered again after a new start.
    picture(L"second\\copy.png", yellow);
    pane->list().refresh();
    ASSERT_TRUE(filed({L"copy.png"}));
    pane->open(FolderTarget::atPath(first));
    ASSERT_TRUE(shows(first));
    ASSERT_TRUE(settled());
    pane.reset();
    restart();
    imageCompositor().loadFrames(folder.path());
    openWide(second);
    ASSERT_TRUE(filed({L"copy.png"}));
    EXPECT_TRUE(looksLike(thumbnail(shownImage(L"copy.png")).at(90, 67), yellow));
}

// A picture that cannot be decoded or read keeps its type's thumbnail and says nothing: the view
// would ask again each time the row is drawn.
TEST_F(ThumbnailsTest, UnreadablePicturesKeepTheirTypeThumbnailWithoutAnError) {
    const std::wstring dir = folder.makeFolder(L"bad");
    folder.writeFile(L"bad\\broken.png", "\x89PNG but not really");
    folder.writeFile(L"bad\\empty.jpg", "");
    picture(L"bad\\locked.png", blue);
    picture(L"bad\\good.png", green);
    FileHandle lock(CreateFileW((dir + L"\\locked.png").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    openWide(dir);
    ASSERT_TRUE(filed({L"good.png"}));
    ASSERT_TRUE(settled());
    guitest::pumpFor(30ms);  // a result is posted just after its job counts as ended
    const int pngType = pane->list().imageIndex(rowOf(L"broken.png"));
    for (const wchar_t* name : {L"broken.png", L"empty.jpg", L"locked.png"}) {
        EXPECT_FALSE(isThumbnailSlot(shownImage(name))) << testing::PrintToString(std::wstring(name));
    }
    EXPECT_EQ(shownImage(L"broken.png"), pngType);
    EXPECT_EQ(thumbnail(pngType).at(0, 0), imageCompositor().wideFrame().at(0, 0)) << "the type's framed thumbnail";
    EXPECT_TRUE(reportedErrors.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(pane->thumbnails().busy());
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
    ASSERT_TRUE(guitest::pumpUntil([&] { return pane->thumbnails().busy(); }, 5s));
    guitest::pumpFor(50ms);  // the workers are on the first pictures now
    const int slotsBefore = ImageList_GetImageCount(iconService().wideList());
    pane->open(FolderTarget::atPath(quick));
    waitListed(pane->list());
    ASSERT_TRUE(shows(quick));
    ASSERT_TRUE(filed({L"only.png"}));
    ASSERT_TRUE(settled());  // late results of the slow folder arrive meanwhile
    guitest::pumpFor(30ms);  // a result is posted just after its job counts as ended
    EXPECT_EQ(ImageList_GetImageCount(iconService().wideList()), slotsBefore + 1) << "only the new folder's picture";
    EXPECT_TRUE(looksLike(thumbnail(shownImage(L"only.png")).at(90, 67), green));
    const auto& names = pane->thumbnails().cache().strip().names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find(L"only.png"), std::wstring::npos);
    EXPECT_FALSE(pane->thumbnails().busy());
}

// Closing a pane never waits for a decode: the pane goes while the workers are still on its
// pictures, and what they finish later is dropped.
TEST_F(ThumbnailsTest, ClosingThePaneWhileDecodingDropsTheLateResults) {
    const std::wstring dir = folder.makeFolder(L"large");
    for (int i = 0; i < 3; ++i)
        writePicture(dir + L"\\photo" + std::to_wstring(i) + L".jpg",
                     bandedPicture(4000, 3000, {red, std::uint32_t(blue + i), green}), PictureFormat::jpeg);
    openWide(dir);
    ASSERT_TRUE(guitest::pumpUntil([&] { return backgroundWork().pending() > 0; }, 5s));
    guitest::pumpFor(300ms);  // hashed: the decodes run now
    const int slots = slotCount();
    pane.reset();
    EXPECT_GT(backgroundWork().pending(), 0u) << "a decode still runs after the pane is gone";
    ASSERT_TRUE(settled());
    guitest::pumpFor(30ms);  // a result is posted just after its job counts as ended
    EXPECT_EQ(slotCount(), slots) << "no late thumbnail filed";
    EXPECT_TRUE(reportedErrors.empty());
}
