// Decimal to binary: the single-precision value of one input value text.
#pragma once

#include <cstddef>

namespace edit {

// Errors the conversion can give (0: the value was converted).
inline constexpr int real_indefinite = 6102;  // overflows double precision
inline constexpr int invalid_real = 6103;     // not entirely one number
inline constexpr int real_overflow = 6104;    // outside the single-precision range

struct real_conversion {
  int error;    // 0, real_indefinite, invalid_real or real_overflow
  float value;  // the value to store when error is 0
};

// Converts `length` characters (at least 1) of `text`. Pure, allocation-free,
// independent of the floating-point unit's modes.
real_conversion decimal_to_real(const char* text, std::size_t length);

}  // namespace edit
