// A triangle whose area lands where the search cannot reach by chance
// (area_target.cpp): just above or below the largest single, or the bound
// 2^128 - 2^103 from which the area's rounding to single overflows (between
// the two the area is printed as the largest single; from the bound on it
// traps); or a binary64 unit from a point halfway between two singles, the
// only areas whose printed single a last-bit error of the sine can change.
#pragma once

#include <string>
#include <string_view>

namespace fuzz_support {

// The size of a derivation block: "AREA", then a mode byte, a rank byte,
// and the bits of the first side, the angle in degrees and a spare word,
// four bytes each, least significant first.
inline constexpr std::size_t area_block_size = 18;

// Whether `input` begins with a derivation block.
bool starts_with_area_block(std::string_view input);

// The line "a b angle\n" the block derives, each value written so that it
// reads back exactly, with the area as the program computes it (with its
// own sine). Mode bit 1 clear: the bound is the largest single (bit 0
// clear) or 2^128 - 2^103 (bit 0 set); the sides are chosen near the
// block's first side and the quotient so that the area is the rank-th
// nearest at or above the bound (rank 0 to 63) or below it (rank -1 to
// -63). Mode bit 1 set: the sides are chosen near the first side and the
// spare word, as a second side, so that the area is rank % 2 (-1, 0 or 1)
// binary64 units from a point halfway between two singles. Mode bit 2 set:
// the angle word names a step of the sine's reduction and a place in it
// (angle_in_step in area_target.cpp); clear: it is the angle. A side or
// angle that is not a finite nonzero value is 1 or 90.
std::string derive_triangle(std::string_view block);

}  // namespace fuzz_support
