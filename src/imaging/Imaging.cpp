/*
 * Holds the pointers through which the program reaches its picture services. Publishing stores a
 * pointer without owning it, so the object must outlive its use here; the getters check for null
 * by assert alone, which NDEBUG builds leave out.
 */
#include "imaging/Imaging.h"

#include <cassert>

namespace {
SmallIcons* smallIconsService = nullptr;
ImageCompositor* compositorService = nullptr;
IconService* iconServiceInstance = nullptr;
}  // namespace

SmallIcons& smallIcons() {
    assert(smallIconsService && "used before the start-up published it");
    return *smallIconsService;
}

ImageCompositor& imageCompositor() {
    assert(compositorService && "used before the start-up published it");
    return *compositorService;
}

IconService& iconService() {
    assert(iconServiceInstance && "used before the start-up published it");
    return *iconServiceInstance;
}

void publishSmallIcons(SmallIcons* service) { smallIconsService = service; }
void publishImageCompositor(ImageCompositor* service) { compositorService = service; }
void publishIconService(IconService* service) { iconServiceInstance = service; }
