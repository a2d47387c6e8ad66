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

// Up to eight characters from p as a little-endian word, the bytes past
// `available` zero. Short texts are read with overlapping loads, never past
// their end.
inline std::uint64_t load_up_to_eight(const char* p, std::ptrdiff_t available) {
  if (available >= 8) return parse_detail::load_eight(p);
  if (available <= 0) return 0;
  const auto n = static_cast<int>(available);
  const auto byte = [p](int i) {
    return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
  };
  if (n >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    std::uint64_t word = low | (static_cast<std::uint64_t>(high) << (8 * (n - 4)));
    if constexpr (std::endian::native == std::endian::big) {
      word = 0;
      for (int i = 0; i < n; ++i) word |= byte(i) << (8 * i);
    }
    return word;
  }
  return byte(0) | (byte(n / 2) << (8 * (n / 2))) | (byte(n - 1) << (8 * (n - 1)));
}

// The run of digits at the start of a word: how many (0 to 8) and their
// value. A byte is a digit when b ^ '0' is below 10; adding 0x76 sets the
// top bit of every byte that is not, and a carry out of such a byte can only
// disturb bytes after it.
struct digit_run {
  int count;
  std::uint32_t value;
};
inline digit_run leading_digits(std::uint64_t word) {
  const std::uint64_t x = word ^ 0x3030303030303030u;
  const std::uint64_t not_digit = ((x + 0x7676767676767676u) | x) & 0x8080808080808080u;
  const int count = not_digit == 0 ? 8 : __builtin_ctzll(not_digit) / 8;
  if (count == 0) return {0, 0};
  // Move the run to the top bytes and fill the bytes below with "0".
  const int empty = 8 * (8 - count);
  const std::uint64_t aligned =
      empty == 0 ? word : (word << empty) | (0x3030303030303030u >> (64 - empty));
  return {count, parse_detail::value_of_eight(aligned)};
}

constexpr std::uint64_t small_powers[9] = {1,      10,      100,      1000,     10000,
                                           100000, 1000000, 10000000, 100000000};

// The common texts in one pass: an optional sign, at most 19 digits with at
// most one point, and an optional "E" or "e" exponent of one to four digits,
// nothing else. For these the reading machine stores every digit, moves the
// point once per fraction digit and, as the exponent stays within 9999, any
// difference the 5201 cap makes is between two values that both overflow or
// both vanish. Returns false for every other text, which the machine reads.
bool read_common_text(const char* text, std::size_t length, parsed_decimal& number) {
  const char* p = text;
  const char* const end = text + length;
  if (p < end) {  // signs are taken without a branch: they come unpredictably
    number.negative = *p == '-';
    p += (*p == '-') | (*p == '+');
  }
  // Digits a word at a time; a count above 19 sends the text to the machine,
  // so a wrapped sum is never used.
  const auto read_digits = [&](std::uint64_t& value) {
    int total = 0;
    for (;;) {
      const digit_run run = leading_digits(load_up_to_eight(p, end - p));
      value = value * small_powers[run.count] + run.value;
      p += run.count;
      total += run.count;
      if (run.count < 8) return total;
    }
  };
  std::uint64_t digits = 0;
  std::ptrdiff_t count = read_digits(digits);
  std::ptrdiff_t fraction = 0;
  if (p < end && *p == '.') {
    ++p;
    fraction = read_digits(digits);
    count += fraction;
  }
  if (static_cast<std::size_t>(count - 1) > 18) return false;  // 1 to 19 digits
  std::int64_t exponent = 0;
  if (p < end) {
    if (*p != 'E' && *p != 'e') return false;
    ++p;
    bool negative = false;
    if (p < end) {
      negative = *p == '-';
      p += (*p == '-') | (*p == '+');
    }
    const digit_run run = leading_digits(load_up_to_eight(p, end - p));
    if (run.count == 0 || run.count > 4 || p + run.count != end) return false;
    exponent = negative ? -static_cast<std::int64_t>(run.value) : run.value;
  }
  number.digits = digits;
  number.exponent = exponent - fraction;
  number.end = length;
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
// and e = 0 when the power fits one word (10^0 to 10^27). Returns false when
// the estimate cannot decide the binary64 rounding or the result lies
// outside that range; the full path then decides.
bool round_in_binary32_range(std::uint64_t digits, int exponent, std::uint32_t& bits) {
  const power_of_ten& power = power_of_ten_entry(exponent);
  const int shift = leading_zeros64(digits);
  const uint128 product = static_cast<uint128>(digits << shift) * power.high;
  const int top = static_cast<int>(product >> 127) != 0 ? 127 : 126;
  const int biased = top + power.binary_exponent + 64 - shift + 1023;  // binary64 exponent field
  if (biased < 897 || biased > 1149) return false;  // binary32 subnormal, or 2^127 and beyond (H)
  const int dropped = top - 52;                     // 74 or 75
  std::uint64_t kept = static_cast<std::uint64_t>(product >> dropped);
  const uint128 rest = product & ((uint128{1} << dropped) - 1);
  const uint128 half = uint128{1} << (dropped - 1);
  const bool exact = power.low == 0 && power_of_ten_is_exact(exponent);
  if (exact) {
    kept += rest > half ? 1 : 0;  // a half goes toward zero
  } else if (rest >= half) {
    ++kept;
  } else if (rest + (uint128{1} << 65) > half) {
    return false;
  }
  // kept is the 53-bit binary64 significand (2^53 after a carry); now to
  // nearest binary32 with ties to even.
  std::uint64_t single = kept >> 29;
  const std::uint64_t low = kept & ((std::uint64_t{1} << 29) - 1);
  if (low > (std::uint64_t{1} << 28) || (low == (std::uint64_t{1} << 28) && (single & 1) != 0))
    ++single;
  bits = (static_cast<std::uint32_t>(biased - 897) << 23) + static_cast<std::uint32_t>(single);
  return true;
}

}  // namespace

real_conversion decimal_to_real(const char* text, std::size_t length) {
  parsed_decimal number;
  if (!read_common_text(text, length, number)) number = read_with_machine(text, length);

  binary64_rounding rounded{0, number.overflow, false};
  if (number.exponent >= 0 && number.exponent <= 15 && number.end == length && !number.no_digits &&
      (number.digits >> 53) == 0) {
    // A whole number below 2^53 is its own binary64 value: the only rounding
    // is the one to binary32. 10^15 < 2^50, so the product fits 128 bits.
    const uint128 whole = number.digits * power_of_ten_128(static_cast<int>(number.exponent));
    if ((whole >> 53) == 0) {
      std::uint32_t bits = binary32_of_whole(static_cast<std::uint64_t>(whole));
      if (number.negative) bits |= 0x80000000u;
      return {0, std::bit_cast<float>(bits)};
    }
  }
  if (number.end == length && (number.digits >> 64) == 0 && number.digits != 0 &&
      number.exponent >= -64 && number.exponent <= 38) {
    std::uint32_t bits;
    if (round_in_binary32_range(static_cast<std::uint64_t>(number.digits),
                                static_cast<int>(number.exponent), bits)) {
      if (number.negative) bits |= 0x80000000u;
      return {0, std::bit_cast<float>(bits)};
    }
  }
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
