// An independent reference for the text of a binary32 value in a
// list-directed record: the exact value m * 2^e rounded half up to 7
// significant digits with 128-bit integers, then laid out by the form rule
// (fixed form for decimal exponents 1 to 7, else one digit, six decimals and
// a signed two-digit exponent). Fast enough to walk all 2^32 patterns.
#pragma once

#include <cmath>
#include <cstdint>

#include "edit/wide_arithmetic.h"

namespace test_reference {

using uint128_t = edit::uint128;

struct seven_digits {
  std::uint32_t digits;  // 10^6 to 10^7 - 1; 0 for zero
  int exponent;          // E of the exact value: 10^(E-1) <= |x| < 10^E
  bool carried;          // rounding turned 9999999 into 10000000
};

// floor(m * 2^e * 10^k) and whether the rest is at least one half.
inline bool scaled_floor(std::uint32_t m, int e, int k, uint128_t& floor, bool& half_or_more) {
  if (k >= 0) {
    uint128_t n = m;
    for (int i = 0; i < k; ++i) {
      if (n > ~uint128_t{0} / 5) return false;
      n *= 5;
    }
    const int t = e + k;
    if (t >= 0) {
      if (t >= 64 || (n >> (127 - t)) != 0) return false;
      floor = n << t;
      half_or_more = false;
    } else if (-t >= 128) {
      floor = 0;
      half_or_more = false;
    } else {
      const int j = -t;
      floor = n >> j;
      const uint128_t rest = n & ((static_cast<uint128_t>(1) << j) - 1);
      half_or_more = rest >= (static_cast<uint128_t>(1) << (j - 1));
    }
    return true;
  }
  if (e < 0) return false;  // values of 10^7 and more have e >= 0
  const uint128_t n = static_cast<uint128_t>(m) << e;
  uint128_t divisor = 1;
  for (int i = 0; i < -k; ++i) divisor *= 10;
  floor = n / divisor;
  half_or_more = 2 * (n % divisor) >= divisor;
  return true;
}

// Returns false if the arithmetic would not fit (the test counts that as a failure).
inline bool round_to_seven(std::uint32_t magnitude_bits, seven_digits& out) {
  const std::uint32_t field = magnitude_bits >> 23;
  const std::uint32_t fraction = magnitude_bits & 0x7fffffu;
  if (field == 0 && fraction == 0) {
    out = {0, 0, false};
    return true;
  }
  const std::uint32_t m = field != 0 ? (fraction | 0x800000u) : fraction;
  const int e = field != 0 ? static_cast<int>(field) - 150 : -149;
  int k = 7 - (static_cast<int>(std::floor(std::log10(std::ldexp(static_cast<double>(m), e)))) + 1);
  for (int attempt = 0; attempt < 4; ++attempt) {
    uint128_t floor = 0;
    bool half_or_more = false;
    if (!scaled_floor(m, e, k, floor, half_or_more)) return false;
    if (floor >= 10000000) {
      --k;
    } else if (floor < 1000000) {
      ++k;
    } else {
      std::uint32_t digits = static_cast<std::uint32_t>(floor) + (half_or_more ? 1 : 0);
      const int exponent = 7 - k;
      const bool carried = digits == 10000000;
      if (carried) digits = 1000000;
      out = {digits, exponent, carried};
      return true;
    }
  }
  return false;
}

// The text of the magnitude; returns its length (a negative value's text is
// "-" and this one).
inline int reference_edit_magnitude(std::uint32_t magnitude_bits, char* out, bool& ok) {
  seven_digits r{};
  ok = round_to_seven(magnitude_bits, r);
  char seven[7];
  std::uint32_t d = r.digits;
  for (int i = 6; i >= 0; --i) {
    seven[i] = static_cast<char>('0' + d % 10);
    d /= 10;
  }
  int n = 0;
  if (r.exponent >= 1 && r.exponent <= 7) {
    const int before = r.exponent + (r.carried ? 1 : 0);
    const int total = before + 6;
    for (int i = 0; i < total; ++i) {
      if (i == before) out[n++] = '.';
      out[n++] = i < 7 ? seven[i] : '0';
    }
    return n;
  }
  out[n++] = seven[0];
  out[n++] = '.';
  for (int i = 1; i < 7; ++i) out[n++] = seven[i];
  int shown = r.digits == 0 ? 0 : r.exponent + (r.carried ? 1 : 0) - 1;
  out[n++] = 'E';
  out[n++] = shown < 0 ? '-' : '+';
  if (shown < 0) shown = -shown;
  out[n++] = static_cast<char>('0' + shown / 10);
  out[n++] = static_cast<char>('0' + shown % 10);
  return n;
}

}  // namespace test_reference
