/*
 * Swaps the colours in use for those of a named skin or the plain system ones, changing them only
 * once file and skin have been found.
 */
#include "platform/controls/SkinEngine.h"

#include "core/AppError.h"
#include "core/SkinPackage.h"
#include "platform/win/TextFile.h"

namespace {
// The palette has red in the high byte and COLORREF has it in the low one: 0x112233 becomes
// 0x332211.
COLORREF toColorRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
}  // namespace

bool SkinEngine::loadSkin(const std::wstring& packageFile, const std::wstring& skinName) {
    std::optional<std::wstring> text;
    try {
        text = readTextFile(packageFile);
    } catch (const AppError&) {
        return false;
    }
    if (!text) return false;
    const auto palette = findSkin(*text, skinName);
    if (!palette) return false;
    colours_ = {toColorRef(palette->content), toColorRef(palette->face),      toColorRef(palette->content2),
                toColorRef(palette->text),    toColorRef(palette->highlight), toColorRef(palette->border)};
    hasSkin_ = true;
    return true;
}

void SkinEngine::usePlainLook() {
    colours_ = SkinColours::plain();
    hasSkin_ = false;
}
