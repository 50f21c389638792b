#pragma once
#include <cstdint>

// The version code of the running system (0 when it cannot be read).
std::uint8_t getWindowsVersionKind();
