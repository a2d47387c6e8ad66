// 128-bit integers and the few wide-product helpers the conversions share.
#pragma once

#include <cstdint>

#if !defined(__SIZEOF_INT128__)
#include "edit/portable_uint128.h"
#endif

namespace edit {

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 uint128;
#else
using uint128 = portable_uint128;
#endif

inline int leading_zeros64(std::uint64_t x) {
  return __builtin_clzll(x);
}  // x != 0

inline int leading_zeros128(uint128 x) {  // x != 0
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? __builtin_clzll(high) : 64 + __builtin_clzll(static_cast<std::uint64_t>(x));
}

// floor(log10(2^e)) for |e| <= 2620: 78913 / 2^18 lies just below log10(2),
// and no integer e in that range brings e * log10(2) close enough to an
// integer for the difference to show.
inline int floor_log10_pow2(int e) {
  return (e * 78913) >> 18;
}

// Powers of ten that fit 128 bits: 10^0 to 10^38.
struct powers_of_ten_128 {
  uint128 value[39];
  constexpr powers_of_ten_128() : value() {
    value[0] = 1;
    for (int i = 1; i < 39; ++i) value[i] = value[i - 1] * 10;
  }
};
inline constexpr powers_of_ten_128 small_powers_of_ten{};
inline constexpr uint128 power_of_ten_128(int n) {
  return small_powers_of_ten.value[n];
}

}  // namespace edit
