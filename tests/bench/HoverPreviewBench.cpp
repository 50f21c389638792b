// What a user waits for when the pointer rests on the name of a photo of 6000 x 4000 (made once
// and kept) in a pane's list: the time from the hover to the preview's caption on screen and to
// its picture on screen, and the longest the user-interface thread is busy at once meanwhile:
// the hover's own handling, or the longest time between two turns of the message loop, and
// apart the longest time spent handling one turn's messages (on a machine whose cores are busy
// the turns also wait for the processor). The same for a folder of 100,000 files when another
// benchmark has made it (files-100000). Beside them, the bare decode and thumbnail of the photo on
// one thread, and of the same photo as a camera held upright writes it (turned.jpg, its Exif
// orientation a quarter turn) with what turning it at full size would take instead.
// Prints "name: value unit" lines and checks nothing. Run under Wine with:
//   cmake --build --preset win64 --target hover_preview_bench
//   scripts/wine-run build/win64/tests/bench/hover_preview_bench.exe [folder for the test files]
// (needs a display).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "BenchPaneHost.h"
#include "BenchSupport.h"
#include "app/AppServices.h"
#include "imaging/ImageCompositor.h"
#include "imaging/PictureDecoder.h"
#include "imaging/PreviewWindow.h"
#include "imaging/Thumbnail.h"
#include "pane/FolderPane.h"
#include "platform/win/Ole.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "support/PictureFiles.h"

#include <commctrl.h>

namespace {
std::wstring photoFolder(const std::wstring& base) {
    const std::wstring folder = base + L"\\hover";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring photo = folder + L"\\photo.jpg", turned = folder + L"\\turned.jpg";
    const auto missing = [](const std::wstring& path) { return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; };
    if (missing(photo) || missing(turned)) {
        PixelImage picture(6000, 4000);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.at(x, y) = 0xFF000000u | std::uint32_t(x * 255 / picture.width) << 16 |
                                   std::uint32_t(y * 255 / picture.height) << 8 | std::uint32_t((x ^ y) & 0xFF);
        writePicture(photo, picture, PictureFormat::jpeg);
        writeJpegWithOrientation(turned, picture, 6);
    }
    return folder;
}

int rowNamed(FolderPane& pane, const std::wstring& name) {
    for (int row = 0; row < pane.list().count(); ++row)
        if (pane.list().displayName(row) == name) return row;
    return -1;
}

// The middle of the item's name in the list view, and the pointer put there on the screen.
POINT pointerOnName(FolderPane& pane, int row) {
    const HWND view = pane.list().listView();
    RECT label{LVIR_LABEL};
    SendMessageW(view, LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&label));
    POINT at{(label.left + label.right) / 2, (label.top + label.bottom) / 2}, screen = at;
    ClientToScreen(view, &screen);
    SetCursorPos(screen.x, screen.y);
    return at;
}

// The pointer off every name, and off the window, so that the display's own pointer moves
// show nothing: the preview goes.
void pointAway(FolderPane& pane) {
    RECT client;
    GetClientRect(pane.list().listView(), &client);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    SendMessageW(pane.list().listView(), WM_MOUSEMOVE, 0, MAKELPARAM(client.right - 5, client.bottom - 5));
}

// The pane drawn and its first work done, so that none of it is counted as the preview's.
void settle(FolderPane& pane) {
    RedrawWindow(GetAncestor(pane.list().listView(), GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const auto start = Clock::now();
    pumpUntil([&] { return secondsSince(start) > 1; });
}

void hover(FolderPane& pane, PreviewWindow& preview, const std::wstring& name, PreviewWindow::Content content,
           const char* label) {
    const int row = rowNamed(pane, name);
    if (row < 0) return;
    for (int round = 1; round <= 3; ++round) {
        pointAway(pane);
        const POINT at = pointerOnName(pane, row);
        // The mouse's move onto the name, as the list view gets it.
        const auto start = Clock::now();
        SendMessageW(pane.list().listView(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        UpdateWindow(preview.handle());
        const double caption = secondsSince(start);
        // The hover's own handling is the first stretch; then the turns of the loop, each from
        // the end of the one before, and apart the time each spends handling its messages.
        double longest = caption, longestHandling = caption;
        auto last = Clock::now();
        MSG msg;
        while ((preview.waiting() || preview.content() != content) && secondsSince(start) < 120) {
            MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            const auto woke = Clock::now();
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            const auto now = Clock::now();
            longest = std::max(longest, std::chrono::duration<double>(now - last).count());
            longestHandling = std::max(longestHandling, std::chrono::duration<double>(now - woke).count());
            last = now;
        }
        UpdateWindow(preview.handle());
        const double shown = secondsSince(start);
        std::printf("%s_round%d: hover_to_caption %.1f ms, hover_to_%s %.2f s, longest_ui_thread_stretch %.1f ms "
                    "between two turns of the loop, %.1f ms handling one turn's messages (%ls)\n",
                    label, round, caption * 1000, content == PreviewWindow::Content::picture ? "picture" : "names",
                    shown, longest * 1000, longestHandling * 1000, preview.caption().c_str());
    }
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    OleApartment ole;
    const std::wstring base = benchBaseFolder(argc, argv);
    const std::wstring program = benchProgramFolder(base);
    const std::wstring photos = photoFolder(base);

    // Bare: the decoder and the thumbnail on this thread, nothing else; the file in the system's cache.
    makeThumbnail(photos + L"\\photo.jpg");
    for (int round = 1; round <= 3; ++round) {
        const auto start = Clock::now();
        const DecodedPicture picture = decodePicture(photos + L"\\photo.jpg");
        const double decoded = secondsSince(start);
        makeThumbnail(picture);
        std::printf("bare_round%d: decode %.2f s, decode and thumbnail %.2f s\n", round, decoded, secondsSince(start));
    }
    makeThumbnail(photos + L"\\turned.jpg");
    for (int round = 1; round <= 3; ++round) {
        auto start = Clock::now();
        const DecodedPicture picture = decodePicture(photos + L"\\turned.jpg");
        const double decoded = secondsSince(start);
        makeThumbnail(picture);
        const double paged = secondsSince(start);
        start = Clock::now();
        const PixelImage full = turnedUpright(picture.stored, picture.orientation);
        std::printf("bare_turned_round%d: decode %.2f s, decode and thumbnail %.2f s; turning it at full size (%d x %d) %.2f s\n",
                    round, decoded, paged, full.width, full.height, secondsSince(start));
    }

    // Where the last run left the pointer may be a name of the new pane.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    AppServices services(program + L"TidewrenExplorer.exe");
    imageCompositor().loadFrames(program);
    switches().set(OptionSwitches::Switch::ListTips, true);
    HWND sheet = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000,
                                 700, nullptr, nullptr, nullptr, nullptr);
    {
        BenchPaneHost host;
        FolderPane pane(sheet, L"FF0000001", host);
        pane.fitToParent();

        pane.open(FolderTarget::atPath(photos));
        pumpUntil([&] { return pane.list().count() == 1; });
        settle(pane);
        hover(pane, host.previewWindow(), L"photo.jpg", PreviewWindow::Content::picture, "photo_6000x4000");

        if (GetFileAttributesW((base + L"\\files-100000").c_str()) != INVALID_FILE_ATTRIBUTES) {
            pane.open(FolderTarget::atPath(base));
            pumpUntil([&] { return rowNamed(pane, L"files-100000") >= 0; });
            settle(pane);
            hover(pane, host.previewWindow(), L"files-100000", PreviewWindow::Content::folder, "folder_of_100000");
        } else {
            std::printf("folder_of_100000: skipped (no %ls)\n", (base + L"\\files-100000").c_str());
        }
    }
    DestroyWindow(sheet);
    return 0;
}
