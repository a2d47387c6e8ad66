// Exact comparison of two numbers of the form m * 2^i * 5^j: the slow path of
// both conversions, taken when the 128-bit estimate lies too close to a
// rounding boundary to decide.
#pragma once

#include "edit/wide_arithmetic.h"

namespace edit {

// Sign of a * 2^a_pow2 * 5^a_pow5 - c * 2^c_pow2 * 5^c_pow5 (-1, 0 or 1).
// The exponents may be negative; after moving each factor to the side where
// its exponent is positive, neither side may exceed 1536 bits (the
// conversions stay below 900).
int compare_scaled(uint128 a, int a_pow2, int a_pow5, uint128 c, int c_pow2, int c_pow5);

}  // namespace edit
