// What the sampled passes of the sine and the conversions share: the spread
// of their 2^24 patterns and the mixing of each result into a digest.
#pragma once

#include <cstdint>

namespace test_edit {

// Pattern i of the spread sample: one in every 256, its low byte spread by a
// multiplicative hash, so that every binade and every step of a table is
// crossed many times.
constexpr std::uint32_t spread_pattern(std::uint32_t i) {
  return (i << 8) | ((i * 0x9E3779B1u) >> 24);
}

// The finaliser of MurmurHash3: a bijection with full avalanche. Each result
// is mixed in by it, not added as the exhaustive pass's polynomial adds it:
// there the sign bits of the results of x and -x flipped together cancel
// (2^63 times an even number is 0 modulo 2^64).
constexpr std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdu;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53u;
  h ^= h >> 33;
  return h;
}

}  // namespace test_edit
