// Decimal to binary: the single-precision value of one input value text.
#pragma once

#include <cstddef>

#include "edit/error_numbers.h"

namespace edit {

struct real_conversion {
  int error;    // 0, real_indefinite, invalid_real or real_overflow
  float value;  // the value to store when error is 0
};

// Converts `length` characters (at least 1) of `text`. Pure, allocation-free,
// independent of the floating-point unit's modes.
real_conversion decimal_to_real(const char* text, std::size_t length);

}  // namespace edit
