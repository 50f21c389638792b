#include "imaging/PreviewWindow.h"

#include <gtest/gtest.h>

#include "core/Format.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "platform/images/ImageFile.h"
#include "platform/win/WorkPool.h"
#include "services/Services.h"
#include "services/TextTable.h"
#include "support/GuiTest.h"
#include "support/PictureFiles.h"
#include "support/PictureWriters.h"
#include "support/ServicesFixture.h"

using namespace std::chrono_literals;

namespace {
int clientHeight(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client.bottom;
}

// The background work has brought what it learns of the item.
bool arrived(const PreviewWindow& preview) {
    return guitest::pumpUntil([&] { return !preview.waiting(); }, 30s);
}

// Shows the window where the test display can see it and saves what it shows.
std::wstring screenshotOf(PreviewWindow& preview, const std::wstring& name) {
    preview.moveTo({40, 40});
    preview.show();
    guitest::pumpQueue();
    return guitest::saveScreenshot(preview.handle(), name);
}
}  // namespace

class PreviewWindowTest : public ServicesFixture {
protected:
    PreviewWindowTest() { imageCompositor().loadFrames(folder.path()); }
};

TEST_F(PreviewWindowTest, APictureShowsItsPixelSizeAndItsFramedThumbnail) {
    // A 400 x 300 picture: blue with a red left half, reduced into the thumbnail.
    PixelImage picture(400, 300, 0xFF0000FF);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x) picture.at(x, y) = 0xFFFF0000;
    const std::wstring path = folder / L"照片.bmp";
    writeBmpFile(path, picture);
    PreviewWindow preview;
    EXPECT_FALSE(preview.shown()) << "made hidden";
    preview.showFor(path, L"469 KB", L"BMP File");
    // At once the file's line; the picture when the background work has read it.
    EXPECT_TRUE(preview.waiting());
    EXPECT_EQ(preview.content(), PreviewWindow::Content::line);
    EXPECT_EQ(preview.caption(), L"469 KB,BMP File");
    EXPECT_EQ(clientHeight(preview.handle()), PreviewWindow::lineHeight);
    ASSERT_TRUE(arrived(preview));

    EXPECT_EQ(preview.content(), PreviewWindow::Content::picture);
    EXPECT_EQ(preview.caption(), L"469 KB (400*300)");
    EXPECT_EQ(preview.item(), path);
    EXPECT_EQ(clientHeight(preview.handle()), PreviewWindow::height);
    const PixelImage& thumbnail = preview.thumbnail();
    ASSERT_EQ(thumbnail.width, 180);
    ASSERT_EQ(thumbnail.height, 135);
    // 400 x 300 fits the inner box of 175 x 125 as 166 x 125, centred.
    EXPECT_EQ(thumbnail.at(50, 67), 0xFFFF0000u);
    EXPECT_EQ(thumbnail.at(130, 67), 0xFF0000FFu);
    EXPECT_NE(thumbnail.at(0, 0), thumbnail.at(50, 67)) << "the frame lies over the thumbnail's corner";

    const std::wstring shot = screenshotOf(preview, L"preview-picture");
    EXPECT_GT(guitest::distinctColours(shot), 4);
    EXPECT_EQ(GetForegroundWindow() == preview.handle(), false) << "never takes the focus";
    EXPECT_TRUE(GetWindowLongPtrW(preview.handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(reportedErrors.empty());
}

// A phone photo taken upright is stored lying on its side with an Exif orientation; the
// preview shows it upright, and its size as shown.
TEST_F(PreviewWindowTest, APhotoShowsTurnedAsItsExifOrientationSays) {
    constexpr std::uint32_t red = 0xFFE02020, green = 0xFF20C040, blue = 0xFF2040E0, yellow = 0xFFF0D020;
    const std::wstring path = folder / L"phone.jpg";
    writeJpegWithOrientation(path, quarteredPicture(400, 300, {red, green, blue, yellow}), 6);
    PreviewWindow preview;
    preview.showFor(path, L"9 KB", L"JPEG Image");
    ASSERT_TRUE(arrived(preview));
    EXPECT_EQ(preview.content(), PreviewWindow::Content::picture);
    EXPECT_EQ(preview.caption(), L"9 KB (300*400)");
    // 300 x 400 fits the inner box as 93 x 125, centred; turned right, the stored left is on top.
    const PixelImage& thumbnail = preview.thumbnail();
    const auto alike = [](std::uint32_t pixel, std::uint32_t colour) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 24) return false;
        return true;
    };
    EXPECT_TRUE(alike(thumbnail.at(67, 36), blue)) << std::hex << thumbnail.at(67, 36);
    EXPECT_TRUE(alike(thumbnail.at(113, 36), red)) << std::hex << thumbnail.at(113, 36);
    EXPECT_TRUE(alike(thumbnail.at(67, 98), yellow)) << std::hex << thumbnail.at(67, 98);
    EXPECT_TRUE(alike(thumbnail.at(113, 98), green)) << std::hex << thumbnail.at(113, 98);
    EXPECT_EQ(thumbnail.at(40, 67), opaqueWhite) << "the thumbnail beside the photo";
    EXPECT_GT(guitest::distinctColours(screenshotOf(preview, L"preview-turned-photo")), 4);
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(PreviewWindowTest, AFolderShowsTheCountAndNamesOfItsEntries) {
    const std::wstring box = folder.makeFolder(L"box");
    const std::vector<std::wstring> names{L"a.txt", L"b 报告.doc", L"c.png", L"sub one", L"sub two"};
    for (int i = 0; i < 3; ++i) folder.writeFile(L"box\\" + names[std::size_t(i)], "x");
    folder.makeFolder(L"box\\sub one");
    folder.makeFolder(L"box\\sub two");
    PreviewWindow preview;
    preview.showFor(box, L"", L"File Folder");
    EXPECT_EQ(preview.content(), PreviewWindow::Content::line);
    EXPECT_EQ(preview.caption(), L"File Folder") << "the type while the names are read";
    ASSERT_TRUE(arrived(preview));

    EXPECT_EQ(preview.content(), PreviewWindow::Content::folder);
    EXPECT_EQ(preview.caption(), fillFormat(texts().txtObjectsInsideFmt(), {L"5"}));
    std::vector<std::wstring> shown = preview.entries();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, names);
    const HWND memo = FindWindowExW(preview.handle(), nullptr, L"EDIT", nullptr);
    ASSERT_TRUE(memo);
    std::wstring lines;
    for (const std::wstring& name : preview.entries()) lines += (lines.empty() ? L"" : L"\r\n") + name;
    EXPECT_EQ(guitest::windowText(memo), lines);
    EXPECT_EQ(clientHeight(preview.handle()), PreviewWindow::height);
    EXPECT_GT(guitest::distinctColours(screenshotOf(preview, L"preview-folder")), 3);
    EXPECT_TRUE(IsWindowVisible(memo));

    // An empty folder: a count of 0.
    preview.showFor(folder.makeFolder(L"empty"), L"", L"File Folder");
    ASSERT_TRUE(arrived(preview));
    EXPECT_EQ(preview.content(), PreviewWindow::Content::folder);
    EXPECT_EQ(preview.caption(), fillFormat(texts().txtObjectsInsideFmt(), {L"0"}));
    EXPECT_TRUE(preview.entries().empty());
    EXPECT_TRUE(reportedErrors.empty());
}

// Any other file, and a picture that cannot be decoded, show one line of size and type.
TEST_F(PreviewWindowTest, OtherFilesShowTheirSizeAndTypeInOneLine) {
    struct Case {
        const wchar_t* name;
        std::string bytes;
    };
    const Case cases[] = {
        {L"notes.txt", "some notes"},
        {L"broken.png", "no picture inside"},
        {L"cut.pcx", picturewriters::pcx(PixelImage(4, 4, 0xFF00FF00), 8, 3).substr(0, 100)},
    };
    PreviewWindow preview;
    for (const Case& c : cases) {
        // Built for a picture first, so that the line must replace it.
        const std::wstring picture = folder / L"p.bmp";
        writeBmpFile(picture, PixelImage(8, 8, 0xFF00FF00));
        preview.showFor(picture, L"1 KB", L"BMP File");
        ASSERT_TRUE(arrived(preview));
        ASSERT_EQ(preview.content(), PreviewWindow::Content::picture);

        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        preview.showFor(folder.writeFile(c.name, c.bytes), L"10 bytes", L"Text Document");
        EXPECT_EQ(preview.content(), PreviewWindow::Content::line);
        ASSERT_TRUE(arrived(preview));
        EXPECT_EQ(preview.content(), PreviewWindow::Content::line);
        EXPECT_EQ(preview.caption(), L"10 bytes,Text Document");
        EXPECT_EQ(clientHeight(preview.handle()), PreviewWindow::lineHeight);
    }
    EXPECT_GT(guitest::distinctColours(screenshotOf(preview, L"preview-line")), 2);
    EXPECT_TRUE(reportedErrors.empty()) << "no error box for a picture that cannot be read";
}

// The pointer moves on while a big photo is still being read: whatever comes next shows, and
// the photo never does, even once its reading has ended.
TEST_F(PreviewWindowTest, WorkForAnItemLeftBehindNeverShows) {
    const std::wstring photo = folder / L"big.jpg";
    writePicture(photo, bandedPicture(4000, 3000, {0xFFFF0000, 0xFF00FF00}), PictureFormat::jpeg);
    const std::wstring small = folder / L"small.bmp";
    writeBmpFile(small, PixelImage(60, 40, 0xFF0000FF));
    struct Case {
        std::wstring next;
        PreviewWindow::Content content;
        std::wstring caption;
    };
    const Case cases[] = {
        {small, PreviewWindow::Content::picture, L"1 KB (60*40)"},
        {folder.writeFile(L"notes.txt", "x"), PreviewWindow::Content::line, L"1 KB,File"},
        {folder.makeFolder(L"box"), PreviewWindow::Content::folder, fillFormat(texts().txtObjectsInsideFmt(), {L"0"})},
    };
    PreviewWindow preview;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.next));
        preview.showFor(photo, L"2 MB", L"JPEG File");
        ASSERT_TRUE(preview.waiting());
        // Long enough for a worker to take the photo, too short for its result to be delivered:
        // nothing runs the message loop meanwhile.
        Sleep(100);
        preview.showFor(c.next, L"1 KB", L"File");
        EXPECT_EQ(preview.item(), c.next);
        ASSERT_TRUE(arrived(preview));
        // Until the photo's reading has ended too, and a while after.
        ASSERT_TRUE(guitest::pumpUntil([] { return backgroundWork().pending() == 0; }, 60s));
        guitest::pumpFor(50ms);  // a late result, posted as its job ended, would have come by now
        EXPECT_EQ(preview.item(), c.next);
        EXPECT_EQ(preview.content(), c.content);
        EXPECT_EQ(preview.caption(), c.caption);
        if (c.content == PreviewWindow::Content::picture) {
            EXPECT_EQ(preview.thumbnail().at(90, 67), 0xFF0000FFu);
        }
    }
    EXPECT_TRUE(reportedErrors.empty());
}
