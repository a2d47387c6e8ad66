#include "edit/decimal_parse.h"

namespace edit {
namespace {

inline bool is_digit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}
inline bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}
inline bool is_skipped_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Up to 24 significant digits: the first 19 in one word (10^19 < 2^64), the
// other five in a second.
struct digit_store {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::uint64_t tail_scale = 1;
  int count = 0;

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

}  // namespace

// The states of the reading machine follow each other down the function: the
// mantissa (start, after sign, point first, leading zeros, integer digits,
// fraction digits), then the exponent (exponent letter or sign exponent,
// exponent sign, exponent zeros, exponent digits). "Giving back" a character
// is leaving `i` on it; "going back to the mark" is ending at `mark`.
parsed_decimal parse_decimal(const char* text, std::size_t length, int scale_factor,
                             int implied_decimals, bool implicit_exponent) {
  parsed_decimal result;
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < length ? text[k] : '\0'; };
  while (i < length && is_skipped_space(text[i])) ++i;
  std::size_t mark = i;

  digit_store digits;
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
    if (!is_digit(c) && c != '.') {
      end = mark;
      goto finished;
    }
  }
  if (c == '.') {  // point first: a digit must follow
    if (!is_digit(at(i + 1))) {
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
    if (!is_digit(c)) goto after_mantissa;
  } else if (!is_digit(c)) {
    end = i;
    goto finished;
  }

  // Integer digits, the first of them nonzero.
  digit_found = true;
  for (; is_digit(c = at(i)); ++i) {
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
  for (; is_digit(c = at(i)); ++i) {
    if (digits.count == 0 && c == '0') {
      --adjustment;
    } else if (digits.count < max_significant_decimal_digits) {
      digits.store(c);
      --adjustment;
    }
  }

after_mantissa:
  c = at(i);
  if (is_exponent_letter(c)) {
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
  if (!is_digit(c)) {
    end = mark;
    goto finished;
  }
  // Exponent zeros and digits. Once the value passes the limit it stays at
  // the limit plus one and the remaining digits are skipped.
  exponent_given = true;
  for (; is_digit(c = at(i)); ++i) {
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
