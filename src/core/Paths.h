#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Windows path texts, handled as text only (nothing here touches the disk).

std::wstring withTrailingBackslash(std::wstring_view path);
// Removes one trailing backslash at most.
std::wstring withoutTrailingBackslash(std::wstring_view path);
// The last component after one trailing backslash is removed; a drive root gives "".
std::wstring lastFolderName(std::wstring_view path);
// lastFolderName, or the whole path when that is empty (a drive root names itself).
std::wstring getLastPathPart(std::wstring_view path);
// The parent folder with a trailing backslash; a drive root is its own parent; a path of
// one part has no parent (""). A network path keeps its leading double backslash.
std::wstring getParentFolder(std::wstring_view path);
// The folders a listing skips: the recycle bins and System Volume Information at a drive
// root, and names ending in ".".
bool isExcludedFolder(std::wstring_view path);
// A full path a file function can take as it stands: a drive (C:\...) or network share
// (\\server\share...) path without control characters, wildcards or other characters Windows
// forbids in names. Relative paths (a\b, \a, C:a) are not.
bool isWellFormedAbsolutePath(std::wstring_view path);
// The name of a folder's cache files: ":" and "\" become "%", ASCII letters lower case.
std::wstring pathToCacheName(std::wstring_view path);
bool isImageFile(std::wstring_view fileName);
// The "\\?\" form the file functions need for paths near or over 260 characters; shorter
// paths, relative ones and those already in that form come back unchanged.
std::wstring extendedLengthPath(std::wstring_view path);
// A path as the user typed it, in the form the file functions take, as Windows Explorer reads
// it: blanks around it and quotes dropped, %NAME% replaced by what `environment` gives for NAME
// (left as typed when it gives nothing), "/" taken for "\", doubled separators made one (a
// network path keeps its two), no trailing backslash except on a drive root ("C:" is "C:\"),
// the long-path form ("\\?\C:\..." and "\\?\UNC\server\...") made plain.
// A path that starts with "." or ".." is taken from `shownFolder` (kept relative when that is
// ""); "." and ".." parts are resolved, never above the drive or share.
std::wstring typedPathToPath(std::wstring_view typed, std::wstring_view shownFolder,
                             const std::function<std::optional<std::wstring>(std::wstring_view name)>& environment);
// Lower-case extension of the last component, with its dot; "" when there is none.
std::wstring lowerCaseExtension(std::wstring_view fileName);

// The picture extensions, lower case with dots, comma separated.
extern const std::wstring_view imageFileExtensions;
