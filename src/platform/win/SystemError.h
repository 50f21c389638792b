#pragma once
#include <string>
#include <string_view>

#include "core/AppError.h"
#include "platform/win/Win.h"

// The system's message for an error code in the user's language; "" when it has none. Its
// "%1" names the subject, so that no placeholder reaches the user.
std::wstring systemMessage(DWORD code, std::wstring_view subject = {});

// The system's message for the calling thread's last error.
std::wstring lastErrorText();

// The file could not be read or written, for the system's reason code, in the program's words.
FileError cannotReadError(const std::wstring& path, DWORD code);
FileError cannotWriteError(const std::wstring& path, DWORD code);
