// Binary to decimal: the significant digits of a real, rounded once.
#pragma once

#include "edit/decimal_record.h"

namespace edit {

// The value rounded half up (on the magnitude) at its `significant_digits`-th
// significant digit (at most 21), trailing zeros dropped. Pure.
decimal_record real_to_decimal(double value, int significant_digits);

}  // namespace edit
