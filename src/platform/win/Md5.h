#pragma once
#include <optional>
#include <string>

#include "core/WorkQueue.h"

// The MD5 digest of a file's content as 32 lower-case hexadecimal digits, computed by the
// system's cryptography (CNG). Nothing when the file does not exist; AppError naming the
// file when it exists but cannot be read. Nothing as well when asked to stop before the end.
std::optional<std::wstring> md5HexOfFile(const std::wstring& path, const StopToken& stop = {});
