#include "imaging/ThumbnailCache.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "platform/win/Handles.h"
#include "platform/images/ImageFile.h"
#include "platform/win/Ole.h"
#include "platform/win/Win.h"
#include "support/ErrorRecorder.h"
#include "support/GuiTest.h"
#include "support/TempFolder.h"

using namespace std::chrono_literals;

namespace {
constexpr std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;

std::string lowerAsciiNarrow(const std::wstring& text) {
    const std::wstring lower = lowerAscii(text);
    return std::string(lower.begin(), lower.end());
}

PixelImage thumbnail(std::uint32_t colour) { return PixelImage(ThumbnailStrip::cellWidth, ThumbnailStrip::cellHeight, colour); }

CellStamp stamp(const wchar_t* key) { return {key, 1000, 133000000000000000ull}; }

// A 24-bit BMP as other programs write them (the width of a strip needs no row padding).
std::string bmp24Bytes(const PixelImage& picture) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    const std::size_t pixelBytes = std::size_t(picture.width) * picture.height * 3;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = DWORD(file.bfOffBits + pixelBytes);
    info.biSize = sizeof info;
    info.biWidth = picture.width;
    info.biHeight = picture.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.at(x, y);
            bytes += char(p & 0xFF);
            bytes += char((p >> 8) & 0xFF);
            bytes += char((p >> 16) & 0xFF);
        }
    return bytes;
}

// Holds a worker of the pool until opened.
class Gate {
public:
    Gate() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    void hold(WorkPool& pool) {
        pool.submitUnowned(WorkPool::Priority::Now, [event = event_.get()] {
            WaitForSingleObject(event, 10000);
            return WorkPool::Delivery();
        });
    }
    void open() { SetEvent(event_.get()); }

private:
    KernelHandle event_;
};

class ThumbnailCacheTest : public testing::Test {
protected:
    ThumbnailCacheTest() {
        folder.makeFolder(L"cache\\thumbdata\\m");
        folder.makeFolder(L"cache\\thumbdata\\t");
        photos = withoutTrailingBackslash(folder.makeFolder(L"Photos"));
        other = withoutTrailingBackslash(folder.makeFolder(L"Other"));
    }
    ~ThumbnailCacheTest() override { settle(); }
    std::wstring namesFile(const std::wstring& of) { return L"cache\\thumbdata\\m\\" + pathToCacheName(of) + L".dat"; }
    std::wstring stampsFile(const std::wstring& of) { return L"cache\\thumbdata\\m\\" + pathToCacheName(of) + L".keys"; }
    std::wstring stripFile(const std::wstring& of) { return L"cache\\thumbdata\\t\\" + pathToCacheName(of) + L".dat"; }
    std::wstring cacheFolder() { return folder / L"cache\\thumbdata\\"; }
    ThumbnailCache makeCache() { return ThumbnailCache(cacheFolder(), pool); }
    // The pool has nothing left to do and what it handed back has arrived.
    void settle() {
        EXPECT_TRUE(guitest::pumpUntil([&] { return pool.pending() == 0; }));
        guitest::pumpFor(30ms);  // a result is posted just after its job counts as ended
    }
    // The folder's strip loaded into the cache.
    void open(ThumbnailCache& cache, const std::wstring& path) {
        cache.openFolder(path);
        settle();
        EXPECT_FALSE(cache.loading());
    }

    OleApartment ole;  // for the picture decoder
    TempFolder folder;
    std::wstring photos, other;
    WorkPool pool{2};
    ErrorRecorder errors;
};
}  // namespace

// Shown, left, entered again by a pane that knows nothing of it: the cells and their stamps
// come from disk.
TEST_F(ThumbnailCacheTest, StripOfAFolderLeftComesBackFromDisk) {
    {
        ThumbnailCache cache = makeCache();
        open(cache, photos);
        EXPECT_FALSE(cache.cachedThumbnail(photos + L"\\a.jpg"));
        cache.addThumbnail(thumbnail(red), photos + L"\\A.jpg", stamp(L"aaaa_-1"));
        cache.addThumbnail(thumbnail(green), photos + L"\\b.png");
        settle();
        EXPECT_FALSE(folder.exists(namesFile(photos))) << "written only when the pane moves on";
        cache.openFolder(other);
        EXPECT_TRUE(cache.loading());
        EXPECT_FALSE(cache.cachedThumbnail(photos + L"\\a.jpg")) << "the other folder's strip is loaded";
    }
    settle();
    EXPECT_EQ(folder.readFile(namesFile(photos)), lowerAsciiNarrow(photos + L"\\a.jpg\r\n" + photos + L"\\b.png\r\n"));
    EXPECT_EQ(folder.readFile(stampsFile(photos)),
              lowerAsciiNarrow(L"aaaa_-1\t1000\t133000000000000000\t" + photos + L"\\a.jpg\r\n"));
    ThumbnailCache again = makeCache();
    open(again, photos);
    ASSERT_EQ(again.strip().names().size(), 2u);
    EXPECT_EQ(again.cachedThumbnail(photos + L"\\A.JPG")->pixels, thumbnail(red).pixels);
    EXPECT_EQ(again.cachedThumbnail(photos + L"\\b.png")->pixels, thumbnail(green).pixels);
    EXPECT_EQ(again.strip().stamp(0), stamp(L"aaaa_-1"));
    EXPECT_FALSE(again.strip().stamp(1));
    EXPECT_FALSE(folder.exists(namesFile(other))) << "a strip that gained nothing is not written";
    EXPECT_TRUE(errors.messages.empty());
}

// A damaged cache costs only the time to make the pictures again.
TEST_F(ThumbnailCacheTest, DamagedStripsLoadWhatTheyCanAndNothingElse) {
    const std::string names = lowerAsciiNarrow(photos + L"\\a.jpg\r\n" + photos + L"\\b.png\r\n" + photos + L"\\c.gif\r\n");
    const std::string stamps = lowerAsciiNarrow(L"aaaa_-1\t1\t2\t" + photos + L"\\a.jpg\r\n");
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
        {"no names beside the strip and its stamps", [&] {
             writeBmpFile(folder / stripFile(photos), twoCells);
             DeleteFileW((folder / namesFile(photos)).c_str());
         }, 0},
        {"no strip beside the names", [&] { DeleteFileW((folder / stripFile(photos)).c_str()); }, 0},
    };
    for (const Case& c : cases) {
        folder.writeFile(namesFile(photos), names);
        folder.writeFile(stampsFile(photos), stamps);
        c.write();
        ThumbnailCache cache = makeCache();
        open(cache, photos);
        EXPECT_EQ(cache.strip().names().size(), c.cells) << c.what;
        EXPECT_EQ(bool(cache.cachedThumbnail(photos + L"\\a.jpg")), c.cells > 0) << c.what;
        if (c.cells == 2) {
            EXPECT_EQ(cache.cachedThumbnail(photos + L"\\b.png")->pixels, thumbnail(blue).pixels);
            EXPECT_EQ(cache.strip().stamp(0), (CellStamp{L"aaaa_-1", 1, 2}));
        }
        EXPECT_FALSE(cache.cachedThumbnail(photos + L"\\c.gif")) << c.what;
        cache.addThumbnail(thumbnail(green), photos + L"\\d.bmp");
        EXPECT_EQ(cache.cachedThumbnail(photos + L"\\d.bmp")->pixels, thumbnail(green).pixels) << c.what;
    }
    EXPECT_TRUE(errors.messages.empty());
}

// A strip of more cells than the system's decoder takes rows (32,768, 242 cells) comes back
// whole; one of another program's making still goes through the decoder.
TEST_F(ThumbnailCacheTest, StripsOfEveryHeightAndKindComeBack) {
    struct Case {
        const char* what;
        int cells;
        std::function<void(const std::wstring& path, const PixelImage& picture)> write;
    };
    const Case cases[] = {
        {"300 cells as written here", 300, [&](const std::wstring&, const PixelImage& picture) {
             std::vector<std::wstring> names(std::size_t(picture.height / ThumbnailStrip::cellHeight), L"x");
             for (std::size_t i = 0; i < names.size(); ++i) names[i] += std::to_wstring(i);
             ThumbnailCache::writeStrip({folder / namesFile(photos), folder / stampsFile(photos), folder / stripFile(photos)},
                                        ThumbnailStrip(names, picture));
         }},
        {"a 24-bit BMP", 3, [&](const std::wstring&, const PixelImage& picture) {
             folder.writeFile(stripFile(photos), bmp24Bytes(picture));
         }},
    };
    for (const Case& c : cases) {
        PixelImage picture(ThumbnailStrip::cellWidth, c.cells * ThumbnailStrip::cellHeight);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.at(x, y) = 0xFF000000u | std::uint32_t(y / ThumbnailStrip::cellHeight) << 8 | std::uint32_t(x);
        c.write(folder / stripFile(photos), picture);
        std::string names;
        for (int i = 0; i < c.cells; ++i) names += lowerAsciiNarrow(photos + L"\\" + std::to_wstring(i) + L".jpg\r\n");
        folder.writeFile(namesFile(photos), names);
        ThumbnailCache cache = makeCache();
        open(cache, photos);
        ASSERT_EQ(cache.strip().size(), std::size_t(c.cells)) << c.what;
        for (int i : {0, c.cells / 2, c.cells - 1}) {
            const auto cell = cache.cachedThumbnail(photos + L"\\" + std::to_wstring(i) + L".jpg");
            ASSERT_TRUE(cell) << c.what << " " << i;
            EXPECT_EQ(cell->at(7, 0), picture.at(7, i * ThumbnailStrip::cellHeight)) << c.what << " " << i;
            EXPECT_EQ(cell->at(179, 134), picture.at(179, i * ThumbnailStrip::cellHeight + 134)) << c.what << " " << i;
        }
    }
}

// Saving deletes the names first and writes them last: whatever a crash or a failure leaves,
// a strip and its stamps are read only with their own names. A failure reaches the error box
// and the cache goes on to the next folder.
TEST_F(ThumbnailCacheTest, SavingReplacesTheFilesAndFailsWithoutHarm) {
    ThumbnailCache cache = makeCache();
    open(cache, photos);
    cache.addThumbnail(thumbnail(red), photos + L"\\a.jpg", stamp(L"aaaa_-1"));
    open(cache, other);
    open(cache, photos);
    cache.addThumbnail(thumbnail(green), photos + L"\\b.png", stamp(L"bbbb_-1"));
    open(cache, other);
    EXPECT_EQ(readImageFile(folder / stripFile(photos)).height, 2 * ThumbnailStrip::cellHeight);
    EXPECT_NE(folder.readFile(namesFile(photos)).find("b.png"), std::string::npos);
    EXPECT_NE(folder.readFile(stampsFile(photos)).find("bbbb_-1"), std::string::npos);
    EXPECT_TRUE(errors.messages.empty());

    struct Case {
        const char* what;
        std::wstring inTheWay;  // a folder where a file is to be written
        bool stripWritten;
    };
    const Case cases[] = {
        {"the old names cannot be deleted", namesFile(photos), false},
        // A crash at the same point leaves the same files.
        {"the new names cannot be written", namesFile(photos) + L"." + std::to_wstring(GetCurrentProcessId()) + L".new",
         true},
    };
    for (const Case& c : cases) {
        const ErrorRecorder told;  // each a run of its own: a store failure is told once a run
        open(cache, photos);
        cache.addThumbnail(thumbnail(blue), photos + L"\\c.gif", stamp(L"cccc_-1"));
        DeleteFileW((folder / namesFile(photos)).c_str());
        folder.makeFolder(c.inTheWay);
        EXPECT_NO_THROW(cache.openFolder(other)) << c.what;
        settle();
        EXPECT_EQ(cache.folder(), other) << c.what;
        ASSERT_EQ(told.messages.size(), 1u) << c.what;
        EXPECT_EQ(told.messages[0].rfind(L"无法在文件夹“" + cacheFolder() + L"m\\”", 0), 0u)
            << testing::PrintToString(told.messages[0]);
        EXPECT_EQ(folder.readFile(stampsFile(photos)).find("cccc_-1") != std::string::npos, c.stripWritten) << c.what;
        EXPECT_EQ(readImageFile(folder / stripFile(photos)).height / ThumbnailStrip::cellHeight, c.stripWritten ? 3 : 2)
            << c.what;
        RemoveDirectoryW((folder / c.inTheWay).c_str());
        // Without names, no cells: neither the new strip's nor the old one's.
        open(cache, photos);
        EXPECT_EQ(cache.strip().size(), 0u) << c.what;
        EXPECT_FALSE(cache.cachedThumbnail(photos + L"\\a.jpg")) << c.what;
        // Back to two cells for the next case.
        cache.addThumbnail(thumbnail(red), photos + L"\\a.jpg", stamp(L"aaaa_-1"));
        cache.addThumbnail(thumbnail(green), photos + L"\\b.png", stamp(L"bbbb_-1"));
        open(cache, other);
    }
}

TEST_F(ThumbnailCacheTest, DiscardDeletesTheFilesAndEmptiesTheShownStrip) {
    ThumbnailCache cache = makeCache();
    open(cache, photos);
    cache.addThumbnail(thumbnail(red), photos + L"\\a.jpg", stamp(L"aaaa_-1"));
    open(cache, other);
    ASSERT_TRUE(folder.exists(stampsFile(photos)));
    cache.addThumbnail(thumbnail(green), other + L"\\b.png");
    cache.discardFolder(photos);
    settle();
    EXPECT_FALSE(folder.exists(namesFile(photos)));
    EXPECT_FALSE(folder.exists(stampsFile(photos)));
    EXPECT_FALSE(folder.exists(stripFile(photos)));
    EXPECT_TRUE(cache.cachedThumbnail(other + L"\\b.png")) << "another folder's discard leaves the shown strip";
    cache.discardFolder(other);  // nothing on disk yet: no error
    EXPECT_FALSE(cache.cachedThumbnail(other + L"\\b.png"));
    open(cache, photos);
    EXPECT_FALSE(folder.exists(namesFile(other))) << "the emptied strip gained nothing to write";
    EXPECT_TRUE(errors.messages.empty());
}

// A folder left and entered again at once, its save still waiting: the load takes the strip
// from the save, never the files half written, and the save still lands afterwards.
TEST_F(ThumbnailCacheTest, LoadOfAFolderWhoseSaveIsOnItsWayTakesThatStrip) {
    ThumbnailCache cache = makeCache();
    open(cache, photos);
    cache.addThumbnail(thumbnail(red), photos + L"\\a.jpg", stamp(L"aaaa_-1"));
    Gate first, second;
    first.hold(pool);
    second.hold(pool);  // both workers held: the save waits
    cache.openFolder(other);
    cache.openFolder(photos);
    Gate third;
    third.hold(pool);  // after the load, ahead of the save
    first.open();  // the load goes first, by its priority
    ASSERT_TRUE(guitest::pumpUntil([&] { return !cache.loading(); }));
    EXPECT_FALSE(folder.exists(namesFile(photos))) << "the save is still waiting";
    ASSERT_TRUE(cache.cachedThumbnail(photos + L"\\a.jpg"));
    EXPECT_EQ(cache.cachedThumbnail(photos + L"\\a.jpg")->pixels, thumbnail(red).pixels);
    EXPECT_EQ(cache.strip().stamp(0), stamp(L"aaaa_-1"));

    // A change now leaves the strip being saved as it was.
    cache.addThumbnail(thumbnail(green), photos + L"\\a.jpg", stamp(L"a2_-1"));
    second.open();
    third.open();
    settle();
    EXPECT_NE(folder.readFile(stampsFile(photos)).find("aaaa_-1"), std::string::npos);
    EXPECT_EQ(readImageFile(folder / stripFile(photos)).at(5, 5), red);
    EXPECT_EQ(cache.cachedThumbnail(photos + L"\\a.jpg")->pixels, thumbnail(green).pixels);
    EXPECT_TRUE(errors.messages.empty());
}

// The save is not the cache's own work: a pane that closes right after leaving a folder does
// not take its strip with it.
TEST_F(ThumbnailCacheTest, SaveOutlivesTheCacheThatMadeIt) {
    Gate gate, gate2;
    {
        ThumbnailCache cache = makeCache();
        open(cache, photos);
        cache.addThumbnail(thumbnail(red), photos + L"\\a.jpg", stamp(L"aaaa_-1"));
        gate.hold(pool);
        gate2.hold(pool);
        cache.openFolder(other);
    }
    gate.open();
    gate2.open();
    settle();
    EXPECT_TRUE(folder.exists(namesFile(photos)));
    EXPECT_NE(folder.readFile(stampsFile(photos)).find("aaaa_-1"), std::string::npos);
}
