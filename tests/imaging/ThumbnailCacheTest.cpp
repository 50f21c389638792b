#include "imaging/ThumbnailCache.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "platform/ImageFile.h"
#include "platform/Ole.h"
#include "platform/Win.h"
#include "support/TempFolder.h"

namespace {
constexpr std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;

std::string lowerAsciiNarrow(const std::wstring& text) {
    const std::wstring lower = lowerAscii(text);
    return std::string(lower.begin(), lower.end());
}

PixelImage page(std::uint32_t colour) { return PixelImage(ThumbnailStrip::cellWidth, ThumbnailStrip::cellHeight, colour); }

class ThumbnailCacheTest : public testing::Test {
protected:
    ThumbnailCacheTest() {
        folder.makeFolder(L"cache\\thumbdata\\m");
        folder.makeFolder(L"cache\\thumbdata\\t");
        photos = withoutTrailingBackslash(folder.makeFolder(L"Photos"));
        other = withoutTrailingBackslash(folder.makeFolder(L"Other"));
    }
    std::wstring namesFile(const std::wstring& of) { return L"cache\\thumbdata\\m\\" + pathToCacheName(of) + L".dat"; }
    std::wstring stripFile(const std::wstring& of) { return L"cache\\thumbdata\\t\\" + pathToCacheName(of) + L".dat"; }
    ThumbnailCache makeCache() { return ThumbnailCache(folder / L"cache\\thumbdata\\"); }

    OleApartment ole;  // for the picture decoder
    TempFolder folder;
    std::wstring photos, other;
};
}  // namespace

// Shown, left, entered again by a pane that knows nothing of it: the cells come from disk.
TEST_F(ThumbnailCacheTest, StripOfAFolderLeftComesBackFromDisk) {
    {
        ThumbnailCache cache = makeCache();
        cache.openFolder(photos);
        EXPECT_FALSE(cache.cachedThumb(photos + L"\\a.jpg"));
        cache.addThumb(page(red), photos + L"\\A.jpg");
        cache.addThumb(page(green), photos + L"\\b.png");
        EXPECT_FALSE(folder.exists(namesFile(photos))) << "written only when the pane moves on";
        cache.openFolder(other);
        EXPECT_FALSE(cache.cachedThumb(photos + L"\\a.jpg")) << "the other folder's strip is loaded";
    }
    EXPECT_EQ(folder.readFile(namesFile(photos)), lowerAsciiNarrow(photos + L"\\a.jpg\r\n" + photos + L"\\b.png\r\n"));
    ThumbnailCache again = makeCache();
    again.openFolder(photos);
    ASSERT_EQ(again.strip().names().size(), 2u);
    EXPECT_EQ(again.cachedThumb(photos + L"\\A.JPG")->pixels, page(red).pixels);
    EXPECT_EQ(again.cachedThumb(photos + L"\\b.png")->pixels, page(green).pixels);
    EXPECT_FALSE(folder.exists(namesFile(other))) << "a strip that gained nothing is not written";
}

// A damaged cache costs only the time to make the pictures again.
TEST_F(ThumbnailCacheTest, DamagedStripsLoadWhatTheyCanAndNothingElse) {
    const std::string names = lowerAsciiNarrow(photos + L"\\a.jpg\r\n" + photos + L"\\b.png\r\n" + photos + L"\\c.gif\r\n");
    PixelImage twoCells(ThumbnailStrip::cellWidth, 2 * ThumbnailStrip::cellHeight, red);
    for (int y = ThumbnailStrip::cellHeight; y < twoCells.height; ++y)
        for (int x = 0; x < twoCells.width; ++x) twoCells.at(x, y) = blue;
    struct Case {
        const char* what;
        std::function<void()> write;
        std::size_t cells;
    };
    const Case cases[] = {
        {"names longer than the cells", [&] { writeBmpFile(folder / stripFile(photos), twoCells); }, 2},
        {"not a picture", [&] { folder.writeFile(stripFile(photos), "BM this is no bitmap"); }, 0},
        {"a cut bitmap", [&] {
             const auto bytes = bmpBytes(twoCells);
             folder.writeFile(stripFile(photos), std::string(bytes.begin(), bytes.begin() + 5000));
         }, 0},
        {"no names beside the strip", [&] {
             writeBmpFile(folder / stripFile(photos), twoCells);
             DeleteFileW((folder / namesFile(photos)).c_str());
         }, 0},
    };
    for (const Case& c : cases) {
        folder.writeFile(namesFile(photos), names);
        c.write();
        ThumbnailCache cache = makeCache();
        cache.openFolder(photos);
        EXPECT_EQ(cache.strip().names().size(), c.cells) << c.what;
        EXPECT_EQ(bool(cache.cachedThumb(photos + L"\\a.jpg")), c.cells > 0) << c.what;
        if (c.cells == 2) {
            EXPECT_EQ(cache.cachedThumb(photos + L"\\b.png")->pixels, page(blue).pixels);
        }
        EXPECT_FALSE(cache.cachedThumb(photos + L"\\c.gif")) << c.what;
        cache.addThumb(page(green), photos + L"\\d.bmp");
        EXPECT_EQ(cache.cachedThumb(photos + L"\\d.bmp")->pixels, page(green).pixels) << c.what;
    }
}

// Saving replaces the names last: whatever a crash leaves, a strip is read only with its own names.
TEST_F(ThumbnailCacheTest, SavingReplacesBothFilesAndFailsWithoutHarm) {
    ThumbnailCache cache = makeCache();
    cache.openFolder(photos);
    cache.addThumb(page(red), photos + L"\\a.jpg");
    cache.openFolder(other);
    cache.openFolder(photos);
    cache.addThumb(page(green), photos + L"\\b.png");
    cache.openFolder(other);
    EXPECT_EQ(readImageFile(folder / stripFile(photos)).height, 2 * ThumbnailStrip::cellHeight);
    EXPECT_NE(folder.readFile(namesFile(photos)).find("b.png"), std::string::npos);

    // The names cannot be written: the save fails and the cache stays on the folder it had.
    cache.openFolder(photos);
    cache.addThumb(page(blue), photos + L"\\c.gif");
    ASSERT_TRUE(DeleteFileW((folder / namesFile(photos)).c_str()));
    folder.makeFolder(namesFile(photos));  // in the way of the names
    EXPECT_THROW(cache.openFolder(other), AppError);
    EXPECT_EQ(cache.folder(), photos);
    EXPECT_TRUE(cache.cachedThumb(photos + L"\\c.gif"));
}

TEST_F(ThumbnailCacheTest, DiscardDeletesTheFilesAndEmptiesTheShownStrip) {
    ThumbnailCache cache = makeCache();
    cache.openFolder(photos);
    cache.addThumb(page(red), photos + L"\\a.jpg");
    cache.openFolder(other);
    cache.addThumb(page(green), other + L"\\b.png");
    cache.discardFolder(photos);
    EXPECT_FALSE(folder.exists(namesFile(photos)));
    EXPECT_FALSE(folder.exists(stripFile(photos)));
    EXPECT_TRUE(cache.cachedThumb(other + L"\\b.png")) << "another folder's discard leaves the shown strip";
    cache.discardFolder(other);  // nothing on disk yet: no error
    EXPECT_FALSE(cache.cachedThumb(other + L"\\b.png"));
    cache.openFolder(photos);
    EXPECT_FALSE(folder.exists(namesFile(other))) << "the emptied strip gained nothing to write";
}
