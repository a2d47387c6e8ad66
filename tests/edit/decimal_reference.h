// An independent reference for the decimal-to-real conversion: the accepted
// syntax read as a grammar (longest valid prefix), the value evaluated as an
// exact rational with big integers, the halves of the binary64 rounding sent
// toward zero by an exact remainder test, and the final binary32 rounding and
// range test done by the host's IEEE arithmetic.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tests/edit/test_big_integer.h"

namespace test_reference {

struct conversion_outcome {
  int error;           // 0, 6102, 6103 or 6104
  std::uint32_t bits;  // binary32 pattern when error is 0
};

// Binary64 rounding of digits * 10^exponent (digits nonzero, at most 24
// decimal digits) with halves toward zero. Returns the magnitude as a double,
// infinity when it rounds to 2^1024 or more.
inline double reference_binary64(const std::string& digits, int exponent) {
  // Outside these bounds the answer needs no arithmetic: 10^309 > 2^1024, and
  // 10^24 * 10^-400 is far below 2^-1075.
  if (exponent > 330) return INFINITY;
  if (exponent < -400) return 0.0;
  big_integer numerator = big_integer::from_decimal(digits);
  big_integer denominator(1);
  if (exponent >= 0) {
    numerator.multiply(big_integer::power(10, exponent));
  } else {
    denominator = big_integer::power(10, -exponent);
  }
  // Choose s with numerator * 2^s / denominator in [2^54, 2^56).
  const int s = 55 - (numerator.bit_length() - denominator.bit_length());
  if (s >= 0) {
    numerator.shift_left(s);
  } else {
    denominator.shift_left(-s);
  }
  const small_quotient q = divide_to_small(numerator, denominator);
  // value = (q + r) * 2^-s with 0 <= r < 1. Keep 53 bits; at least 54 are there.
  const int length = 64 - __builtin_clzll(q.quotient);
  const int binary_exponent = length - 1 - s;  // floor(log2(value))
  if (binary_exponent < -1022) return 0.0;     // ends as a binary32 zero in any case
  const int dropped = length - 53;
  std::uint64_t kept = q.quotient >> dropped;
  const std::uint64_t rest = q.quotient & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  if (rest > half || (rest == half && q.remainder)) ++kept;
  const double result = std::ldexp(static_cast<double>(kept), dropped - s);
  return result;
}

inline conversion_outcome reference_decimal_to_real(std::string_view text) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  while (i < text.size() && std::strchr(" \t\r\n", text[i]) != nullptr && text[i] != '\0') ++i;
  const auto peek = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };

  // Mantissa: [sign] digits [. digits], with at least one digit in all.
  bool negative = false;
  if (peek(i) == '+' || peek(i) == '-') negative = text[i++] == '-';
  std::string integer_part;
  std::string fraction_part;
  while (is_digit(peek(i))) integer_part.push_back(text[i++]);
  bool point = false;
  if (peek(i) == '.') {
    std::size_t j = i + 1;
    while (is_digit(peek(j))) fraction_part.push_back(text[j++]);
    if (!integer_part.empty() || !fraction_part.empty()) {
      point = true;
      i = j;
    }
  }
  (void)point;
  if (integer_part.empty() && fraction_part.empty()) return {6103, 0};

  // Exponent: a letter with an optional sign, or a bare sign, then digits.
  std::string exponent_digits;
  bool exponent_negative = false;
  {
    std::size_t j = i;
    const char c = peek(j);
    bool started = false;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++j;
      if (peek(j) == '+' || peek(j) == '-') exponent_negative = text[j++] == '-';
      started = true;
    } else if (c == '+' || c == '-') {
      exponent_negative = c == '-';
      ++j;
      started = true;
    }
    if (started && is_digit(peek(j))) {
      while (is_digit(peek(j))) exponent_digits.push_back(text[j++]);
      i = j;
    }
  }
  const bool junk = i < text.size();

  // The explicit exponent saturates at 5201.
  long long exponent_value = 0;
  for (char c : exponent_digits) {
    exponent_value = exponent_value * 10 + (c - '0');
    if (exponent_value > 5200) {
      exponent_value = 5201;
      break;
    }
  }

  // Significant digits, truncated to 24, trailing zeros moved to the exponent.
  std::string all = integer_part + fraction_part;
  const std::size_t first = all.find_first_not_of('0');
  bool overflow = false;
  double magnitude = 0.0;
  if (first != std::string::npos) {
    std::string significant = all.substr(first);
    long long exponent = -static_cast<long long>(fraction_part.size());
    if (significant.size() > 24) {
      exponent += static_cast<long long>(significant.size() - 24);
      significant.resize(24);
    }
    while (significant.back() == '0') {
      significant.pop_back();
      ++exponent;
    }
    exponent += exponent_negative ? -exponent_value : exponent_value;
    if (exponent > 5200) {
      overflow = true;
    } else if (exponent >= -5200) {
      magnitude = reference_binary64(significant, static_cast<int>(exponent));
      overflow = std::isinf(magnitude);
    }
  }
  if (overflow) return {6102, 0};
  if (junk) return {6103, 0};
  if (magnitude > 0x1.fffffe0000001p+127) return {6104, 0};
  float value = static_cast<float>(magnitude);
  if (negative) value = -value;
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return {0, bits};
}

}  // namespace test_reference
