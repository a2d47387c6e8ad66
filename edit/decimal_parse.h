// Reading of a decimal value text into its decimal record: sign, significant
// digits, decimal exponent, and where the number ends. One pass over the
// text; every conversion decision is made from the record afterwards.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "edit/input_syntax.h"
#include "edit/wide_arithmetic.h"

namespace edit {

// Exponents beyond this are out of range whatever the digits: the explicit
// exponent saturates at 5201 while it is read.
inline constexpr int decimal_exponent_limit = 5200;
// Significant digits that take part in the value; further ones are dropped
// (truncated), keeping their place value.
inline constexpr int max_significant_decimal_digits = 24;
// Significant digits held in the leading word (10^19 < 2^64).
inline constexpr int leading_word_digits = 19;

// value = (leading * 10^trailing_count + trailing) * 10^exponent. The first
// 19 significant digits are in `leading`, digits 20 to 24 in `trailing`.
struct parsed_decimal {
  std::uint64_t leading = 0;
  std::uint64_t trailing = 0;
  int trailing_count = 0;     // 0 to 5
  std::int64_t exponent = 0;  // of the last stored digit
  std::size_t end = 0;        // characters read as the number (the rest is not part of it)
  bool negative = false;
  bool no_digits = false;  // the text held no digit of a number; the value is zero
  bool overflow = false;   // exponent above +5200 with nonzero digits

  // All stored digits as one integer, below 10^24.
  uint128 digits() const {
    return static_cast<uint128>(leading) * power_of_ten_128(trailing_count) + trailing;
  }
};

// Reads `length` characters of `text` from the first. Leading blanks, tabs,
// carriage returns and line feeds are skipped; an exponent may be written as
// a bare sign ("1.5+3"). Pure. Defined here so that the conversion inlines
// it.
[[gnu::always_inline]] inline parsed_decimal parse_decimal(const char* text, std::size_t length);

// The same reading for a short text: fewer than `short_text_length`
// characters, the first of them not a blank, tab, carriage return or line
// feed. Such a text holds at most 19 digits, so its reading needs none of
// the out-of-line parts and stays in registers.
inline constexpr std::size_t short_text_length = 16;
inline bool is_short_text(const char* text, std::size_t length) {
  return (length < short_text_length) && is_above_blank(static_cast<unsigned char>(*text));
}
[[gnu::always_inline]] inline parsed_decimal parse_short_decimal(const char* text,
                                                                 std::size_t length);

namespace parse_detail {

inline bool is_digit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}
inline bool is_exponent_letter(char c) {
  return (c | 0x20) == 'e' || (c | 0x20) == 'd';
}

// Eight characters at once, the first in the lowest byte.
inline std::uint64_t load_eight(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}
// The value of eight digits 0 to 9, one a byte, the first in the lowest.
inline std::uint32_t value_of_eight_digits(std::uint64_t word) {
  constexpr std::uint64_t mask = 0x000000FF000000FFu;
  constexpr std::uint64_t mul1 = 100 + (1000000ull << 32);
  constexpr std::uint64_t mul2 = 1 + (10000ull << 32);
  word = (word * 10) + (word >> 8);  // pairs
  return static_cast<std::uint32_t>(((word & mask) * mul1 + (((word >> 16) & mask) * mul2)) >> 32);
}
inline std::uint32_t value_of_eight(std::uint64_t word) {
  return value_of_eight_digits(word - 0x3030303030303030u);
}

// 10^0 to 10^7 in one word each, for the scan's multiplies by the digits it
// takes (the 128-bit table would widen the product).
inline constexpr std::uint64_t small_powers_of_ten_64[8] = {1,     10,     100,     1000,
                                                            10000, 100000, 1000000, 10000000};

// A run of digits from p: their value accumulated onto `value` (wrapping
// past 19 digits, which the caller then takes again), and where the run
// ends. Never reads at or past `end`.
struct digit_run {
  const char* end;
  std::uint64_t value;
};
// Eight at a time while eight remain and are all digits; out of line, so that
// short texts keep few registers live.
// Where eight characters remain but not all are digits, the digits before
// the first other character are valued together from the same word.
[[gnu::noinline]] inline digit_run scan_long_digits(const char* p, const char* end,
                                                    std::uint64_t value) {
  while (end - p >= 8) {
    const std::uint64_t word = load_eight(p);
    const std::uint64_t digits = word - 0x3030303030303030u;
    // The first byte that is not a digit has its top bit set here, and no
    // byte below it does; bytes above it may be wrong (borrows and carries
    // run upward). Eight digits leave every top bit clear.
    const std::uint64_t not_digits = ((word + 0x4646464646464646u) | digits) & 0x8080808080808080u;
    if (not_digits != 0) {
      const int count = std::countr_zero(not_digits) >> 3;  // 0 to 7
      // The count digits, moved to the top bytes behind leading zeros (in
      // two steps: the shift is 8 to 64 bits).
      const std::uint64_t run = (digits << ((7 - count) * 8)) << 8;
      return {p + count, value * small_powers_of_ten_64[count] + value_of_eight_digits(run)};
    }
    value = value * 100000000u + value_of_eight_digits(digits);
    p += 8;
  }
  for (; p < end && is_digit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  return {p, value};
}
template <bool short_text>
[[gnu::always_inline]] inline digit_run scan_digits(const char* p, const char* end,
                                                    std::uint64_t value) {
  if (!short_text && end - p >= 8) [[unlikely]]
    return scan_long_digits(p, end, value);
  for (; p < end; ++p) {
    const auto digit = static_cast<unsigned char>(*p - '0');
    if (digit > 9) break;
    value = value * 10 + digit;
  }
  return {p, value};
}

// Blanks, tabs, carriage returns and line feeds from p (which a
// list-directed value never holds): where they end.
[[gnu::noinline]] inline const char* skip_spaces(const char* p, const char* end) {
  while (p < end && is_blank_or_record_end(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// More than 19 digits, in the integer run [integer_from, integer_end) and
// the fraction run [fraction_from, fraction_end): the first 19 significant
// digits go into the record's leading word, up to five more into its
// trailing word, the rest are dropped. Returns the place of the last stored
// digit: with I significant integer digits, Z zeros after the point before
// the first significant digit (none when I > 0) and S digits stored, it is
// 10^(I - Z - S). All zeros leave the record's digits zero.
struct split_digits {
  std::uint64_t leading;
  std::uint64_t trailing;
  int trailing_count;
  std::int64_t place;
};
[[gnu::noinline]] inline split_digits split_long_digits(const char* integer_from,
                                                        const char* integer_end,
                                                        const char* fraction_from,
                                                        const char* fraction_end) {
  while (integer_from < integer_end && *integer_from == '0') ++integer_from;
  const std::int64_t integer_significant = integer_end - integer_from;
  std::int64_t fraction_zeros = 0;
  if (integer_significant == 0) {
    const char* const zeros_from = fraction_from;
    while (fraction_from < fraction_end && *fraction_from == '0') ++fraction_from;
    fraction_zeros = fraction_from - zeros_from;
  }
  std::uint64_t leading = 0;
  std::uint64_t trailing = 0;
  int count = 0;
  const auto take = [&](const char* p, const char* to) {
    for (; count <= leading_word_digits - 8 && to - p >= 8; p += 8, count += 8)
      leading = leading * 100000000u + value_of_eight(load_eight(p));
    for (; p < to && count < max_significant_decimal_digits; ++p, ++count) {
      const auto digit = static_cast<std::uint64_t>(*p - '0');
      if (count < leading_word_digits) {
        leading = leading * 10 + digit;
      } else {
        trailing = trailing * 10 + digit;
      }
    }
  };
  take(integer_from, integer_end);
  take(fraction_from, fraction_end);
  return {leading, trailing, count > leading_word_digits ? count - leading_word_digits : 0,
          integer_significant - fraction_zeros - count};
}

}  // namespace parse_detail

// The states of the reading machine follow each other down the function: the
// mantissa (start, after sign, point first, leading zeros, integer digits,
// fraction digits), then the exponent (exponent letter or sign exponent,
// exponent sign, exponent zeros, exponent digits). Few values stay live, so
// that the common short texts run in registers: the digit runs are found
// again from where the digits start and the position of the point. A short
// text (see parse_short_decimal) leaves out the parts it cannot need.
namespace parse_detail {
template <bool short_text>
[[gnu::always_inline]] inline parsed_decimal read_decimal(const char* text, std::size_t length) {
  parsed_decimal result;
  const char* p = text;
  const char* const end = text + length;
  if constexpr (!short_text) {
    if (p == end || !is_above_blank(static_cast<unsigned char>(*p))) [[unlikely]] {
      p = skip_spaces(p, end);
      if (p == end) {
        result.no_digits = true;
        result.end = length;
        return result;
      }
    }
  }
  const char* mark = p;

  // Start and after sign: the sign is taken without a branch, as signs come
  // unpredictably.
  result.negative = *p == '-';
  p += (*p == '-') | (*p == '+');

  // The digits' value accumulates as they are read; it is exact for up to
  // 19 digits, leading zeros included. Longer runs are split afterwards.
  const char* const digits_from = p;
  digit_run run = scan_digits<short_text>(p, end, 0);
  const std::int64_t integer_count = run.end - digits_from;
  std::int64_t fraction_count = 0;
  const bool point_seen = run.end < end && *run.end == '.';
  if (point_seen) {
    const char* const fraction_from = run.end + 1;
    run = scan_digits<short_text>(fraction_from, end, run.value);
    fraction_count = run.end - fraction_from;
  }
  p = run.end;
  const std::int64_t digit_count = integer_count + fraction_count;
  if (digit_count == 0) [[unlikely]] {  // a sign or a point without a digit goes back to the mark
    result.no_digits = true;
    result.end = static_cast<std::size_t>(mark - text);
    return result;
  }

  // The exponent: a letter with an optional sign, or a bare sign. Without
  // digits after it, reading goes back to the mark, the letter or sign.
  bool exponent_given = false;
  std::int64_t exponent_value = 0;
  if (p < end) {
    const char c = *p;
    const bool letter = is_exponent_letter(c);
    if (letter || c == '+' || c == '-') {
      mark = p;
      ++p;
      // The sign is taken without a branch: signs come in no foreseeable order.
      if (letter && p < end) p += (*p == '+') | (*p == '-');
      const bool exponent_negative = p[-1] == '-';
      if (p < end && is_digit(*p)) {
        exponent_given = true;
        // The first two digits need no limit; once the value passes the
        // limit it stays at the limit plus one whatever digits follow.
        exponent_value = *p++ - '0';
        if (p < end && is_digit(*p)) exponent_value = exponent_value * 10 + (*p++ - '0');
        for (; p < end && is_digit(*p); ++p) {
          exponent_value = exponent_value * 10 + (*p - '0');
          if (exponent_value > decimal_exponent_limit) exponent_value = decimal_exponent_limit + 1;
        }
        // Negated without a branch: (v ^ -1) + 1 = -v.
        const std::int64_t negative = exponent_negative;
        exponent_value = (exponent_value ^ -negative) + negative;
      } else {
        p = mark;
      }
    }
  }
  result.end = static_cast<std::size_t>(p - text);

  // Trailing zeros of the digits are kept: they change neither the value nor
  // any range decision (an exponent pushed past a limit by them belongs to a
  // value that overflows or vanishes anyway).
  std::int64_t place;  // of the last stored digit
  if (short_text || digit_count <= leading_word_digits) [[likely]] {
    result.leading = run.value;
    place = -fraction_count;
  } else {
    const char* const integer_end = digits_from + integer_count;
    const char* const fraction_from = integer_end + (point_seen ? 1 : 0);
    const split_digits split =
        split_long_digits(digits_from, integer_end, fraction_from, fraction_from + fraction_count);
    result.leading = split.leading;
    result.trailing = split.trailing;
    result.trailing_count = split.trailing_count;
    place = split.place;
  }
  if (result.leading == 0) return result;  // all zeros: a zero of the sign read
  std::int64_t exponent = place + exponent_value;
  result.exponent = exponent;
  // Up to 19 digits without an exponent stay far inside the limits.
  if (exponent_given || (!short_text && digit_count > leading_word_digits)) {
    if (exponent > decimal_exponent_limit) result.overflow = true;
    if (exponent < -decimal_exponent_limit) {  // the value vanishes: its digits are zero
      result.leading = 0;
      result.trailing = 0;
      result.trailing_count = 0;
    }
  }
  return result;
}
}  // namespace parse_detail

inline parsed_decimal parse_decimal(const char* text, std::size_t length) {
  return parse_detail::read_decimal<false>(text, length);
}

inline parsed_decimal parse_short_decimal(const char* text, std::size_t length) {
  return parse_detail::read_decimal<true>(text, length);
}

}  // namespace edit
