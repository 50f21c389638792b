#pragma once
#include <cstdint>

// The version code (core/WindowsVersion.h) of the system the program runs on; 0 when it
// cannot be read.
std::uint8_t runningWindowsVersionKind();
