// The digest of binary32_sine over all 2^32 bit patterns in order: the
// polynomial hash h = h * 0x100000001B3 + bits(result) mod 2^64, from h = 0,
// computed in chunks of 2^16 patterns that are joined in order (a chunk's
// hash times the multiplier's 2^16-th power per later chunk), so the number
// of threads does not change it.
#pragma once

#include <bit>
#include <cstdint>

#include "edit/binary32_sine.h"

namespace test_exhaustive {

inline constexpr std::uint64_t digest_multiplier = 0x100000001B3u;
inline constexpr std::uint64_t chunk_length = std::uint64_t{1} << 16;
inline constexpr std::uint64_t chunk_count = (std::uint64_t{1} << 32) / chunk_length;

// The value the Linux check computes and checks alongside its comparison
// with glibc and libquadmath, and the Windows builds must reproduce.
inline constexpr std::uint64_t expected_sine_digest = 0x5201e6cef7cea94cu;

inline std::uint64_t chunk_multiplier() {  // digest_multiplier^chunk_length
  std::uint64_t power = digest_multiplier;
  for (std::uint64_t n = 1; n < chunk_length; n *= 2) power *= power;
  return power;
}

// The hash of chunk c, calling `each(pattern, result)` for every pattern and
// adding to `counted` the number of calls that return true.
template <typename Each>
std::uint64_t sine_chunk_hash(std::uint64_t c, Each&& each, std::uint64_t& counted) {
  std::uint64_t h = 0;
  const std::uint64_t first = c * chunk_length;
  for (std::uint64_t i = first; i < first + chunk_length; ++i) {
    const auto pattern = static_cast<std::uint32_t>(i);
    const double result = edit::binary32_sine(std::bit_cast<float>(pattern));
    h = h * digest_multiplier + std::bit_cast<std::uint64_t>(result);
    if (each(pattern, result)) ++counted;
  }
  return h;
}

inline std::uint64_t join_chunk_hashes(const std::uint64_t* hashes) {
  const std::uint64_t step = chunk_multiplier();
  std::uint64_t h = 0;
  for (std::uint64_t c = 0; c < chunk_count; ++c) h = h * step + hashes[c];
  return h;
}

}  // namespace test_exhaustive
