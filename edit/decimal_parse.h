// Reading of a decimal value text: sign, significant digits and decimal
// exponent, and where the number ends.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "edit/wide_arithmetic.h"

namespace edit {

// Exponents beyond this are out of range whatever the digits: the explicit
// exponent saturates at 5201 while it is read.
inline constexpr int decimal_exponent_limit = 5200;
// Significant digits that take part in the value; further ones are dropped
// (truncated), keeping their place value.
inline constexpr int max_significant_decimal_digits = 24;

struct parsed_decimal {
  uint128 digits = 0;         // the significant digits as an integer, below 10^24
  std::int64_t exponent = 0;  // value = digits * 10^exponent
  std::size_t end = 0;        // characters read as the number (the rest is not part of it)
  bool negative = false;
  bool no_digits = false;  // the text held no digit of a number; the value is zero
  bool overflow = false;   // exponent above +5200 with nonzero digits
  bool underflow = false;  // exponent below -5200 with nonzero digits; the value is zero
};

// Reads `length` characters of `text` from the first. Leading blanks, tabs,
// carriage returns and line feeds are skipped. `scale_factor` is added to the
// exponent when none is written, `implied_decimals` subtracted when no point
// is written, and `implicit_exponent` accepts an exponent written as a bare
// sign ("1.5+3"). Pure.
// Defined here so that the conversion inlines it.
inline parsed_decimal parse_decimal(const char* text, std::size_t length, int scale_factor,
                                    int implied_decimals, bool implicit_exponent);

namespace parse_detail {

inline bool is_digit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}
inline bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}
inline bool is_skipped_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Eight characters at once (little-endian words): whether all are digits,
// and their value.
inline std::uint64_t load_eight(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}
inline bool eight_digits(std::uint64_t word) {
  return (((word & 0xF0F0F0F0F0F0F0F0u) |
           (((word + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) == 0x3333333333333333u);
}
inline std::uint32_t value_of_eight(std::uint64_t word) {
  constexpr std::uint64_t mask = 0x000000FF000000FFu;
  constexpr std::uint64_t mul1 = 100 + (1000000ull << 32);
  constexpr std::uint64_t mul2 = 1 + (10000ull << 32);
  word -= 0x3030303030303030u;
  word = (word * 10) + (word >> 8);  // pairs
  return static_cast<std::uint32_t>(((word & mask) * mul1 + (((word >> 16) & mask) * mul2)) >> 32);
}

// Up to 24 significant digits: the first 19 in one word (10^19 < 2^64), the
// other five in a second.
struct digit_store {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::uint64_t tail_scale = 1;
  int count = 0;

  // Stores the digits from text[i] while they fit the first word, eight at a
  // time where it can.
  void store_head_run(const char* text, std::size_t length, std::size_t& i) {
    while (count <= 11 && i + 8 <= length) {
      const std::uint64_t word = load_eight(text + i);
      if (!eight_digits(word)) break;
      head = head * 100000000u + value_of_eight(word);
      count += 8;
      i += 8;
    }
    for (; count < 19 && i < length && is_digit(text[i]); ++i) store_head(text[i]);
  }
  void store_head(char c) {  // count < 19
    head = head * 10 + static_cast<std::uint64_t>(c - '0');
    ++count;
  }
  void store(char c) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (count < 19) {
      head = head * 10 + digit;
    } else {
      tail = tail * 10 + digit;
      tail_scale *= 10;
    }
    ++count;
  }
  uint128 value() const { return static_cast<uint128>(head) * tail_scale + tail; }
};

}  // namespace parse_detail

// The states of the reading machine follow each other down the function: the
// mantissa (start, after sign, point first, leading zeros, integer digits,
// fraction digits), then the exponent (exponent letter or sign exponent,
// exponent sign, exponent zeros, exponent digits). "Giving back" a character
// is leaving `i` on it; "going back to the mark" is ending at `mark`.
inline parsed_decimal parse_decimal(const char* text, std::size_t length, int scale_factor,
                                    int implied_decimals, bool implicit_exponent) {
  parsed_decimal result;
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < length ? text[k] : '\0'; };
  while (i < length && parse_detail::is_skipped_space(text[i])) ++i;
  std::size_t mark = i;

  parse_detail::digit_store digits;
  std::int64_t adjustment = 0;
  bool digit_found = false;
  bool point_seen = false;
  bool exponent_given = false;
  std::int64_t exponent_value = 0;
  bool exponent_negative = false;
  std::size_t end = 0;
  char c = at(i);

  // Start and after sign.
  if (c == '+' || c == '-') {
    result.negative = c == '-';
    c = at(++i);
    if (!parse_detail::is_digit(c) && c != '.') {
      end = mark;
      goto finished;
    }
  }
  if (c == '.') {  // point first: a digit must follow
    if (!parse_detail::is_digit(at(i + 1))) {
      end = mark;
      goto finished;
    }
    ++i;
    goto fraction_digits;
  }
  if (c == '0') {  // leading zeros
    digit_found = true;
    while (at(i) == '0') ++i;
    c = at(i);
    if (c == '.') {
      ++i;
      goto fraction_digits;
    }
    if (!parse_detail::is_digit(c)) goto after_mantissa;
  } else if (!parse_detail::is_digit(c)) {
    end = i;
    goto finished;
  }

  // Integer digits, the first of them nonzero.
  digit_found = true;
  digits.store_head_run(text, length, i);
  for (; parse_detail::is_digit(c = at(i)); ++i) {
    if (digits.count < max_significant_decimal_digits) {
      digits.store(c);
    } else {
      ++adjustment;
    }
  }
  if (c != '.') goto after_mantissa;
  ++i;

fraction_digits:
  digit_found = true;
  point_seen = true;
  if (digits.count == 0) {
    const std::size_t zeros_from = i;
    while (at(i) == '0') ++i;
    adjustment -= static_cast<std::int64_t>(i - zeros_from);
  }
  {
    // Each stored fraction digit moves the point one place; dropped ones do not.
    const int stored_before = digits.count;
    digits.store_head_run(text, length, i);
    for (; parse_detail::is_digit(c = at(i)); ++i) {
      if (digits.count < max_significant_decimal_digits) digits.store(c);
    }
    adjustment -= digits.count - stored_before;
  }

after_mantissa:
  c = at(i);
  if (parse_detail::is_exponent_letter(c)) {
    mark = i;
    c = at(++i);
    if (c == '+' || c == '-') {
      exponent_negative = c == '-';
      c = at(++i);
    }
  } else if ((c == '+' || c == '-') && implicit_exponent) {
    mark = i;
    exponent_negative = c == '-';
    c = at(++i);
  } else {
    end = i;
    goto finished;
  }
  if (!parse_detail::is_digit(c)) {
    end = mark;
    goto finished;
  }
  // Exponent zeros and digits. Once the value passes the limit it stays at
  // the limit plus one and the remaining digits are skipped.
  exponent_given = true;
  for (; parse_detail::is_digit(c = at(i)); ++i) {
    if (exponent_value <= decimal_exponent_limit) {
      exponent_value = exponent_value * 10 + (c - '0');
      if (exponent_value > decimal_exponent_limit) exponent_value = decimal_exponent_limit + 1;
    }
  }
  end = i;

finished:
  result.end = end;
  if (!digit_found) {
    result.no_digits = true;
    return result;
  }
  if (digits.count == 0) return result;  // all zeros: a zero of the sign read

  // Trailing zeros of the digits are kept: they change neither the value nor
  // any range decision (an exponent pushed past a limit by them belongs to a
  // value that overflows or vanishes anyway).
  std::int64_t exponent = adjustment + (exponent_negative ? -exponent_value : exponent_value);
  if (!exponent_given) exponent += scale_factor;
  if (!point_seen) exponent -= implied_decimals;
  result.digits = digits.value();
  result.exponent = exponent;
  if (exponent > decimal_exponent_limit) result.overflow = true;
  if (exponent < -decimal_exponent_limit) {
    result.underflow = true;
    result.digits = 0;
  }
  return result;
}

}  // namespace edit
