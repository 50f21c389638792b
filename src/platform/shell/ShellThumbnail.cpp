#include "platform/shell/ShellThumbnail.h"

#include "platform/win/Win.h"
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/win/ComPtr.h"
#include "platform/win/Handles.h"
#include "platform/images/Picture.h"

PixelImage shellThumbnail(const std::wstring& path, int width, int height) {
    ComPtr<IShellItemImageFactory> factory;
    if (FAILED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItemImageFactory, factory.putVoid())))
        return {};
    HBITMAP bitmap = nullptr;
    if (FAILED(factory->GetImage(SIZE{width, height}, SIIGBF_THUMBNAILONLY | SIIGBF_RESIZETOFIT, &bitmap)) || !bitmap)
        return {};
    const GdiObject<HBITMAP> owned(bitmap);
    return pixelsOfBitmap(owned.get());
}
