#include "imaging/PictureDecoder.h"

#include "platform/ImageFile.h"

PixelImage decodePicture(const std::wstring& path) { return readImageFile(path); }
