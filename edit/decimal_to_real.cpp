#include "edit/decimal_to_real.h"

#include <bit>
#include <cstdint>

#include "edit/binary64_rounding.h"
#include "edit/decimal_parse.h"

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

inline bool is_digit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

// The common texts in one pass: an optional sign, at most 19 digits with at
// most one point, and an optional "E" or "e" exponent of one to four digits,
// nothing else. For these the reading machine stores every digit, moves the
// point once per fraction digit and, as the exponent stays within 9999, any
// difference the 5201 cap makes is between two values that both overflow or
// both vanish. Returns false for every other text, which the machine reads.
bool read_common_text(const char* text, std::size_t length, parsed_decimal& number) {
  const char* p = text;
  const char* const end = text + length;
  if (p < end && (*p == '-' || *p == '+')) number.negative = *p++ == '-';
  std::uint64_t digits = 0;
  const char* const integer_start = p;
  while (p < end && is_digit(*p)) digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
  std::ptrdiff_t count = p - integer_start;
  std::ptrdiff_t fraction = 0;
  if (p < end && *p == '.') {
    const char* const fraction_start = ++p;
    while (p < end && is_digit(*p)) digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
    fraction = p - fraction_start;
    count += fraction;
  }
  if (count == 0 || count > 19) return false;
  std::int64_t exponent = 0;
  if (p < end) {
    if (*p != 'E' && *p != 'e') return false;
    ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    const char* const exponent_start = p;
    while (p < end && is_digit(*p)) exponent = exponent * 10 + (*p++ - '0');
    if (p == exponent_start || p - exponent_start > 4 || p != end) return false;
    if (negative) exponent = -exponent;
  }
  number.digits = digits;
  number.exponent = exponent - fraction;
  number.end = length;
  return true;
}

}  // namespace

real_conversion decimal_to_real(const char* text, std::size_t length) {
  // List-directed input: no scale factor, no implied decimals, an exponent
  // may be a bare sign.
  parsed_decimal number;
  if (!read_common_text(text, length, number)) number = parse_decimal(text, length, 0, 0, true);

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

}  // namespace edit
