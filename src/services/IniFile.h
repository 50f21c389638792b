#pragma once
#include <string>

// Each call opens the INI file, does one thing and closes it again; nothing is kept.
// Reads give "" (or 0) for a missing or unreadable file, section or key. Writes create the
// file, section and key as needed but not the folder; a write that fails raises AppError
// naming the file, and the file stays as it was.
int iniReadInteger(const std::wstring& file, const std::wstring& section, const std::wstring& key);
std::wstring iniReadString(const std::wstring& file, const std::wstring& section, const std::wstring& key);
void iniWriteInteger(const std::wstring& file, const std::wstring& section, const std::wstring& key, int value);
void iniWriteString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                    const std::wstring& value);
