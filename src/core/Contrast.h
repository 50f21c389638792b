#pragma once
#include <cstdint>

// Colours here are 0xRRGGBB values.

// How well two colours stand apart for a reader: the ratio of their relative luminances,
// from 1 (the same) to 21 (black and white).
double contrastRatio(std::uint32_t a, std::uint32_t b);

// The colour to write in on a backdrop: the wanted one while it reads well there, else
// black or white, whichever reads better.
std::uint32_t readableTextColour(std::uint32_t wanted, std::uint32_t backdrop);
