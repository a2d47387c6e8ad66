// Rounding of an exact decimal value digits * 10^exponent to binary64, with
// exact halves going toward zero (the first rounding of the decimal-to-real
// conversion).
#pragma once

#include <cstdint>

#include "edit/wide_arithmetic.h"

namespace edit {

struct binary64_rounding {
  std::uint64_t bits;  // the magnitude's binary64 bit pattern (sign clear)
  bool overflow;       // the rounded magnitude is 2^1024 or more; bits hold infinity
  bool underflow;      // the result is below the normal binary64 range
};

// Exact for every digits < 2^128 and every exponent: the result is the
// binary64 value nearest digits * 10^exponent, and of two equally near the
// one of smaller magnitude. Subnormal results are rounded the same way.
binary64_rounding round_decimal_to_binary64(uint128 digits, int exponent);

}  // namespace edit
