// The sine of a binary32 value, correctly rounded to binary64.
#pragma once

namespace edit {

// The binary64 value nearest to the true sine of x (ties to even, though no
// tie arises), for every finite x; a NaN for infinities and NaNs. The same
// bits on every target: see the opening comment of binary32_sine.cpp.
double binary32_sine(float x);

}  // namespace edit
