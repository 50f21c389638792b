#include "imaging/Imaging.h"

#include <cassert>

namespace {
SmallIcons* smallIconsService = nullptr;
ImageCompositor* compositorService = nullptr;
}  // namespace

SmallIcons& smallIcons() {
    assert(smallIconsService && "used before the start-up published it");
    return *smallIconsService;
}

ImageCompositor& imageCompositor() {
    assert(compositorService && "used before the start-up published it");
    return *compositorService;
}

void publishSmallIcons(SmallIcons* service) { smallIconsService = service; }
void publishImageCompositor(ImageCompositor* service) { compositorService = service; }
