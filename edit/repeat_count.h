// The repeat count of a list-directed input value (the r of r*v and r*).
#pragma once

#include <cstddef>
#include <cstdint>

namespace edit {

// Errors a repeat count can give (0: the count was read).
inline constexpr int integer_overflow = 6100;  // does not fit in 32 bits
inline constexpr int invalid_integer = 6101;   // a character that is not a digit
inline constexpr int multiple_radix = 6302;    // a second "#"
inline constexpr int illegal_radix = 6303;     // radix outside 2 to 36

struct repeat_count_result {
  int error;           // 0 or one of the errors above
  std::int32_t value;  // the count when error is 0 (not yet checked to be positive)
};

// Reads `length` characters of `text` as a signed 32-bit integer: an optional
// sign and decimal digits, or the radix form "r#digits" ("#digits": radix
// 16). The text is read from left to right and the first fault met decides
// the error. An empty text, a lone sign and a radix form without digits read
// as 0. Pure, allocation-free.
repeat_count_result read_repeat_count(const char* text, std::size_t length);

}  // namespace edit
