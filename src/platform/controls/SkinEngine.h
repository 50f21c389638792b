#pragma once
#include <string>

#include "platform/controls/SkinColours.h"

// The skin controller: holds the skin in use (the user-skin slot) and answers the colour
// queries. Without a skin the plain look's colours are given.
class SkinEngine {
public:
    // Loads the named skin from a package file. False when the file is missing or
    // unreadable, or does not hold that skin; the skin in use then stays.
    bool loadSkin(const std::wstring& packageFile, const std::wstring& skinName);
    // Back to the plain look.
    void usePlainLook();

    bool hasSkin() const { return hasSkin_; }
    const SkinColours& colours() const { return colours_; }
    COLORREF contentColour() const { return colours_.content; }

private:
    bool hasSkin_ = false;
    SkinColours colours_ = SkinColours::plain();
};
