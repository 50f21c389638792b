// What a user waits for in the wide view of a folder of 300 photos of 4000 x 3000 (made once
// and kept):
// - the cold thumbnails, all 300 made through the view as the user scrolls down, per second,
//   beside a bare decode and scale of the same files one after another on one thread (the
//   decoder and scaler the workers use, without the view, hashing or caches);
// - the longest the user-interface thread was busy with one message meanwhile, and which
//   message it was, after the pane's first paint (timed on its own);
// - the same folder entered again after a new start, its strip on disk: from the folder's
//   opening until every cell shows, beside reading the strip's file alone (and the system's
//   picture decoder reading it, which refuses a picture of more than 32,768 rows);
// - the committed private memory of the services with 1,000 thumbnails in the wide list.
// Prints "name: value unit" lines and checks nothing. Run under Wine with:
//   cmake --build --preset win64 --target thumbnails_bench
//   scripts/wine-run build/win64/tests/bench/thumbnails_bench.exe [folder for the test files]
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchPaneHost.h"
#include "BenchSupport.h"
#include "app/AppServices.h"
#include "core/AppError.h"
#include "core/Paths.h"
#include "imaging/IconService.h"
#include "imaging/Thumbnail.h"
#include "pane/FolderPane.h"
#include "platform/shell/ShellList.h"
#include "platform/images/ImageFile.h"
#include "platform/win/Ole.h"
#include "platform/win/TextFile.h"
#include "platform/win/WorkPool.h"
#include "services/Services.h"
#include "support/PictureFiles.h"

namespace {
constexpr int pictureCount = 300;

std::wstring photoPath(const std::wstring& folder, int i) { return folder + L"\\photo" + std::to_wstring(i) + L".jpg"; }

// Each photo differs (a band moves down), so none shares another's slot.
std::wstring photoFolder(const std::wstring& base) {
    const std::wstring folder = base + L"\\jpeg-300";
    CreateDirectoryW(folder.c_str(), nullptr);
    PixelImage photo(4000, 3000);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            photo.at(x, y) = 0xFF000000u | std::uint32_t(x * 255 / photo.width) << 16 | std::uint32_t(y * 255 / photo.height) << 8 |
                             std::uint32_t((x ^ y) & 0xFF);
    for (int i = 0; i < pictureCount; ++i) {
        const std::wstring path = photoPath(folder, i);
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        PixelImage marked = photo;
        std::fill_n(marked.pixels.begin() + std::ptrdiff_t(i) * 10 * photo.width, 10 * photo.width, 0xFFFFFFFFu);
        writePicture(path, marked, PictureFormat::jpeg);
    }
    return folder;
}

// The longest message dispatched and which it was; apart, the longest of those during which
// the wide list did not grow (growing copies the whole list, however the thumbnails are added).
struct Longest {
    double seconds = 0, withoutGrowth = 0;
    UINT message = 0;

    void print(const char* name) const {
        std::printf("%s: %.1f ms (message 0x%04X); without the wide list growing: %.1f ms\n", name, seconds * 1000,
                    message, withoutGrowth * 1000);
    }
};

// The bitmap that holds the wide list's thumbnails: a new one each time the list grows.
HBITMAP wideThumbnails() {
    IMAGEINFO info{};
    return ImageList_GetImageInfo(iconService().wideList(), 0, &info) ? info.hbmImage : nullptr;
}

// Messages dispatched until done(); the longest one of them.
double pumpTimed(const std::function<bool()>& done, Longest& longest) {
    const auto start = Clock::now();
    MSG msg;
    while (!done() && secondsSince(start) < 900) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const HBITMAP thumbnails = wideThumbnails();
            const auto one = Clock::now();
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            const double took = secondsSince(one);
            if (took > longest.seconds) {
                longest.seconds = took;
                longest.message = msg.message;
            }
            if (wideThumbnails() == thumbnails) longest.withoutGrowth = std::max(longest.withoutGrowth, took);
        }
        Sleep(1);
    }
    return secondsSince(start);
}

bool hasThumbnail(FolderPane& pane, int row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ListView_GetItem(pane.list().listView(), &item);
    return item.iImage >= IconService::placeholderCount;
}

// The wide view scrolled down as it runs out of work, until every photo has its thumbnail.
void scrollThrough(FolderPane& pane, Longest& longest) {
    HWND view = pane.list().listView();
    int done = 0;
    pumpTimed(
        [&] {
            if (pane.list().count() != pictureCount) return false;
            while (done < pictureCount && hasThumbnail(pane, done)) ++done;
            if (done == pictureCount) return true;
            if (!pane.thumbnails().busy()) {
                // As a user scrolls on: the first row still without its thumbnail comes into view
                // with the rows after it, and the list draws what it shows.
                ListView_EnsureVisible(view, std::min(done + 8, pictureCount - 1), FALSE);
                SendMessageW(view, WM_VSCROLL, SB_ENDSCROLL, 0);  // the rows in view counted again
                InvalidateRect(view, nullptr, FALSE);
                UpdateWindow(view);
            }
            return false;
        },
        longest);
}

// The folder in the wide view; the seconds from the switch to the wide view until every photo
// has its thumbnail.
double allThumbnails(FolderPane& pane, const std::wstring& folder, Longest& longest) {
    pane.open(FolderTarget::atPath(folder));
    pumpUntil([&] { return pane.list().count() == pictureCount; });
    // The pane's first paint (its folder tree's above all) is no work of the thumbnails.
    const auto painting = Clock::now();
    RedrawWindow(GetAncestor(pane.list().listView(), GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::printf("first_paint_of_the_pane: %.1f ms\n", secondsSince(painting) * 1000);
    const auto start = Clock::now();
    pane.setViewMode(ViewMode::WideThumbnails);
    scrollThrough(pane, longest);
    return secondsSince(start);
}

// The seconds to read the file's bytes.
double readBytes(const std::wstring& path, std::size_t& size) {
    const auto start = Clock::now();
    size = readFileBytes(path).value_or(std::string()).size();
    return secondsSince(start);
}

// The process's committed private memory, region by region (Wine's PrivateUsage leaves out
// the bitmaps of image lists).
std::size_t committedPrivateBytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize)
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    return total;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    OleApartment ole;
    const std::wstring base = benchBaseFolder(argc, argv);
    const std::wstring program = benchProgramFolder(base);
    for (const wchar_t* sub : {L"cache", L"cache\\thumbdata", L"cache\\thumbdata\\m", L"cache\\thumbdata\\t"})
        CreateDirectoryW((program + sub).c_str(), nullptr);
    const std::wstring folder = photoFolder(base);
    const std::wstring elsewhere = base + L"\\elsewhere";
    CreateDirectoryW(elsewhere.c_str(), nullptr);
    const std::wstring cacheName = pathToCacheName(folder);
    const std::wstring stripFile = program + L"cache\\thumbdata\\t\\" + cacheName + L".dat";
    for (const wchar_t* file : {L"m\\", L"t\\"})
        for (const wchar_t* type : {L".dat", L".keys"})
            DeleteFileW((program + L"cache\\thumbdata\\" + file + cacheName + type).c_str());

    // Bare: one thread, the decoder and the scaler, nothing else.
    for (int i = 0; i < 2; ++i) makeThumbnail(photoPath(folder, i));  // warm the file cache and the decoder
    auto start = Clock::now();
    for (int i = 0; i < pictureCount; ++i) makeThumbnail(photoPath(folder, i));
    const double bare = secondsSince(start);
    std::printf("bare_decode_and_scale: %.2f thumbnails/s (%.1f s)\n", pictureCount / bare, bare);

    HWND sheet = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1260,
                                 1000, nullptr, nullptr, nullptr, nullptr);
    BenchPaneHost host;
    double cold = 0;
    {
        AppServices services(program + L"TidewrenExplorer.exe");
        FolderPane pane(sheet, L"FF0000001", host);
        pane.fitToParent();
        Longest longest;
        cold = allThumbnails(pane, folder, longest);
        std::printf("cold_through_the_view: %.2f thumbnails/s (%.1f s, %.2f times bare)\n", pictureCount / cold, cold,
                    bare / cold);
        longest.print("longest_ui_thread_stretch");
        pane.open(FolderTarget::atPath(elsewhere));  // the strip goes to disk
        pumpUntil([&] { return pane.list().path() == elsewhere && backgroundWork().pending() == 0; });
    }

    // The strip's file alone, as the disk and the picture decoder give it.
    std::size_t stripBytes = 0;
    const double bytesAlone = readBytes(stripFile, stripBytes);
    std::printf("strip_file_read_alone: %.1f ms (%.1f MB)\n", bytesAlone * 1000, double(stripBytes) / 1048576);
    start = Clock::now();
    try {
        const PixelImage strip = readImageFile(stripFile);
        std::printf("strip_file_decoded_by_the_system: %.1f ms (%d cells)\n", secondsSince(start) * 1000,
                    strip.height / IconService::wideHeight);
    } catch (const AppError&) {
        std::printf("strip_file_decoded_by_the_system: fails after %.1f ms\n", secondsSince(start) * 1000);
    }
    {
        AppServices services(program + L"TidewrenExplorer.exe");  // an empty memory cache
        FolderPane pane(sheet, L"FF0000001", host);
        pane.fitToParent();
        pane.open(FolderTarget::atPath(elsewhere));
        pumpUntil([&] { return pane.list().path() == elsewhere; });
        pane.setViewMode(ViewMode::WideThumbnails);
        RedrawWindow(GetAncestor(pane.list().listView(), GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        Longest longest;
        start = Clock::now();
        pane.open(FolderTarget::atPath(folder));
        scrollThrough(pane, longest);
        const double again = secondsSince(start);
        std::printf("entered_again_with_strip: %.2f s until all %d cells show (%.1f times the strip file's read; %.1f "
                    "times faster than cold)\n",
                    again, pictureCount, again / bytesAlone, cold / again);
        longest.print("longest_ui_thread_stretch_entered_again");
        // What the list view's own drawing of a screen of thumbnails costs, nothing left to make.
        start = Clock::now();
        InvalidateRect(pane.list().listView(), nullptr, FALSE);
        UpdateWindow(pane.list().listView());
        std::printf("wide_view_repaint: %.1f ms (every thumbnail in place)\n", secondsSince(start) * 1000);
        // What placing one thumbnail costs the list: its row drawn again.
        ShellList& list = pane.list();
        double slowest = 0;
        start = Clock::now();
        for (int row = 0; row < pictureCount; ++row) {
            const auto one = Clock::now();
            list.setOwnImage(row, IconService::placeholderCount + row);
            slowest = std::max(slowest, secondsSince(one));
        }
        std::printf("list_set_own_image: %.2f ms each (longest %.1f ms)\n", secondsSince(start) * 1000 / pictureCount,
                    slowest * 1000);
    }
    {
        // Closing while the photos decode: neither the tab nor the program waits for a decoder.
        for (const wchar_t* file : {L"m\\", L"t\\"})
            for (const wchar_t* type : {L".dat", L".keys"})
                DeleteFileW((program + L"cache\\thumbdata\\" + file + cacheName + type).c_str());
        auto services = std::make_unique<AppServices>(program + L"TidewrenExplorer.exe");
        auto pane = std::make_unique<FolderPane>(sheet, L"FF0000001", host);
        pane->fitToParent();
        pane->open(FolderTarget::atPath(folder));
        pumpUntil([&] { return pane->list().count() == pictureCount; });
        pane->setViewMode(ViewMode::WideThumbnails);
        SendMessageW(pane->list().listView(), WM_VSCROLL, SB_ENDSCROLL, 0);  // the rows in view counted
        const auto decoding = Clock::now();
        // Hashed, decodes under way.
        pumpUntil([&] { return backgroundWork().pending() > 0 && secondsSince(decoding) > 1.0; });
        const std::size_t running = backgroundWork().pending();
        start = Clock::now();
        pane.reset();
        std::printf("close_tab_while_decoding: %.1f ms (%zu jobs pending)\n", secondsSince(start) * 1000, running);
        pane = std::make_unique<FolderPane>(sheet, L"FF0000001", host);
        pane->fitToParent();
        pane->open(FolderTarget::atPath(folder));
        pumpUntil([&] { return pane->list().count() == pictureCount; });
        pane->setViewMode(ViewMode::WideThumbnails);
        SendMessageW(pane->list().listView(), WM_VSCROLL, SB_ENDSCROLL, 0);  // the rows in view counted
        const auto again = Clock::now();
        pumpUntil([&] { return backgroundWork().pending() > 0 && secondsSince(again) > 1.0; });
        start = Clock::now();
        pane.reset();
        const double paneGone = secondsSince(start);
        services.reset();
        std::printf("close_program_while_decoding: pane gone %.1f ms, services ended %.1f ms after the click\n",
                    paneGone * 1000, secondsSince(start) * 1000);
    }
    {
        // From before the services start: the wide list holds room for thumbnails from the start.
        const std::size_t before = committedPrivateBytes();
        AppServices services(program + L"TidewrenExplorer.exe");
        const PixelImage thumbnail(IconService::wideWidth, IconService::wideHeight, 0xFF808080);
        double slowest = 0;
        std::string growths;
        start = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            const HBITMAP thumbnails = wideThumbnails();
            const auto one = Clock::now();
            iconService().addThumbnail(L"bench" + std::to_wstring(i) + L"_-1", thumbnail);
            const double took = secondsSince(one);
            if (wideThumbnails() != thumbnails)
                growths += " " + std::to_string(i + IconService::placeholderCount) + ":" + std::to_string(int(took * 1000)) + "ms";
            else
                slowest = std::max(slowest, took);
        }
        std::printf("wide_list_add_thumbnail: %.2f ms each (longest %.1f ms without growing; growing at thumbnails%s)\n",
                    secondsSince(start) * 1000 / 1000, slowest * 1000, growths.c_str());
        const double added = double(committedPrivateBytes() - before);
        const int slots = ImageList_GetImageCount(iconService().wideList());
        std::printf("services_with_1000_thumbnails: %.1f MB committed private memory (the wide list's %d thumbnails hold "
                    "%.1f MB of pixels)\n",
                    added / 1048576, slots, double(slots) * IconService::wideWidth * IconService::wideHeight * 4 / 1048576);
    }
    DestroyWindow(sheet);
    return 0;
}
