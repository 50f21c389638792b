#pragma once
#include <string>

// The quick launch pad's storage: four group folders of shortcut files below the program
// folder, and the picture chosen for a shortcut's target, kept per group in the settings.
// Groups are numbered 1 to groupCount.
namespace quicklaunch {

inline constexpr int groupCount = 4;

// "<program folder>QuickLaunch<group>\".
std::wstring groupFolder(int group);
// Creates the group folders that are missing.
void createGroupFolders();

// What a shortcut to the path is called, without ".lnk": a folder's last part (a drive root
// its letter), a file's name without its last extension.
std::wstring shortcutName(const std::wstring& path);
// Writes a shortcut to the path into the group's folder, replacing one of the same name, and
// returns its full path. Throws AppError when it cannot be written.
std::wstring addShortcut(int group, const std::wstring& path);
// Writes a shell link file with only its target set. Throws AppError when it cannot.
void writeShortcut(const std::wstring& shortcutFile, const std::wstring& target);
// The target path stored in a shortcut file; "" when it has none, is missing or unreadable.
std::wstring shortcutTargetPath(const std::wstring& shortcutFile);

// The picture chosen in the group for shortcuts to the target; "" for the shortcut's own icon.
std::wstring customIcon(int group, const std::wstring& target);
// An empty picture, or one that is no existing file, stores "" (the shortcut's own icon).
void setCustomIcon(int group, const std::wstring& target, const std::wstring& picture);

}  // namespace quicklaunch
