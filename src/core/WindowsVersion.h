#pragma once
#include <cstdint>

// What the system reports about itself, as far as the version code needs it.
struct WindowsVersionFacts {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned productType = 0;            // 1 = workstation
    unsigned suiteMask = 0;
    unsigned processorArchitecture = 0;  // 9 = x64
    bool serverR2 = false;               // the system metric that marks Server 2003 R2
};

// 0 (not recognised) to 14; 11 and 14 are the workstations of 6.0 and 6.1.
std::uint8_t windowsVersionKindOf(const WindowsVersionFacts& facts);
