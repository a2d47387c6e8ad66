// Reading of a decimal value text: sign, significant digits and decimal
// exponent, and where the number ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "edit/wide_arithmetic.h"

namespace edit {

// Exponents beyond this are out of range whatever the digits: the explicit
// exponent saturates at 5201 while it is read.
inline constexpr int decimal_exponent_limit = 5200;
// Significant digits that take part in the value; further ones are dropped
// (truncated), keeping their place value.
inline constexpr int max_significant_decimal_digits = 24;

struct parsed_decimal {
  uint128 digits = 0;         // the significant digits as an integer, below 10^24
  std::int64_t exponent = 0;  // value = digits * 10^exponent
  std::size_t end = 0;        // characters read as the number (the rest is not part of it)
  bool negative = false;
  bool no_digits = false;  // the text held no digit of a number; the value is zero
  bool overflow = false;   // exponent above +5200 with nonzero digits
  bool underflow = false;  // exponent below -5200 with nonzero digits; the value is zero
};

// Reads `length` characters of `text` from the first. Leading blanks, tabs,
// carriage returns and line feeds are skipped. `scale_factor` is added to the
// exponent when none is written, `implied_decimals` subtracted when no point
// is written, and `implicit_exponent` accepts an exponent written as a bare
// sign ("1.5+3"). Pure.
parsed_decimal parse_decimal(const char* text, std::size_t length, int scale_factor,
                             int implied_decimals, bool implicit_exponent);

}  // namespace edit
