#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One button of the path bar: its text and the folder it opens.
struct PathSegment {
    std::wstring caption;
    std::wstring path;
    bool operator==(const PathSegment&) const = default;
};

// The folders of a path, split at "\\" with empty parts dropped ("C:\\Windows\\" gives C: and
// Windows); each with where it ends in the path.
struct PathPart {
    std::wstring_view name;
    std::size_t end;
};
std::vector<PathPart> pathPartsOf(std::wstring_view folderPath);

// One segment per folder of the path, root first, each opening the path up to it (with a
// trailing backslash; a network path keeps its leading "\\"). A deep path shows only its
// last maxSegments folders. Captions are cut to 30 GBK bytes.
std::vector<PathSegment> pathSegments(std::wstring_view folderPath, std::size_t maxSegments = 20);

// A tab's caption: the drive in brackets before the folder's name cut to 20 GBK bytes,
// e.g. "(D:) Music". A network folder shows the cut name alone; a drive root or a folder
// without a path shows its name uncut.
std::wstring tabCaption(std::wstring_view nodeText, std::wstring_view folderPath);
