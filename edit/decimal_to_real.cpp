// Decimal to binary: an input value text rounded once to single precision.
#include "edit/decimal_to_real.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "edit/binary64_rounding.h"
#include "edit/decimal_parse.h"
#include "edit/power_of_ten_table.h"

namespace edit {
namespace {

// H = 0x1.fffffe0000001p+127: the largest binary32 value plus one unit in the
// last place of binary64. Binary64 values up to it (it included) round to at
// most the largest binary32 value.
constexpr std::uint64_t single_range_limit_bits = 0x47efffffe0000001u;

// A binary64 magnitude (at most H) rounded to binary32, to nearest with ties
// to even. Binary64 subnormals are far below half the least binary32
// subnormal and give zero.
std::uint32_t binary64_to_binary32(std::uint64_t bits) {
  const auto biased = static_cast<int>(bits >> 52);
  if (biased == 0) return 0;
  const std::uint64_t significand =
      (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  // Bits dropped from the 53-bit significand: 29 for a normal binary32
  // result (binary32 biased exponent biased - 896 >= 1), more below.
  int shift = 926 - biased;
  if (shift < 29) shift = 29;
  if (shift > 54) return 0;  // below a quarter of the least subnormal
  std::uint64_t kept = significand >> shift;
  const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  // A normal significand carries its leading bit into the exponent field; a
  // subnormal one that rounds up to 2^23 becomes the least normal value.
  const std::uint64_t exponent_field =
      shift == 29 ? static_cast<std::uint64_t>(biased - 897) << 23 : 0;
  return static_cast<std::uint32_t>(exponent_field + kept);
}

// The digits from p while they last, eight at a time while eight remain and
// are all digits, then one at a time; the value accumulates in `value`
// (wrapping past 19 digits, a count the caller rejects). Never reads at or
// past `end`. Returns where the digits end.
inline const char* scan_digits(const char* p, const char* end, std::uint64_t& value) {
  while (end - p >= 8) {
    const std::uint64_t word = parse_detail::load_eight(p);
    if (!parse_detail::eight_digits(word)) break;
    value = value * 100000000u + parse_detail::value_of_eight(word);
    p += 8;
  }
  for (; p < end && parse_detail::is_digit(*p); ++p)
    value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  return p;
}

// The value of n digits from p (n at most 19, all of them digits).
inline std::uint64_t value_of_digits(const char* p, int n) {
  std::uint64_t value = 0;
  for (; n >= 8; n -= 8, p += 8)
    value = value * 100000000u + parse_detail::value_of_eight(parse_detail::load_eight(p));
  for (; n > 0; --n, ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  return value;
}

// The common texts in one pass: an optional sign, digits with at most one
// point, and an optional "E" or "e" exponent of one to four digits, nothing
// else. Up to 19 digits give their exact value; more, when the first is not
// zero, give their first 19 as `digits` with `truncated` set: the value then
// lies in [digits, digits + 1) * 10^exponent (the machine's cut at 24 digits
// keeps it there). For these the reading machine moves the point once per
// stored fraction digit and, as the exponent stays within 9999, any
// difference the 5201 cap makes is between two values that both overflow or
// both vanish. Returns false for every other text, which the machine reads.
struct common_text {
  std::uint64_t digits;
  int exponent;
  bool negative;
  bool truncated;
};
[[gnu::always_inline]] inline bool read_common_text(const char* text, std::size_t length,
                                                    common_text& number) {
  const char* p = text;
  const char* const end = text + length;
  // Signs are taken without a branch: they come unpredictably. length >= 1.
  number.negative = *p == '-';
  p += (*p == '-') | (*p == '+');
  std::uint64_t digits = 0;
  const char* const integer_from = p;
  p = scan_digits(p, end, digits);
  const std::ptrdiff_t integer_count = p - integer_from;
  std::ptrdiff_t count = integer_count;
  std::ptrdiff_t fraction = 0;
  const char* fraction_from = p;
  if (p < end && *p == '.') {
    fraction_from = ++p;
    p = scan_digits(p, end, digits);
    fraction = p - fraction_from;
    count += fraction;
  }
  if (count == 0) return false;
  int exponent = 0;
  if (p < end) {
    if (*p != 'E' && *p != 'e') return false;
    ++p;
    bool negative = false;
    if (p < end) {
      negative = *p == '-';
      p += (*p == '-') | (*p == '+');
    }
    const char* const exponent_from = p;
    std::uint32_t value = 0;
    for (; p < end && parse_detail::is_digit(*p); ++p)
      value = value * 10 + static_cast<std::uint32_t>(*p - '0');
    // One to four digits and nothing after them (more digits may wrap the
    // value, but such a text is rejected here).
    if (p != end || static_cast<std::size_t>(p - exponent_from - 1) > 3) return false;
    exponent = negative ? -static_cast<int>(value) : static_cast<int>(value);
  }
  number.truncated = count > 19;
  if (count > 19) {
    // The sum above wrapped: take the first 19 digits again, across the point.
    // (More than 64 integer digits overflow; the machine reports it.)
    if (*integer_from == '0' || integer_count == 0 || integer_count > 64) return false;
    const int from_integer = integer_count < 19 ? static_cast<int>(integer_count) : 19;
    digits = value_of_digits(integer_from, from_integer);
    if (from_integer < 19) {
      const int from_fraction = 19 - from_integer;
      digits = digits * static_cast<std::uint64_t>(small_powers_of_ten.value[from_fraction]) +
               value_of_digits(fraction_from, from_fraction);
    }
    number.digits = digits;
    number.exponent = exponent + static_cast<int>(integer_count) - 19;
    return true;
  }
  number.digits = digits;
  number.exponent = exponent - static_cast<int>(fraction);
  return true;
}

// Every other text goes through the full reading machine, kept out of line
// so that the common path stays small.
[[gnu::noinline]] parsed_decimal read_with_machine(const char* text, std::size_t length) {
  // List-directed input: no scale factor, no implied decimals, an exponent
  // may be a bare sign.
  return parse_decimal(text, length, 0, 0, true);
}

// A whole number below 2^53 rounded to binary32, to nearest with ties to even.
std::uint32_t binary32_of_whole(std::uint64_t whole) {
  if (whole == 0) return 0;
  const int top = 63 - leading_zeros64(whole);  // index of the leading bit
  if (top < 24)
    return (static_cast<std::uint32_t>(127 + top) << 23) |
           (static_cast<std::uint32_t>(whole << (23 - top)) & 0x7fffffu);
  const int shift = top - 23;
  std::uint64_t kept = whole >> shift;
  const std::uint64_t rest = whole & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  // kept holds the leading bit, which adds one to the exponent field (and a
  // carry to 2^24 adds one more).
  return (static_cast<std::uint32_t>(127 + top - 1) << 23) + static_cast<std::uint32_t>(kept);
}

// Both roundings at once for digits below 2^64 whose result is a normal
// binary32 value within H, from the product with the high word of the power
// alone: digits * 10^exponent = (P + e) * 2^scale with 0 <= e < 2^65 (the
// dropped low word adds less than 2^64, the table's own cut less than 2^64),
// and e = 0 when the power fits one word (10^0 to 10^27); otherwise e > 0.
// Returns false when the estimate cannot decide the binary64 rounding or the
// result lies outside that range; the full path then decides. The outcomes
// of each rounding are combined without branches: they come unpredictably.
[[gnu::always_inline]] inline bool round_in_binary32_range(std::uint64_t digits, int exponent,
                                                           std::uint32_t& bits) {
  const power_of_ten& power = power_of_ten_entry(exponent);
  const int shift = leading_zeros64(digits);
  const uint128 product = static_cast<uint128>(digits << shift) * power.high;
  const auto high = static_cast<std::uint64_t>(product >> 64);
  const auto low = static_cast<std::uint64_t>(product);
  const int carry = static_cast<int>(high >> 63);  // the top bit is bit 127 of P, else 126
  const int biased = 126 + carry + power.binary_exponent + 64 - shift + 1023;  // binary64 field
  if (biased < 897 || biased > 1149) return false;  // binary32 subnormal, or 2^127 and beyond (H)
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
  // it) the full path decides.
  const std::uint64_t within_two = ((high & ((std::uint64_t{1} << s) - 1)) + 2) >> (s - 1);
  if (((exact ^ 1) & (half_bit ^ 1) & within_two) != 0) return false;
  const std::uint64_t binary64 = kept + (half_bit & ((exact ^ 1) | lower_nonzero));
  // binary64 is the 53-bit binary64 significand (2^53 after a carry); now to
  // nearest binary32 with ties to even.
  const std::uint64_t single = binary64 >> 29;
  const std::uint64_t single_half_bit = (binary64 >> 28) & 1;
  const std::uint64_t single_sticky =
      static_cast<std::uint64_t>((binary64 & ((std::uint64_t{1} << 28) - 1)) != 0);
  const std::uint64_t rounded = single + (single_half_bit & (single_sticky | (single & 1)));
  bits = (static_cast<std::uint32_t>(biased - 897) << 23) + static_cast<std::uint32_t>(rounded);
  return true;
}

// A number the reading machine read: the quick rounding where it applies,
// the exact binary64 rounding and the range checks otherwise.
[[gnu::noinline]] real_conversion convert_read_number(const parsed_decimal& number,
                                                      std::size_t length) {
  if (number.end == length && (number.digits >> 64) == 0 && number.digits != 0 &&
      number.exponent >= -64 && number.exponent <= 38) {
    std::uint32_t bits;
    if (round_in_binary32_range(static_cast<std::uint64_t>(number.digits),
                                static_cast<int>(number.exponent), bits)) {
      if (number.negative) bits |= 0x80000000u;
      return {0, std::bit_cast<float>(bits)};
    }
  }
  binary64_rounding rounded{0, number.overflow, false};
  if (number.digits != 0 && !number.overflow) {
    rounded = round_decimal_to_binary64(number.digits, static_cast<int>(number.exponent));
  }
  if (rounded.overflow) return {real_indefinite, 0.0f};
  if (number.no_digits || number.end < length) return {invalid_real, 0.0f};
  if (rounded.bits > single_range_limit_bits) return {real_overflow, 0.0f};

  std::uint32_t bits = binary64_to_binary32(rounded.bits);
  if (number.negative) bits |= 0x80000000u;
  return {0, std::bit_cast<float>(bits)};
}

// Texts the one-pass path does not decide are read again by the machine, so
// that the common path keeps no record and makes only tail calls.
[[gnu::noinline]] real_conversion convert_uncommon(const char* text, std::size_t length) {
  return convert_read_number(read_with_machine(text, length), length);
}

}  // namespace

real_conversion decimal_to_real(const char* text, std::size_t length) {
  common_text common;
  if (!read_common_text(text, length, common)) return convert_uncommon(text, length);
  const std::uint32_t sign = common.negative ? 0x80000000u : 0;
  if (common.truncated) {
    // Both roundings are monotonic: when both ends of the interval give the
    // same result, so does every value inside it.
    std::uint32_t low_bits;
    std::uint32_t high_bits;
    if (common.exponent >= -64 && common.exponent <= 38 &&
        round_in_binary32_range(common.digits, common.exponent, low_bits) &&
        round_in_binary32_range(common.digits + 1, common.exponent, high_bits) &&
        low_bits == high_bits)
      return {0, std::bit_cast<float>(low_bits | sign)};
    return convert_uncommon(text, length);
  }
  // A whole number below 2^53 is its own binary64 value: the only rounding
  // is the one to binary32. Zero digits give a zero of the sign read.
  if (common.exponent == 0 && (common.digits >> 53) == 0)
    return {0, std::bit_cast<float>(binary32_of_whole(common.digits) | sign)};
  if (common.digits == 0) return {0, std::bit_cast<float>(sign)};
  if (common.exponent >= -64 && common.exponent <= 38) {
    std::uint32_t bits;
    if (round_in_binary32_range(common.digits, common.exponent, bits))
      return {0, std::bit_cast<float>(bits | sign)};
  }
  return convert_uncommon(text, length);
}

}  // namespace edit
