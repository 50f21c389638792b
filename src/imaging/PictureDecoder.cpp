#include "imaging/PictureDecoder.h"

#include <vector>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "core/Paths.h"
#include "imaging/StbPictures.h"
#include "platform/win/Handles.h"
#include "platform/images/ImageFile.h"
#include "platform/images/Metafile.h"
#include "platform/win/Win.h"

namespace {
// Past this a file is no picture we can show, whatever it claims.
constexpr long long largestFile = 512LL * 1024 * 1024;

std::optional<PixelImage> decodeCursor(PictureBytes file) {
    const auto icon = cursorAsIcon(file);
    if (!icon) return std::nullopt;
    try {
        return readImage(*icon);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

std::optional<PixelImage> decodeAnymapFile(PictureBytes file) {
    const int kind = anymapKind(file);
    return kind == 5 || kind == 6 ? decodeWithStb(file) : decodeAnymap(file);
}

// Formats read from the whole file by our own code or a library; the rest go to the
// system's imaging component, which knows its formats by their content.
using BytesDecoder = std::optional<PixelImage> (*)(PictureBytes);
struct ByExtension {
    const wchar_t* extension;
    BytesDecoder decode;
};
constexpr ByExtension bytesDecoders[] = {
    {L".pcx", decodePcx},           {L".dcx", decodeDcx},
    {L".wbmp", decodeWbmp},         {L".pbm", decodeAnymapFile},
    {L".pgm", decodeAnymapFile},    {L".ppm", decodeAnymapFile},
    {L".pxm", decodeAnymapFile},    {L".psd", decodeWithStb},
    {L".emf", playEnhancedMetafile}, {L".wmf", playWindowsMetafile},
    {L".cur", decodeCursor},
};

// The library reads a photo in little more than half the time Wine's imaging component takes
// with its conversion to our pixels; what it does not read still goes to the system.
bool isJpeg(const std::wstring& extension) { return extension == L".jpg" || extension == L".jpeg"; }

AppError unreadable(const std::wstring& path) { return AppError(cannotReadPictureText(path)); }

std::vector<std::uint8_t> fileBytes(const std::wstring& path) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > largestFile) throw unreadable(path);
    std::vector<std::uint8_t> bytes(std::size_t(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &read, nullptr) || read != bytes.size()))
        throw unreadable(path);
    return bytes;
}
}  // namespace

DecodedPicture decodePicture(const std::wstring& path) {
    const std::wstring extension = lowerCaseExtension(path);
    for (const ByExtension& format : bytesDecoders)
        if (extension == format.extension) {
            std::optional<PixelImage> image = format.decode(fileBytes(path));
            if (!image) throw unreadable(path);
            return {std::move(*image)};
        }
    if (isJpeg(extension)) {
        const std::vector<std::uint8_t> bytes = fileBytes(path);
        std::optional<PixelImage> image = decodeWithStb(bytes);
        // Neither decoder reads the orientation.
        return {image ? std::move(*image) : readImageFile(path), jpegOrientation(bytes)};
    }
    return {readImageFile(path)};
}
