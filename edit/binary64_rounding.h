// Rounding of an exact decimal value digits * 10^exponent to binary64, with
// exact halves going toward zero (the first rounding of the decimal-to-real
// conversion).
#pragma once

#include <cstdint>

#include "edit/exact_compare.h"
#include "edit/power_of_ten_table.h"
#include "edit/wide_arithmetic.h"

namespace edit {

struct binary64_rounding {
  std::uint64_t bits;  // the magnitude's binary64 bit pattern (sign clear)
  bool overflow;       // the rounded magnitude is 2^1024 or more; bits hold infinity
};

// Exact for every digits < 2^128 and every exponent: the result is the
// binary64 value nearest digits * 10^exponent, and of two equally near the
// one of smaller magnitude. Subnormal results are rounded the same way.
// Defined here so that the conversion inlines it.
inline binary64_rounding round_decimal_to_binary64(uint128 digits, int exponent);

namespace rounding_detail {

constexpr std::uint64_t infinity_bits = 0x7ff0000000000000u;

// Decimal exponents outside the table decide themselves: a nonzero digit
// string times 10^309 or more exceeds 2^1024, and one below 2^128 times
// 10^-349 or less lies below 2^-1075, half the least subnormal.
constexpr int largest_finite_exponent = 308;
static_assert(power_table_low == -348 && power_table_high >= largest_finite_exponent);

}  // namespace rounding_detail

inline binary64_rounding round_decimal_to_binary64(uint128 digits, int exponent) {
  if (digits == 0) return {0, false};
  if (exponent > rounding_detail::largest_finite_exponent)
    return {rounding_detail::infinity_bits, true};
  if (exponent < power_table_low) return {0, false};

  // Step 1: normalise the digits to 128 bits and multiply by the truncated
  // power: digits * 10^exponent = (P + e) * 2^scale with 0 <= e < 2^128, and
  // e = 0 when the power is exact. P has 255 or 256 bits. Digits below 2^64
  // are normalised to the top of the high word, the low word zero.
  const power_of_ten& power = power_of_ten_entry(exponent);
  int shift;
  std::uint64_t p3, p2, p1, p0;
  if ((digits >> 64) == 0) {  // up to 19 digits: a 64-bit factor, two products
    shift = 64 + leading_zeros64(static_cast<std::uint64_t>(digits));
    const std::uint64_t a = static_cast<std::uint64_t>(digits) << (shift - 64);
    const uint128 low = static_cast<uint128>(a) * power.low;
    const uint128 high = static_cast<uint128>(a) * power.high + (low >> 64);
    p3 = static_cast<std::uint64_t>(high >> 64);
    p2 = static_cast<std::uint64_t>(high);
    p1 = static_cast<std::uint64_t>(low);
    p0 = 0;
  } else {
    shift = leading_zeros128(digits);
    const uint128 normal = digits << shift;
    const auto a1 = static_cast<std::uint64_t>(normal >> 64);
    const auto a0 = static_cast<std::uint64_t>(normal);
    const uint128 q00 = static_cast<uint128>(a0) * power.low;
    const uint128 q01 = static_cast<uint128>(a0) * power.high;
    const uint128 q10 = static_cast<uint128>(a1) * power.low;
    const uint128 q11 = static_cast<uint128>(a1) * power.high;
    const uint128 middle =
        (q00 >> 64) + static_cast<std::uint64_t>(q01) + static_cast<std::uint64_t>(q10);
    const uint128 upper = q11 + (q01 >> 64) + (q10 >> 64) + (middle >> 64);
    p3 = static_cast<std::uint64_t>(upper >> 64);
    p2 = static_cast<std::uint64_t>(upper);
    p1 = static_cast<std::uint64_t>(middle);
    p0 = static_cast<std::uint64_t>(q00);
  }
  const int scale = power.binary_exponent - shift;

  // Step 2: the bits kept. The top bit is bit 255 or 254 of P; a normal
  // result keeps 53 bits, a subnormal one those at or above 2^-1074.
  const int top = (p3 >> 63) != 0 ? 255 : 254;
  const int biased = top + scale + 1023;
  int dropped = top - 52;
  if (biased <= 0) dropped += 1 - biased;
  if (dropped > top + 1) return {0, false};  // below 2^-1075

  // Step 3: split P at the cut. dropped is at least 202, so the kept bits and
  // the half-unit bit lie in the top limb: s is 10 to 64.
  const int s = dropped - 192;
  std::uint64_t kept = s < 64 ? p3 >> s : 0;
  const std::uint64_t rest_top = s < 64 ? p3 & ((std::uint64_t{1} << s) - 1) : p3;
  const std::uint64_t half_top = std::uint64_t{1} << (s - 1);
  const bool rest_below_top = (p2 | p1 | p0) != 0;

  // Step 4: decide. With an exact power the cut-off part R is exact: round up
  // only above the half (a half goes toward zero). Otherwise the value lies
  // in [P, P + 2^128) and exceeds P: R at or above the half rounds up, R + 2^128
  // at or below it rounds down, and only between the two is the exact
  // comparison with the midpoint needed.
  // The three outcomes are combined without branches: which of them applies
  // depends on the exponent and would be guessed wrong often.
  const bool exact = power_of_ten_is_exact(exponent);
  const bool above_half = rest_top > half_top || (rest_top == half_top && rest_below_top);
  const bool at_or_above_half = rest_top >= half_top;
  bool up = exact ? above_half : at_or_above_half;
  const bool undecided =
      !exact && !at_or_above_half && rest_top + 1 == half_top && p2 == ~std::uint64_t{0};
  if (undecided) {
    // Midpoint (2 * kept + 1) * 2^(dropped + scale - 1).
    up = compare_scaled(digits, exponent, exponent, 2 * static_cast<uint128>(kept) + 1,
                        dropped + scale - 1, 0) > 0;
  }
  kept += up ? 1 : 0;

  // Step 5: compose. A normal significand includes its leading bit, so adding
  // it to (biased - 1) << 52 also carries a rounding into the exponent.
  if (biased <= 0) return {kept, false};
  const std::uint64_t bits = (static_cast<std::uint64_t>(biased - 1) << 52) + kept;
  if (bits >= rounding_detail::infinity_bits) return {rounding_detail::infinity_bits, true};
  return {bits, false};
}

}  // namespace edit
