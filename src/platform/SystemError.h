#pragma once
#include <string>

#include "platform/Win.h"

// The system's message for an error code in the user's language; "" when it has none.
std::wstring systemMessage(DWORD code);
