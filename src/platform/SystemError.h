#pragma once
#include <string>

#include "platform/Win.h"

// The system's message for an error code in the user's language; "" when it has none.
std::wstring systemMessage(DWORD code);

// The system's message for the calling thread's last error.
std::wstring lastErrorText();
// Throws AppError "<prefix>: <the last error's message>".
[[noreturn]] void throwLastError(const std::wstring& prefix);
