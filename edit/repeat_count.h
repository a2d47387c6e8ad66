// The repeat count of a list-directed input value (the r of r*v and r*).
#pragma once

#include <cstddef>
#include <cstdint>

#include "edit/error_numbers.h"

namespace edit {

struct repeat_count_result {
  int error;           // 0, integer_overflow, invalid_integer, multiple_radix or illegal_radix
  std::int32_t value;  // the count when error is 0 (not yet checked to be positive)
};

// Reads `length` characters of `text` as a signed 32-bit integer: an optional
// sign and decimal digits, or the radix form "r#digits" ("#digits": radix
// 16). The text is read from left to right and the first fault met decides
// the error. An empty text, a lone sign and a radix form without digits read
// as 0. Pure, allocation-free.
repeat_count_result read_repeat_count(const char* text, std::size_t length);

}  // namespace edit
