/*
 * Maps a Windows version's facts to a small code by major, then minor number, with 0 for
 * combinations it does not list.
 */
#include "core/WindowsVersion.h"

std::uint8_t windowsVersionKindOf(const WindowsVersionFacts& f) {
    const bool workstation = f.productType == 1;
    switch (f.major) {
    case 4:
        if (f.minor == 0) return 1;
        if (f.minor == 1) return 2;
        if (f.minor == 9) return 3;
        return 0;
    case 5:
        if (f.minor == 0) return workstation ? 4 : 5;
        if (f.minor == 1) return 6;
        if (f.minor == 2) {
            if (workstation && f.processorArchitecture == 9) return 7;
            // Tested before serverR2, so when both hold the result is 9, not 10.
            if (f.suiteMask == 0x8000) return 9;
            if (f.serverR2) return 10;
            return 8;
        }
        return 0;
    case 6:
        if (f.minor == 0) return workstation ? 11 : 12;
        // The codes swap sides against 6.0: here the workstation has the higher one.
        if (f.minor == 1) return workstation ? 14 : 13;
        return 0;
    default:
        return 0;
    }
}
