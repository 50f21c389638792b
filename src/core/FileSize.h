#pragma once
#include <cstdint>
#include <string>

// A size as people read it: "1.5 KB", "1024 MB", "0 bytes"; at most two decimals.
std::wstring formatFileSize(std::int64_t size, wchar_t decimalSeparator = L'.');

// Used space in percent with two decimals; 0 for a disk of no size.
double diskUsedPercent(std::int64_t totalBytes, std::int64_t freeBytes);
