#include "edit/decimal_to_real.h"

#include <bit>
#include <cstdint>

#include "edit/binary64_rounding.h"
#include "edit/decimal_parse.h"
#include "edit/power_of_ten_table.h"

namespace edit {
namespace {

// H = 0x1.fffffe0000001p+127: the largest binary32 value plus one unit in the
// last place of binary64. Binary64 values up to it (it included) round to at
// most the largest binary32 value.
constexpr std::uint64_t single_range_limit_bits = 0x47efffffe0000001u;

// Decimal exponents for which the quick rounding is tried: every value of
// up to 19 digits times such a power is a normal binary64 value, and the
// binary32 range lies well inside.
constexpr int quick_exponent_low = -64;
constexpr int quick_exponent_high = 38;

// The one rounding to binary32: a binary64 magnitude (at most H) to nearest
// with ties to even. Binary64 subnormals are far below half the least
// binary32 subnormal and give zero.
std::uint32_t binary64_to_binary32(std::uint64_t bits) {
  // A normal binary32 result: the exponent field moves down by 896 with the
  // fraction, and adding just under half a unit, plus the kept unit's lowest
  // bit, rounds the 29 dropped bits (a carry runs into the exponent field).
  constexpr std::uint64_t exponent_offset = std::uint64_t{896} << 52;
  if (bits >= exponent_offset + (std::uint64_t{1} << 52)) {
    const std::uint64_t moved = bits - exponent_offset;
    return static_cast<std::uint32_t>((moved + 0x0fffffffu + ((moved >> 29) & 1)) >> 29);
  }
  const auto biased = static_cast<int>(bits >> 52);
  if (biased == 0) return 0;
  const std::uint64_t significand =
      (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  // Bits dropped from the 53-bit significand below the normal range.
  const int shift = 926 - biased;
  if (shift > 54) return 0;  // below a quarter of the least subnormal
  std::uint64_t kept = significand >> shift;
  const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  kept +=
      static_cast<std::uint64_t>(rest > half) | (static_cast<std::uint64_t>(rest == half) & kept);
  // A subnormal that rounds up to 2^23 becomes the least normal value.
  return static_cast<std::uint32_t>(kept);
}

// The value to store, or the range error, for a binary64 magnitude.
real_conversion store(std::uint64_t magnitude_bits, bool negative) {
  if (magnitude_bits > single_range_limit_bits) return {real_overflow, 0.0f};
  const std::uint32_t sign = negative ? 0x80000000u : 0;
  return {0, std::bit_cast<float>(binary64_to_binary32(magnitude_bits) | sign)};
}

// The binary64 rounding (exact halves toward zero) of digits * 10^exponent,
// digits nonzero, exponent within the quick range, from the product with the
// high word of the power alone: digits * 10^exponent = (P + e) * 2^scale
// with 0 <= e < 2^65 (the dropped low word adds less than 2^64, the table's
// own cut less than 2^64), and e = 0 when the power fits one word (10^0 to
// 10^27); otherwise e > 0. Returns false when the estimate cannot decide;
// the exact rounding then does. The outcomes are combined without branches:
// they come unpredictably.
[[gnu::always_inline]] inline bool quick_product(std::uint64_t digits, int exponent,
                                                 std::uint64_t& bits) {
  const power_of_ten& power = power_of_ten_entry(exponent);
  const int shift = leading_zeros64(digits);
  const uint128 product = static_cast<uint128>(digits << shift) * power.high;
  const auto high = static_cast<std::uint64_t>(product >> 64);
  const auto low = static_cast<std::uint64_t>(product);
  const int carry = static_cast<int>(high >> 63);  // the top bit is bit 127 of P, else 126
  const int biased = 126 + carry + power.binary_exponent + 64 - shift + 1023;
  // 53 bits kept, 74 or 75 dropped: the cut and the half-unit bit lie in the
  // high word. The part cut off is R = rest * 2^64 + low, the half 2^(s-1) * 2^64:
  // R is at or above the half when bit s - 1 is set, above it when besides
  // that any lower bit of R is.
  const int s = 10 + carry;
  const std::uint64_t kept = high >> s;
  const std::uint64_t half_bit = (high >> (s - 1)) & 1;
  const std::uint64_t below_half = high & ((std::uint64_t{1} << (s - 1)) - 1);
  const std::uint64_t lower_nonzero = static_cast<std::uint64_t>((below_half | low) != 0);
  const std::uint64_t exact = static_cast<std::uint64_t>(power.low == 0) &
                              static_cast<std::uint64_t>(power_of_ten_is_exact(exponent));
  // Exact: up only above the half (a half goes toward zero). Otherwise the
  // value exceeds P: R at or above the half rounds up, and R + 2^65 below it
  // rounds down; between the two (R below the half with rest + 2 reaching
  // it) the exact rounding decides.
  const std::uint64_t within_two = ((high & ((std::uint64_t{1} << s) - 1)) + 2) >> (s - 1);
  if (((exact ^ 1) & (half_bit ^ 1) & within_two) != 0) return false;
  // The 53-bit significand includes its leading bit, so adding it to
  // (biased - 1) << 52 also carries a rounding up to 2^53 into the exponent.
  const std::uint64_t significand = kept + (half_bit & ((exact ^ 1) | lower_nonzero));
  bits = (static_cast<std::uint64_t>(biased - 1) << 52) + significand;
  return true;
}

// More than 19 digits: the value lies in [leading, leading + 1) *
// 10^exponent. Both roundings are monotonic, so when both ends give the same
// binary32 value, so does every value between them.
[[gnu::noinline]] bool quick_long_digits(std::uint64_t leading, int exponent, std::uint64_t& bits) {
  std::uint64_t upper_bits;
  return quick_product(leading, exponent, bits) &&
         quick_product(leading + 1, exponent, upper_bits) &&
         upper_bits <= single_range_limit_bits &&
         binary64_to_binary32(bits) == binary64_to_binary32(upper_bits);
}

// The binary64 value of a record with nonzero digits, where it can be had
// quickly: a whole number below 2^53 is its own binary64 value; otherwise
// the product with the power, for exponents within the quick range.
[[gnu::always_inline]] inline bool quick_binary64(const parsed_decimal& number,
                                                  std::uint64_t& bits) {
  // (With more than 19 digits the leading word alone is at least 10^18,
  // above 2^53, so a trailing word never goes unseen here.)
  if (number.exponent == 0 && (number.leading >> 53) == 0) {
    // The leading bit adds one to the exponent field.
    const int top = 63 - leading_zeros64(number.leading);
    bits = (static_cast<std::uint64_t>(1022 + top) << 52) + (number.leading << (52 - top));
    return true;
  }
  const std::int64_t exponent = number.exponent + number.trailing_count;
  if (exponent < quick_exponent_low || exponent > quick_exponent_high) return false;
  if (number.trailing_count != 0)
    return quick_long_digits(number.leading, static_cast<int>(exponent), bits);
  return quick_product(number.leading, static_cast<int>(exponent), bits);
}

// Every text the quick rounding leaves: no digits, junk after the number,
// zeros, exponents outside the quick range, and values the product cannot
// decide. The checks follow the order of the errors: overflow first, then a
// text that is not entirely one number, then the single-precision range.
// The record comes in registers, so that the quick path keeps it there.
enum record_flag : unsigned {
  flag_negative = 1,
  flag_no_digits = 2,
  flag_overflow = 4,
  flag_not_whole = 8,  // the number ends before the text
};
[[gnu::noinline]] real_conversion convert_exactly(std::uint64_t leading, std::uint64_t trailing,
                                                  int trailing_count, std::int64_t exponent,
                                                  unsigned flags) {
  binary64_rounding rounded{0, (flags & flag_overflow) != 0, false};
  if (leading != 0 && (flags & flag_overflow) == 0) {
    const uint128 digits =
        static_cast<uint128>(leading) * power_of_ten_128(trailing_count) + trailing;
    rounded = round_decimal_to_binary64(digits, static_cast<int>(exponent));
  }
  if (rounded.overflow) return {real_indefinite, 0.0f};
  if ((flags & (flag_no_digits | flag_not_whole)) != 0) return {invalid_real, 0.0f};
  return store(rounded.bits, (flags & flag_negative) != 0);
}

}  // namespace

real_conversion decimal_to_real(const char* text, std::size_t length) {
  // List-directed input: no scale factor, no implied decimals, an exponent
  // may be a bare sign.
  const parsed_decimal number = parse_decimal(text, length, 0, 0, true);
  std::uint64_t bits;
  if (number.end == length && number.leading != 0 && quick_binary64(number, bits))
    return store(bits, number.negative);
  return convert_exactly(
      number.leading, number.trailing, number.trailing_count, number.exponent,
      (number.negative ? flag_negative : 0u) | (number.no_digits ? flag_no_digits : 0u) |
          (number.overflow ? flag_overflow : 0u) | (number.end != length ? flag_not_whole : 0u));
}

}  // namespace edit
