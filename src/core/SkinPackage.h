#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The colours of one skin as 0xRRGGBB values.
struct SkinPalette {
    std::uint32_t content, face, content2, text, highlight, border;
};

// A skin package (skin.dat) is INI text with one section per skin, named by the skin,
// holding the colours as #RRGGBB under Content, Face, Content2, Text, Highlight and
// Border. The skin is found without regard to letter case; nothing when the package
// does not hold it or a colour is missing or malformed.
std::optional<SkinPalette> findSkin(std::wstring_view packageText, std::wstring_view skinName);

// A skin thumbnail is named display name + "-" + skin name + "." + extension. Without a
// "-" the skin name is empty and the whole file name is the display name.
struct SkinLogoName {
    std::wstring displayName, skinName;
};
SkinLogoName parseSkinLogoName(std::wstring_view fileName);
