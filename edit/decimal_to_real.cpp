// Decimal to binary: the single-precision value of an input value text.
//
// The value is rounded twice, as the conversion is defined: first to
// binary64 with exact halves going toward zero, then to binary32 to nearest
// with ties to even. The text is read once, into a decimal record (sign, up
// to 24 significant digits in two words, decimal exponent, end, flags);
// short texts, the common ones, take a reading that keeps the record in
// registers. A quick rounding then gives the binary32 result straight from
// one 64x64-bit product of the digits with the high word of the power of
// ten, wherever no binary32 half lies within half a binary64 unit of the
// product's error band (there the two roundings cannot differ from one);
// the exact rounding (binary64_rounding.h) decides the rest. No
// floating-point arithmetic is used, so the result does not depend on the
// floating-point unit's rounding mode.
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

// The one rounding to binary32, to nearest with ties to even, of the exact
// value m * 2^(b - 190): m has its top bit set, b is the biased binary32
// exponent the value has when normal, at most 254, and the caller has made
// sure that the value does not round beyond the largest binary32 value.
// Below the normal range the value rounds to a subnormal or zero; one that
// rounds up to 2^-126 becomes the least normal value through the carry.
std::uint32_t round_to_binary32(std::uint64_t m, int b) {
  int dropped = 40;  // of the 64 bits of m, those below the 24 kept
  std::uint32_t field = 0;
  if (b > 0) [[likely]] {
    field = static_cast<std::uint32_t>(b - 1) << 23;
  } else {
    dropped = 41 - b;
    // m * 2^-64 of the least subnormal lies in [1/2, 1): above the half it
    // rounds up to it, a half goes to the even zero.
    if (dropped >= 64) return dropped == 64 && m > (std::uint64_t{1} << 63) ? 1u : 0u;
  }
  const std::uint64_t kept = m >> dropped;
  const std::uint64_t half_bit = (m >> (dropped - 1)) & 1;
  const std::uint64_t below_half =
      static_cast<std::uint64_t>((m & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0);
  // The 24-bit significand includes its leading bit, so adding it to the
  // exponent field less one also carries a rounding up to 2^24 into it.
  return field + static_cast<std::uint32_t>(kept + (half_bit & (below_half | kept)));
}

// The result as integers: the error, or 0 and the binary32 pattern to
// store. The conversion works on it throughout and makes it a
// real_conversion only when it returns, so that the pattern (returned in one
// integer register on common targets) does not go through a floating-point
// register and back.
struct stored_pattern {
  int error;
  std::uint32_t bits;
};
static_assert(sizeof(stored_pattern) == sizeof(real_conversion));

// The value to store, or the range error, for a binary64 magnitude.
// Binary64 subnormals are far below half the least binary32 subnormal and
// give zero.
stored_pattern store(std::uint64_t magnitude_bits, bool negative) {
  if (magnitude_bits > single_range_limit_bits) return {error_number::real_overflow, 0};
  const std::uint32_t sign = negative ? 0x80000000u : 0;
  const auto biased = static_cast<int>(magnitude_bits >> 52);
  if (biased == 0) return {0, sign};
  const std::uint64_t significand =
      ((magnitude_bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)) << 11;
  return {0, round_to_binary32(significand, biased - 896) | sign};
}

// The binary32 result of digits * 10^exponent, digits nonzero, exponent
// within the quick range, from the product with the high word of the power
// alone, where that product decides it. digits * 10^exponent = (P + e) *
// 2^scale with 0 <= e < 2^65 (the dropped low word of the power and the
// table's own cut add less than 2^64, the dropped low word of P less than
// 2^64); e = 0 when the power fits one word. Normalised to the top bit of
// the high word, the value lies in [m, m + 4) units of m. The conversion
// rounds first to binary64 (53 bits of m, half a unit 2^10) and then to
// binary32 (24 bits, half a unit 2^39): both give the binary32 rounding of m
// unless the value lies within 2^10 of a binary32 half, which m more than
// 2^11 away from it rules out. Returns false when the product cannot decide
// or the result is not a normal binary32 value below 2^127; the exact
// rounding then does.
[[gnu::always_inline]] inline bool quick_binary32(std::uint64_t digits, int exponent,
                                                  std::uint32_t& bits) {
  const power_of_ten& power = power_of_ten_entry(exponent);
  const int shift = leading_zeros64(digits);
  const uint128 product = static_cast<uint128>(digits << shift) * power.high;
  const auto high = static_cast<std::uint64_t>(product >> 64);
  const int carry = static_cast<int>(high >> 63);  // the top bit is bit 127 of P, else 126
  const std::uint64_t m = high << (carry ^ 1);
  const int b = 317 + carry + power.binary_exponent - shift;
  constexpr std::uint64_t margin = 2048;
  const std::uint64_t from_half =
      (m - ((std::uint64_t{1} << 39) - margin)) & ((std::uint64_t{1} << 40) - 1);
  if (from_half < 2 * margin || static_cast<unsigned>(b - 1) >= 253) return false;
  bits = round_to_binary32(m, b);
  return true;
}

// More than 19 digits: the value lies in [leading, leading + 1) *
// 10^exponent. Both roundings are monotonic, so when both ends give the same
// binary32 value, so does every value between them.
[[gnu::noinline]] bool quick_long_digits(std::uint64_t leading, int exponent, std::uint32_t& bits) {
  std::uint32_t upper_bits;
  return quick_binary32(leading, exponent, bits) &&
         quick_binary32(leading + 1, exponent, upper_bits) && bits == upper_bits;
}

// The binary32 magnitude of a record with nonzero digits, where the product
// with the power decides it, for exponents within the quick range.
[[gnu::always_inline]] inline bool quick_conversion(const parsed_decimal& number,
                                                    std::uint32_t& bits) {
  const std::int64_t exponent = number.exponent + number.trailing_count;
  if (exponent < quick_exponent_low || exponent > quick_exponent_high) return false;
  if (number.trailing_count != 0)
    return quick_long_digits(number.leading, static_cast<int>(exponent), bits);
  return quick_binary32(number.leading, static_cast<int>(exponent), bits);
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
[[gnu::noinline]] stored_pattern convert_exactly(std::uint64_t leading, std::uint64_t trailing,
                                                 int trailing_count, std::int64_t exponent,
                                                 unsigned flags) {
  binary64_rounding rounded{0, (flags & flag_overflow) != 0};
  if (leading != 0 && (flags & flag_overflow) == 0) {
    const uint128 digits =
        static_cast<uint128>(leading) * power_of_ten_128(trailing_count) + trailing;
    rounded = round_decimal_to_binary64(digits, static_cast<int>(exponent));
  }
  if (rounded.overflow) return {error_number::real_indefinite, 0};
  if ((flags & (flag_no_digits | flag_not_whole)) != 0) return {error_number::invalid_real, 0};
  return store(rounded.bits, (flags & flag_negative) != 0);
}

// The conversion of a text's record: the quick rounding where it decides,
// else the exact one.
[[gnu::always_inline]] inline stored_pattern convert(const parsed_decimal& number,
                                                     std::size_t length) {
  std::uint32_t bits;
  if (number.end == length && number.leading != 0 && quick_conversion(number, bits))
    return {0, bits | (number.negative ? 0x80000000u : 0u)};
  return convert_exactly(
      number.leading, number.trailing, number.trailing_count, number.exponent,
      (number.negative ? flag_negative : 0u) | (number.no_digits ? flag_no_digits : 0u) |
          (number.overflow ? flag_overflow : 0u) | (number.end != length ? flag_not_whole : 0u));
}

// List-directed input: no scale factor, no implied decimals, an exponent may
// be a bare sign.
[[gnu::noinline]] stored_pattern convert_long_text(const char* text, std::size_t length) {
  return convert(parse_decimal(text, length), length);
}

}  // namespace

real_conversion decimal_to_real(const char* text, std::size_t length) {
  // Short texts, the common ones, take a reading that keeps the record in
  // registers; the others the full one. Either reads the text once.
  const stored_pattern result = is_short_text(text, length)
                                    ? convert(parse_short_decimal(text, length), length)
                                    : convert_long_text(text, length);
  return std::bit_cast<real_conversion>(result);
}

}  // namespace edit
