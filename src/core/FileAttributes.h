#pragma once
#include <cstdint>

// Windows file attribute bits, as FindFirstFile reports them.
namespace fileattr {
inline constexpr std::uint32_t readOnly = 0x1, hidden = 0x2, system = 0x4, volume = 0x8, directory = 0x10,
                               archive = 0x20, reparsePoint = 0x400;
}

// What clearing a folder deletes: entries whose bits all lie within read-only, hidden,
// system, volume, folder and archive. Anything else (compressed, temporary, encrypted,
// offline, a link) is left alone.
inline bool isDeletableByAttributes(std::uint32_t attributes) {
    namespace a = fileattr;
    return (attributes & ~(a::readOnly | a::hidden | a::system | a::volume | a::directory | a::archive)) == 0;
}
