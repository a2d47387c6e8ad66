// Output value editing: the texts of integers and reals in list-directed records.
#pragma once

#include <cstdint>

#include "edit/decimal_record.h"

namespace edit {

struct edit_descriptor {
  int width;            // field columns (used by the record layout, not by the editors)
  int digits;           // integers: minimum digits; reals: digits after the point
  int exponent_digits;  // reals: minimum exponent digits
  bool plus_sign;       // write "+" in front of a value that is not negative
};

inline constexpr edit_descriptor list_integer_descriptor{11, 1, 0, false};
inline constexpr edit_descriptor list_real_descriptor{15, 6, 2, false};
inline constexpr edit_descriptor exponent_descriptor{0, 2, 0, true};
inline constexpr int max_significant_digits = 7;

// Room every edited text fits in.
inline constexpr int max_edit_text = 32;

// Each writes the text into `out` (at least max_edit_text bytes, not
// terminated) and returns its length. Pure, allocation-free.
int edit_integer_value(std::int32_t value, const edit_descriptor& descriptor, char* out);
int edit_real_value(float value, const edit_descriptor& descriptor, char* out);

// Rounds the digit string half up to `position` (at least 1) digits; returns
// true when all kept digits carried into a new leading "1".
bool round_digit_string(decimal_record& record, int position);

}  // namespace edit
