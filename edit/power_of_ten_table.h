// Powers of ten as truncated 128-bit significands, shared by both conversions.
#pragma once

#include <cstdint>

namespace edit {

inline constexpr int power_table_low = -348;
inline constexpr int power_table_high = 345;

// 10^q = (high * 2^64 + low + delta) * 2^binary_exponent, 0 <= delta < 1, the
// significand normalised to its top bit. delta is 0 exactly for 0 <= q <= 55
// (5^55 < 2^128); for every other q it is strictly positive.
struct power_of_ten {
  std::uint64_t high;
  std::uint64_t low;
  std::int32_t binary_exponent;
};

extern const power_of_ten power_of_ten_table[power_table_high - power_table_low + 1];

inline const power_of_ten& power_of_ten_entry(int q) {
  return power_of_ten_table[q - power_table_low];
}

inline constexpr bool power_of_ten_is_exact(int q) {
  return q >= 0 && q <= 55;
}

}  // namespace edit
