// What the icon service costs:
// - its creation at every start (200 placeholders, then the thumbnails of the icons the system's
//   48-pixel list holds), and the placeholders alone;
// - one file-type thumbnail built, a call for a type already built, and one jumbo thumbnail built.
// Prints "name: value unit" lines and checks nothing. Run under Wine with:
//   cmake --build --preset win64 --target icon_service_bench
//   scripts/wine-run build/win64/tests/bench/icon_service_bench.exe
#include <chrono>
#include <cstdio>
#include <string>

#include "app/AppServices.h"
#include "platform/images/ImageFile.h"
#include "services/Services.h"
#include "services/Settings.h"

#include <shellapi.h>

namespace {
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

int systemIndexOf(const wchar_t* name, DWORD attributes) {
    SHFILEINFOW info{};
    SHGetFileInfoW(name, attributes, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
    return info.iIcon;
}

}  // namespace

int wmain() {
    wchar_t temp[MAX_PATH], self[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring program = std::wstring(temp) + L"tidewren-icon-bench\\";
    for (const wchar_t* folder : {L"", L"config", L"Skin"}) CreateDirectoryW((program + folder).c_str(), nullptr);
    // The thumbnail picture of the built installation beside the bench's folder.
    const std::wstring bench = self;
    CopyFileW((bench.substr(0, bench.rfind(L'\\')) + L"\\..\\..\\dist\\Skin\\filew3.bmp").c_str(),
              (program + L"Skin\\filew3.bmp").c_str(), FALSE);
    AppServices services(program + L"TidewrenExplorer.exe");
    const int systemIcons = ImageList_GetImageCount(iconService().extraLargeList());

    // A second service as at a start, beside the one the start-up made.
    auto start = Clock::now();
    { IconService again(program, imageCompositor()); }
    std::printf("creation (placeholders + %d system icons): %.1f ms\n", systemIcons, msSince(start));
    start = Clock::now();
    {
        ImageList thumbnails(IconService::wideWidth, IconService::wideHeight,
                        IconService::placeholderCount + IconService::wideGrowth, IconService::wideGrowth);
        thumbnails.add(readImageFile(program + L"Skin\\filew3.bmp"), IconService::placeholderCount);
    }
    std::printf("placeholders alone: %.1f ms\n", msSince(start));

    imageCompositor().loadFrames(program);
    const int text = systemIndexOf(L"a.txt", FILE_ATTRIBUTE_NORMAL);
    start = Clock::now();
    iconService().ensureFileTypeIcon(L"a.txt", text);
    std::printf("file-type thumbnail built: %.3f ms\n", msSince(start));
    constexpr int calls = 10000;
    start = Clock::now();
    for (int i = 0; i < calls; ++i) iconService().ensureFileTypeIcon(L"C:\\some folder\\b.txt", text);
    std::printf("file-type thumbnail already built: %.2f us a call\n", msSince(start) * 1000 / calls);
    start = Clock::now();
    iconService().prepareJumboIcon(systemIndexOf(L"folder", FILE_ATTRIBUTE_DIRECTORY));
    std::printf("jumbo thumbnail built: %.3f ms\n", msSince(start));
    return 0;
}
