#include "core/PathSegments.h"

#include "core/Mbcs.h"
#include "core/StringUtil.h"

std::vector<PathPart> pathPartsOf(std::wstring_view folderPath) {
    std::vector<PathPart> parts;
    std::size_t start = 0;
    while (start < folderPath.size()) {
        std::size_t end = folderPath.find(L'\\', start);
        if (end == std::wstring_view::npos) end = folderPath.size();
        if (end > start) parts.push_back({folderPath.substr(start, end - start), end});
        start = end + 1;
    }
    return parts;
}

std::vector<PathSegment> pathSegments(std::wstring_view folderPath, std::size_t maxSegments) {
    // The text up to where a part ends is the part's folder, so leading backslashes of a
    // network path stay in every one.
    const std::vector<PathPart> parts = pathPartsOf(folderPath);
    std::vector<PathSegment> segments;
    const std::size_t first = parts.size() > maxSegments ? parts.size() - maxSegments : 0;
    for (std::size_t i = first; i < parts.size(); ++i) {
        segments.push_back({shortenWithEllipsis(parts[i].name, 30) + L'\\',
                            std::wstring(folderPath.substr(0, parts[i].end)) + L'\\'});
    }
    return segments;
}

std::wstring tabCaption(std::wstring_view nodeText, std::wstring_view folderPath) {
    // Counted in characters so a name outside the basic plane measures the same on every build.
    if (charCountMbcs(folderPath) <= 3) return std::wstring(nodeText);
    const std::wstring name = shortenWithEllipsis(nodeText, 20);
    const auto colon = folderPath.find(L':');
    // A network path has no drive to show; the bare name beats repeating the whole path.
    if (colon == std::wstring_view::npos) return name;
    return L"(" + std::wstring(folderPath.substr(0, colon)) + L":) " + name;
}
