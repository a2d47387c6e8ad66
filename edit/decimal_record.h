// The decimal form of a real: sign, decimal exponent and significant digits.
#pragma once

#include <cstdint>

namespace edit {

inline constexpr int max_record_digits = 21;

struct decimal_record {
  std::int16_t exponent = 0;  // E: |x| = 0.d1d2d3... x 10^E
  char sign = ' ';            // '-' for a negative value, else a blank
  std::uint8_t digit_count = 0;
  char digits[max_record_digits + 2] = {};  // d1d2..., no trailing zeros; "0" for zero
  int status = 1;                           // 1 finite, 0 not finite
};

}  // namespace edit
