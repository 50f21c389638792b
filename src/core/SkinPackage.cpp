/*
 * Reads a skin's six colours from INI text and takes the names out of a thumbnail's file name.
 * findSkin passes each value through parseColour and gives a palette only when all six parse, so a
 * caller never gets a partly filled one.
 */
#include "core/SkinPackage.h"

#include "core/IniText.h"

namespace {
std::optional<std::uint32_t> parseColour(const std::optional<std::wstring>& text) {
    // A missing key arrives here as an empty optional and fails like a malformed colour. Exactly
    // six digits keep the value within 0xFFFFFF.
    if (!text || text->size() != 7 || (*text)[0] != L'#') return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const wchar_t c = (*text)[i];
        int digit;
        if (c >= L'0' && c <= L'9') digit = c - L'0';
        else if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
        else return std::nullopt;
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}
}  // namespace

std::optional<SkinPalette> findSkin(std::wstring_view packageText, std::wstring_view skinName) {
    if (skinName.empty()) return std::nullopt;
    const IniText ini(packageText);
    auto colour = [&](const wchar_t* key) { return parseColour(ini.value(skinName, key)); };
    const auto content = colour(L"Content"), face = colour(L"Face"), content2 = colour(L"Content2"),
               text = colour(L"Text"), highlight = colour(L"Highlight"), border = colour(L"Border");
    if (!content || !face || !content2 || !text || !highlight || !border) return std::nullopt;
    return SkinPalette{*content, *face, *content2, *text, *highlight, *border};
}

SkinLogoName parseSkinLogoName(std::wstring_view fileName) {
    const auto dash = fileName.find(L'-');
    if (dash == std::wstring_view::npos) return {std::wstring(fileName), L""};
    const std::wstring_view rest = fileName.substr(dash + 1);
    // The first "-" and the first "." after it decide: "Blue-sea.v2.png" gives "Blue" and "sea".
    // Without a "." the whole rest is the skin name.
    return {std::wstring(fileName.substr(0, dash)), std::wstring(rest.substr(0, rest.find(L'.')))};
}
