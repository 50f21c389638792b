#pragma once
#include <string>

#include "core/PixelImage.h"

// The shell's own thumbnail of a file, fitted into width x height; empty when the shell gives
// none. Any thread with COM initialised.
PixelImage shellThumbnail(const std::wstring& path, int width, int height);
