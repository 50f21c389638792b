/*
 * Writes small pictures in the formats of the program's picture list and checks what decodePicture
 * makes of them. One table of files, each with its expected result, serves three tests: decoding
 * each format, decoding on several threads at once, and failing properly on damaged files. The
 * files come from the system's encoders, from GDI metafiles and from byte writers, so COM must be
 * running on the thread that builds the table. Lossless formats are compared exactly, the others
 * by size and one colour. Separate tests cover JPEG, including the orientation its Exif block
 * gives.
 */
#include "imaging/PictureDecoder.h"

#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <wincodec.h>

#include "core/AppError.h"
#include "core/Paths.h"
#include "core/StringUtil.h"
#include "platform/win/ComPtr.h"
#include "platform/images/ImageFile.h"
#include "platform/win/Ole.h"
#include "support/PictureWriters.h"
#include "support/TempFolder.h"

using namespace picturewriters;

namespace {
constexpr std::uint32_t black = 0xFF000000, white = 0xFFFFFFFF, red = 0xFFFF0000, blue = 0xFF0000FF,
                        green = 0xFF00FF00, grey = 0xFF808080;

// Six by four in four colours, no row or column like another: turned pictures show.
PixelImage colours() {
    // Upside down, the red row would be at the bottom; mirrored, the green pixel would move from
    // column 0 to column 5.
    PixelImage image(6, 4, grey);
    for (int x = 0; x < 6; ++x) image.at(x, 0) = red;
    image.at(5, 3) = blue;
    image.at(0, 2) = green;
    return image;
}
PixelImage blackAndWhite() {
    // Ten columns don't fill whole bytes at one bit per pixel: each row takes two bytes with six
    // unused bits. The black pixels in column 9 show whether the second byte is read properly.
    PixelImage image(10, 3, white);
    for (int x = 0; x < 10; x += 3) image.at(x, 0) = black;
    image.at(9, 2) = black;
    return image;
}
PixelImage greys() {
    PixelImage image(3, 2, black);
    image.at(1, 0) = grey;
    image.at(2, 1) = white;
    return image;
}
// JPEG keeps flat areas close: halves of two colours.
PixelImage halves() {
    // The colours meet at column 16, a border of JPEG's 8 and 16 pixel blocks, so no block has to
    // mix them.
    PixelImage image(32, 16, red);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) image.at(x, y) = blue;
    return image;
}

// The picture written by the system's encoder of the container.
std::string encoded(const GUID& container, const PixelImage& image) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmap> source;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // Throws runtime_error and not AppError, because the tests take an AppError as the decoder's
    // answer; a picture that could not be written must not pass for one.
    const auto check = [](HRESULT hr, const char* what) {
        if (FAILED(hr)) throw std::runtime_error(what);
    };
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           factory.putVoid()),
          "factory");
    // Rows are width * 4 bytes without padding. The format has premultiplied alpha, which changes
    // nothing for opaque pixels. The bitmap gets its own copy of the memory; the const_cast is
    // only for the parameter's type.
    check(factory->CreateBitmapFromMemory(UINT(image.width), UINT(image.height), GUID_WICPixelFormat32bppPBGRA,
                                          UINT(image.width * 4), UINT(image.pixels.size() * 4),
                                          reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(image.pixels.data())),
                                          source.put()),
          "bitmap");
    // TRUE lets the stream free its memory when it is released.
    check(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), "stream");
    check(factory->CreateEncoder(container, nullptr, encoder.put()), "encoder");
    check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "encoder init");
    check(encoder->CreateNewFrame(frame.put(), nullptr), "frame");
    check(frame->Initialize(nullptr), "frame init");
    check(frame->SetSize(UINT(image.width), UINT(image.height)), "size");
    // The encoder may replace the format with one it supports, which is why it is passed by
    // address. GIF, for one, stores palette indexes, so its colours are compared only roughly.
    check(frame->SetPixelFormat(&format), "format");
    check(frame->WriteSource(source.get(), nullptr), "write");
    // The frame must be committed before the encoder; only then is the file in the stream
    // complete.
    check(frame->Commit(), "frame commit");
    check(encoder->Commit(), "commit");
    STATSTG stat{};
    check(stream->Stat(&stat, STATFLAG_NONAME), "stat");
    LARGE_INTEGER start{};
    // Writing left the position at the end, so without going back the read would return nothing.
    check(stream->Seek(start, STREAM_SEEK_SET, nullptr), "seek");
    std::string bytes(std::size_t(stat.cbSize.QuadPart), '\0');
    ULONG read = 0;
    check(stream->Read(bytes.data(), ULONG(bytes.size()), &read), "read");
    return bytes;
}

// An icon (type 1) or cursor (type 2) of one 32-bit image.
std::string iconFile(const PixelImage& image, int type) {
    std::string out;
    put16(out, 0);
    put16(out, unsigned(type));
    put16(out, 1);
    // The mask has one bit per pixel, with rows padded to 4 bytes: 6 columns give (6 + 31) / 32 *
    // 4 = 4. For 6 by 4 pixels the image then takes 40 + 96 + 16 = 152 bytes.
    const unsigned maskRow = unsigned((image.width + 31) / 32 * 4);
    const unsigned imageBytes = 40 + unsigned(image.pixels.size()) * 4 + maskRow * unsigned(image.height);
    // Width and height get one byte each, so this writer is for images smaller than 256 pixels.
    out += char(image.width);
    out += char(image.height);
    out += '\0';
    out += '\0';
    put16(out, 1);                   // planes, or the hot spot's x
    put16(out, type == 2 ? 2 : 32);  // bits, or the hot spot's y
    put32(out, imageBytes);
    // The image starts right after the 6-byte header and the one 16-byte entry.
    put32(out, 22);
    put32(out, 40);
    put32(out, std::uint32_t(image.width));
    // An icon's bitmap header counts the colour rows and the mask rows together, so 4 rows are
    // written as 8.
    put32(out, std::uint32_t(image.height * 2));
    put16(out, 1);
    put16(out, 32);
    // The six remaining header fields of 4 bytes each, compression and sizes among them, may be
    // zero.
    out.append(24, '\0');
    // Bitmap rows are stored from the bottom up.
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x) put32(out, image.at(x, y));
    // A mask of zeros hides nothing; the alpha of the 32-bit pixels decides.
    out.append(maskRow * unsigned(image.height), '\0');
    return out;
}

// A metafile of the system's drawing: red over the whole of it.
std::string enhancedMetafile(const TempFolder& folder) {
    const std::wstring path = folder / L"drawn.emf";
    const RECT frame{0, 0, 2540, 1270};  // one inch by a half, in hundredths of millimetres
    HDC dc = CreateEnhMetaFileW(nullptr, path.c_str(), &frame, nullptr);
    SetMapMode(dc, MM_HIMETRIC);
    const HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    // In MM_HIMETRIC the y axis points up, so the area below the origin has negative coordinates.
    const RECT all{0, 0, 2540, -1270};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // Closing finishes the file on disk, so it comes before the read. Deleting the handle leaves
    // the file in place.
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    return folder.readFile(L"drawn.emf");
}
std::string windowsMetafile(const TempFolder& folder) {
    const std::wstring path = folder / L"drawn.wmf";
    HDC dc = CreateMetaFileW(path.c_str());
    // This kind of metafile holds no physical size; the window extent is the only measure, hence
    // the 100 by 50 expected of it.
    SetWindowExtEx(dc, 100, 50, nullptr);
    const HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all{0, 0, 100, 50};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    DeleteMetaFile(CloseMetaFile(dc));
    return folder.readFile(L"drawn.wmf");
}

// A file to decode and what must come out. If expected is empty, width, height and middle are
// compared instead.
struct Fixture {
    std::wstring name;
    std::string bytes;
    PixelImage expected;  // the exact pixels; for the rest size and middle colour
    int width = 0, height = 0;
    std::uint32_t middle = 0;
};

std::vector<Fixture> fixtures(const TempFolder& folder) {
    // The same bytes serve under several names: the TIFF as .tiff, .tif and .raw, the metafile
    // bare and behind a placeable header. That header gives 1440 by 720 units at 1440 to the inch,
    // an inch by a half, so 96 by 48 pixels at 96 dpi.
    const std::string tiff = encoded(GUID_ContainerFormatTiff, colours());
    const std::string wmf = windowsMetafile(folder);
    return {
        {L"a.jpg", encoded(GUID_ContainerFormatJpeg, halves()), {}, 32, 16, blue},
        {L"a.jpeg", encoded(GUID_ContainerFormatJpeg, halves()), {}, 32, 16, blue},
        // The system's encoder picks colours of its own palette.
        {L"a.gif", encoded(GUID_ContainerFormatGif, colours()), {}, 6, 4, grey},
        {L"a.psd", psd(colours()), colours()},
        {L"a.tiff", tiff, colours()},
        {L"a.tif", tiff, colours()},
        {L"a.bmp", [] { const auto b = bmpBytes(colours()); return std::string(b.begin(), b.end()); }(), colours()},
        {L"a.png", encoded(GUID_ContainerFormatPng, colours()), colours()},
        {L"a.cur", iconFile(colours(), 2), colours()},
        {L"a.dcx", dcx({pcx(colours(), 8, 1), pcx(blackAndWhite(), 1, 1)}), colours()},
        {L"a.ico", iconFile(colours(), 1), colours()},
        {L"a.pcx", pcx(colours(), 8, 3), colours()},
        {L"a.wmf", wmf, {}, 100, 50, red},
        {L"placeable.wmf", placeableHeader(1440, 720, 1440) + wmf, {}, 96, 48, red},
        {L"a.emf", enhancedMetafile(folder), {}, 96, 48, red},
        {L"a.pxm", anymap(colours(), 3), colours()},
        {L"a.ppm", anymap(colours(), 6), colours()},
        {L"a.pbm", anymap(blackAndWhite(), 4), blackAndWhite()},
        {L"a.pgm", anymap(greys(), 5), greys()},
        {L"a.wbmp", wbmp(blackAndWhite()), blackAndWhite()},
        // A camera's raw file needs the system's codec; one whose content the system reads
        // (many are TIFF inside) goes through it.
        {L"a.raw", tiff, colours()},
    };
}

bool similar(std::uint32_t a, std::uint32_t b) {
    // Each channel, alpha included, may differ by up to 24: 0xFF against 0xE8 is 23 and passes,
    // against 0xE6 it is 25 and fails. The casts to int come before the subtraction, which would
    // wrap around in unsigned arithmetic.
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
    return true;
}

void expectDecoded(const Fixture& f, const PixelImage& image) {
    const std::string what = testing::PrintToString(f.name);
    if (!f.expected.empty()) {
        EXPECT_EQ(image.width, f.expected.width) << what;
        EXPECT_EQ(image.pixels, f.expected.pixels) << what;
        return;
    }
    // One pixel of leeway is for sizes that are worked out from physical measures and rounded.
    EXPECT_NEAR(image.width, f.width, 1) << what;
    EXPECT_NEAR(image.height, f.height, 1) << what;
    // An empty picture has already failed on its size; reading a pixel from it would be out of
    // range.
    if (!image.empty()) {
        // Three quarters across and half way down: (24, 8) lies in the blue half of the 32 by 16
        // JPEG and (4, 2) in the grey of the 6 by 4 GIF.
        EXPECT_TRUE(similar(image.at(image.width * 3 / 4, image.height / 2), f.middle)) << what;
    }
}
}  // namespace

TEST(PictureDecoder, EveryFormatOfThePictureListIsDecoded) {
    // Has to come before the fixtures, whose encoders are COM objects.
    OleApartment ole;
    TempFolder folder;
    const std::vector<Fixture> all = fixtures(folder);
    // Goes by the program's own list, so an extension added there fails here until the table has a
    // file for it.
    for (const std::wstring& extension : splitDelimited(imageFileExtensions, L",")) {
        const bool covered = std::any_of(all.begin(), all.end(),
                                         [&](const Fixture& f) { return lowerCaseExtension(f.name) == extension; });
        EXPECT_TRUE(covered) << testing::PrintToString(extension);
    }
    for (const Fixture& f : all) {
        // Caught for each file, so one format that fails doesn't hide the results of the rest.
        try {
            expectDecoded(f, decodePicture(folder.writeFile(f.name, f.bytes)).stored);
        } catch (const AppError& e) {
            ADD_FAILURE() << testing::PrintToString(f.name) << ": " << testing::PrintToString(e.message());
        }
    }
}

// JPEG has decoders of its own; they must show what the system's decoder shows, as stored:
// an orientation tag is not applied, and a PNG named .jpg is still shown.
TEST(PictureDecoder, JpegShowsWhatTheSystemShowsAsStored) {
    OleApartment ole;
    TempFolder folder;
    // Smooth, as decoders differ most at sharp edges of colour; no two corners alike.
    PixelImage photo(96, 64);
    // Each channel is scaled to run from 0 to 255. In the blue term 95 - x + y reaches at most 95
    // + 63 = 158, hence the divisor; at (0, 0) it gives 95 * 255 / 158 = 153.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            photo.at(x, y) = 0xFF000000u | std::uint32_t(x * 255 / 95) << 16 | std::uint32_t(y * 255 / 63) << 8 |
                             std::uint32_t((95 - x + y) * 255 / 158);
    const std::string jpeg = encoded(GUID_ContainerFormatJpeg, photo);
    // After the start of image: an Exif segment whose orientation says "turned a quarter".
    const std::string exif("\xFF\xE1\x00\x22"
                           "Exif\0\0"
                           "II\x2A\0\x08\0\0\0"
                           "\x01\0"
                           "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
                           "\0\0\0\0",
                           36);
    const std::wstring plain = folder.writeFile(L"plain.jpg", jpeg);
    const PixelImage system = readImageFile(plain);
    // The segment goes in after the two bytes of the start marker. Both files are compared with
    // the system's picture of the plain one, so a decoder that turned the second would fail on its
    // size.
    for (const std::wstring& path : {plain, folder.writeFile(L"turned.jpeg", jpeg.substr(0, 2) + exif + jpeg.substr(2))}) {
        const PixelImage image = decodePicture(path).stored;
        ASSERT_EQ(image.width, 96) << testing::PrintToString(path);
        ASSERT_EQ(image.height, 64) << testing::PrintToString(path);
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
            ASSERT_TRUE(similar(image.pixels[i], system.pixels[i]))
                << testing::PrintToString(path) << " at " << i << std::hex << ": " << image.pixels[i] << " against " << system.pixels[i];
    }
    // PNG is lossless, so here the pixels must match exactly.
    EXPECT_EQ(decodePicture(folder.writeFile(L"png.jpg", encoded(GUID_ContainerFormatPng, colours()))).stored.pixels,
              colours().pixels);
}

// A camera stores the picture as its sensor saw it and writes in the Exif block how it was
// held; the decoder tells that, in either byte order. Values outside 1 to 8 say nothing.
TEST(PictureDecoder, JpegTellsHowItsCameraWasHeld) {
    OleApartment ole;
    TempFolder folder;
    const std::string jpeg = encoded(GUID_ContainerFormatJpeg, halves());  // 32 x 16
    struct Case {
        const wchar_t* name;
        std::string file;
        int orientation;
        PictureSize shown;
    };
    // Orientations 5 to 8 swap the sides, so 32 by 16 is shown as 16 by 32; 3 is a half turn and
    // keeps them. The 9 must come out as 1, as if there were no tag.
    const Case cases[] = {
        {L"as stored.jpg", jpeg, 1, {32, 16}},
        {L"upside down.jpg", withSegment(jpeg, exifSegment(3)), 3, {32, 16}},
        {L"turned right.jpg", withSegment(jpeg, exifSegment(6)), 6, {16, 32}},
        {L"turned left, Motorola order.jpeg", withSegment(jpeg, exifSegment(8, ByteOrder::big)), 8, {16, 32}},
        {L"mirrored along the diagonal.jpg", withSegment(jpeg, exifSegment(5)), 5, {16, 32}},
        {L"9.jpg", withSegment(jpeg, exifSegment(9)), 1, {32, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const DecodedPicture picture = decodePicture(folder.writeFile(c.name, c.file));
        EXPECT_EQ(picture.orientation, c.orientation);
        EXPECT_EQ(picture.shownSize(), c.shown);
        EXPECT_EQ(picture.stored.width, 32) << "the pixels as stored";
    }
}

// Workers decode at once, each with its own COM apartment.
TEST(PictureDecoder, WorkerThreadsDecodeAtOnce) {
    std::vector<Fixture> all;
    TempFolder folder;
    {
        // The apartment lasts only for this block: the files are written and COM is closed on this
        // thread before the workers start, which then only read the shared table and files.
        OleApartment ole;
        all = fixtures(folder);
        for (const Fixture& f : all) folder.writeFile(f.name, f.bytes);
    }
    // Sized before the threads start and not changed afterwards, so each worker can append to its
    // own inner vector without a lock.
    std::vector<std::vector<PixelImage>> results(4);
    std::vector<std::thread> workers;
    for (auto& result : results)
        workers.emplace_back([&] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            for (int round = 0; round < 3; ++round)
                for (const Fixture& f : all) try {
                        result.push_back(decodePicture(folder / f.name).stored);
                    } catch (const AppError&) {
                        // An empty picture keeps the place of the failed file, so later results
                        // still line up with the table, and it fails the size check below. An
                        // exception that left the thread function would end the whole process.
                        result.emplace_back();
                    }
            CoUninitialize();
        });
    // The results may be read only after all workers have ended.
    for (std::thread& worker : workers) worker.join();
    for (const auto& result : results) {
        ASSERT_EQ(result.size(), all.size() * 3);
        // Results repeat the table once per round: with 21 files, result 23 belongs to file 23 %
        // 21 = 2.
        for (std::size_t i = 0; i < result.size(); ++i) expectDecoded(all[i % all.size()], result[i]);
    }
}

// Empty and corrupt files of every format end in the program's error naming the file, never
// in a crash or a huge allocation.
TEST(PictureDecoder, CutAndCorruptFilesFailNamingTheFile) {
    OleApartment ole;
    TempFolder folder;
    std::vector<std::pair<std::wstring, std::string>> bad;
    for (const Fixture& f : fixtures(folder)) {
        // What a cut file still holds may be shown, as the system's decoders do.
        const std::wstring cut = folder.writeFile(L"cut " + f.name, f.bytes.substr(0, f.bytes.size() / 3));
        try {
            const PixelImage image = decodePicture(cut).stored;
            // 100 by 50 is the largest picture in the table, so a cut file must not decode to more
            // pixels than that.
            EXPECT_LE(image.width * image.height, 100 * 50) << testing::PrintToString(f.name);
        } catch (const AppError& e) {
            EXPECT_NE(e.message().find(cut), std::wstring::npos) << testing::PrintToString(f.name);
        }
        bad.emplace_back(L"empty " + f.name, "");
        bad.emplace_back(L"text " + f.name, "not a picture at all, only some words");
    }
    // Headers that claim 30000 x 30000 pixels with nothing behind them.
    std::string bmp = [] { const auto b = bmpBytes(PixelImage(1, 1, red)); return std::string(b.begin(), b.end()); }();
    // Width and height are 4-byte little-endian numbers at offsets 18 and 22; 0x7530 is 30000. At
    // 4 bytes per pixel such a picture would take 3.6 billion bytes.
    bmp.replace(18, 8, std::string("\x30\x75\x00\x00\x30\x75\x00\x00", 8));
    bad.emplace_back(L"huge.bmp", bmp);
    bad.emplace_back(L"huge.pcx", [] {
        std::string file = pcx(colours(), 8, 3);
        // PCX stores the last column and row, not the size, so 30000 is written as 0x752F = 29999.
        return file.replace(8, 4, std::string("\x2F\x75\x2F\x75", 4));
    }());
    bad.emplace_back(L"huge.psd", [] {
        std::string file = psd(colours());
        // PSD is big-endian and has the height at offset 14, before the width at 18.
        return file.replace(14, 8, std::string("\x00\x00\x75\x30\x00\x00\x75\x30", 8));
    }());
    bad.emplace_back(L"huge.ppm", "P6 30000 30000 255\n");
    for (const auto& [name, bytes] : bad) {
        const std::wstring path = folder.writeFile(name, bytes);
        try {
            decodePicture(path);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test too.
            ADD_FAILURE() << testing::PrintToString(name) << " decoded";
        } catch (const AppError& e) {
            EXPECT_NE(e.message().find(path), std::wstring::npos) << testing::PrintToString(name);
        }
    }
    // A file that can't be opened must end in the same type of error as a damaged one.
    EXPECT_THROW(decodePicture(folder / L"missing.pcx"), AppError);
}
