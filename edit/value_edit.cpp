// Output value editing: integers and reals laid out in their list fields.
#include "edit/value_edit.h"

#include <bit>
#include <cstring>

#include "edit/binary32_decades.h"
#include "edit/digit_pairs.h"
#include "edit/power_of_ten_table.h"
#include "edit/real_to_decimal.h"
#include "edit/wide_arithmetic.h"

namespace edit {
namespace {

// Digits requested from the real-to-decimal conversion: the record is then
// rounded again to what is shown.
constexpr int record_digits = 17;

// Bounds that keep every text within max_edit_text characters.
constexpr int max_integer_minimum = max_edit_text - 1;  // sign and digits
constexpr int max_real_decimals = 20;                   // sign, 1 digit, point, 20, "E", sign, 4
constexpr int max_exponent_minimum = 4;

int clamp(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}

// The seven digits shown for a nonzero binary32 magnitude: its exact value
// rounded half up to 7 significant digits, which is what rounding the
// 17-digit record again at its 8th digit gives for every binary32 value.
struct seven_digits {
  std::uint32_t digits;  // 10^6 to 10^7 - 1
  int exponent;          // E of the value before the rounding: 10^(E-1) <= |x| < 10^E
  bool carried;          // the rounding reached 10^7: digits 10^6, one place higher
};

// From one 64x64-bit product with the high word of the power. Returns false
// in the rare case that the product's error band straddles the half; the
// record path then decides.
bool round_to_seven_digits(std::uint32_t magnitude_bits, seven_digits& out) {
  const auto field = static_cast<int>(magnitude_bits >> 23);
  const std::uint32_t fraction = magnitude_bits & 0x7fffffu;
  // |x| = M * 2^b, M normalised to 64 bits; 2^(b + 63) <= |x| < 2^(b + 64).
  std::uint64_t M;
  int b;
  if (field != 0) {
    M = static_cast<std::uint64_t>(fraction | 0x800000u) << 40;
    b = field - 150 - 40;
  } else {
    const int shift = leading_zeros64(fraction);
    M = static_cast<std::uint64_t>(fraction) << shift;
    b = -149 - shift;
  }
  // The decimal exponent, exactly: floor(log10 |x|) is that of 2^(b + 63) or
  // one more, and the table of decade thresholds tells which.
  const int floor_log = floor_log10_pow2(b + 63);
  const int E = floor_log + 1 +
                (magnitude_bits >= binary32_decades[floor_log + 1 - binary32_decade_low] ? 1 : 0);

  // y = |x| * 10^(7 - E) lies in [10^6, 10^7). With the power's high word H,
  // y = (P + e) * 2^-s with P = M * H and 0 <= e < 2^64, e = 0 when H is
  // exact (10^0 to 10^27). s is 103 to 108: the integer part and the
  // half-unit bit lie in P's high word.
  const int k = 7 - E;
  const power_of_ten& power = power_of_ten_entry(k);
  const uint128 product = static_cast<uint128>(M) * power.high;
  const auto high = static_cast<std::uint64_t>(product >> 64);
  const int s = -(b + power.binary_exponent + 64) - 64;  // fraction bits of the high word
  const auto whole = static_cast<std::uint32_t>(high >> s);
  const std::uint64_t rest = high & ((std::uint64_t{1} << s) - 1);
  const std::uint64_t half = std::uint64_t{1} << (s - 1);
  // Half up. The estimate rounds up once it reaches the half; below it, an
  // inexact power leaves the true value up to 2^64 units (one unit of the
  // high word's rest) higher, which decides only when rest + 1 < half.
  const bool exact = k >= 0 && power.low == 0;
  if (rest < half && !exact && rest + 1 == half) return false;
  std::uint32_t digits = whole + (rest >= half ? 1 : 0);
  out.carried = digits == 10000000u;
  if (out.carried) digits = 1000000u;
  out.digits = digits;
  out.exponent = E;
  return true;
}

// Writes "d.dddddd", the seven digits with the point after the first `before`
// of them and zeros after the seventh, at `out`; returns the length. Writes
// up to 24 bytes whatever the length.
int write_shown_digits(std::uint32_t digits, int before, char* out) {
  char shown[24];
  std::memset(shown, '0', sizeof shown);
  const std::uint32_t top = digits / 10000;  // 3 digits
  const std::uint32_t low = digits % 10000;
  shown[0] = static_cast<char>('0' + top / 100);
  std::memcpy(shown + 1, digit_pairs + 2 * (top % 100), 2);
  std::memcpy(shown + 3, digit_pairs + 2 * (low / 100), 2);
  std::memcpy(shown + 5, digit_pairs + 2 * (low % 100), 2);
  std::memcpy(out, shown, 16);
  out[before] = '.';
  std::memcpy(out + before + 1, shown + before, 8);
  return before + 1 + 6;
}

// The list-directed form of a single-precision value (6 decimals, automatic
// form, two-digit exponent), built from its seven digits. Returns -1 when
// they cannot be had from the quick product.
int edit_list_real(float value, bool plus_sign, char* out) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t magnitude = bits & 0x7fffffffu;
  int length = 0;
  if ((bits >> 31) != 0 && magnitude != 0) {
    out[length++] = '-';
  } else if (plus_sign) {
    out[length++] = '+';
  }
  if (magnitude == 0) {
    std::memcpy(out + length, "0.000000E+00", 12);
    return length + 12;
  }
  seven_digits seven;
  if (!round_to_seven_digits(magnitude, seven)) return -1;
  const int E = seven.exponent;
  if (E >= 1 && E <= 7) {  // fixed form; a carry adds a digit before the point
    return length + write_shown_digits(seven.digits, E + (seven.carried ? 1 : 0), out + length);
  }
  length += write_shown_digits(seven.digits, 1, out + length);
  const int shown_exponent = E - 1 + (seven.carried ? 1 : 0);
  const int magnitude_exponent = shown_exponent < 0 ? -shown_exponent : shown_exponent;
  out[length] = 'E';
  out[length + 1] = shown_exponent < 0 ? '-' : '+';
  std::memcpy(out + length + 2, digit_pairs + 2 * magnitude_exponent, 2);
  return length + 4;
}

}  // namespace

int edit_integer_value(std::int32_t value, const edit_descriptor& descriptor, char* out) {
  // The magnitude in unsigned arithmetic, so that -2147483648 needs no case.
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char reversed[10];
  int count = 0;
  for (; magnitude != 0; magnitude /= 10)
    reversed[count++] = static_cast<char>('0' + magnitude % 10);

  const int minimum = clamp(descriptor.digits, 0, max_integer_minimum);
  int length = 0;
  if (value < 0) {
    out[length++] = '-';
  } else if (descriptor.plus_sign && (minimum > 0 || count > 0)) {
    out[length++] = '+';
  }
  for (int i = count; i < minimum; ++i) out[length++] = '0';
  while (count > 0) out[length++] = reversed[--count];
  return length;
}

bool round_digit_string(decimal_record& record, int position) {
  if (position < 1) position = 1;
  if (record.digit_count <= position) return false;
  const char dropped = record.digits[position];
  record.digit_count = static_cast<std::uint8_t>(position);
  record.digits[position] = '\0';
  if (dropped < '5') {
    if (record.sign == '-') {
      bool all_zeros = true;
      for (int i = 0; i < position; ++i) all_zeros = all_zeros && record.digits[i] == '0';
      if (all_zeros) record.sign = ' ';
    }
    return false;
  }
  for (int i = position - 1; i >= 0; --i) {
    if (record.digits[i] != '9') {
      ++record.digits[i];
      return false;
    }
    record.digits[i] = '0';
  }
  // Every kept digit was a nine: "1" and p zeros, one decimal place higher.
  record.digits[0] = '1';
  record.digits[position] = '0';
  record.digits[position + 1] = '\0';
  record.digit_count = static_cast<std::uint8_t>(position + 1);
  ++record.exponent;
  return true;
}

int edit_real_value(float value, const edit_descriptor& descriptor, char* out) {
  if (descriptor.digits == list_real_descriptor.digits &&
      descriptor.width == list_real_descriptor.width &&
      descriptor.exponent_digits == list_real_descriptor.exponent_digits &&
      (std::bit_cast<std::uint32_t>(value) & 0x7f800000u) != 0x7f800000u) {
    const int length = edit_list_real(value, descriptor.plus_sign, out);
    if (length >= 0) return length;
  }
  decimal_record record = real_to_decimal(static_cast<double>(value), record_digits);
  int length = 0;
  if (record.status == 0) {  // not finite: the record's name of the value
    if (record.sign == '-') out[length++] = '-';
    for (int i = 0; i < record.digit_count; ++i) out[length++] = record.digits[i];
    return length;
  }

  // The form follows the record's exponent before any further rounding:
  // fixed when 0 < E < w - d - 1 (1 to 7 for the list descriptor), else
  // exponent form with one digit before the point. A fixed form that would
  // not fit the text area falls back to the exponent form.
  const int decimals = clamp(descriptor.digits, 0, max_real_decimals);
  const int E = record.exponent;
  bool fixed = 0 < E && E < descriptor.width - decimals - 1;
  if (fixed && 2 + (E + 1) + decimals > max_edit_text) fixed = false;
  int before = fixed ? E : 1;
  int total = before + decimals;

  const bool carry =
      round_digit_string(record, total < max_significant_digits ? total : max_significant_digits);
  if (carry && fixed) {
    ++before;
    ++total;
  }

  if (record.sign == '-') {
    out[length++] = '-';
  } else if (descriptor.plus_sign) {
    out[length++] = '+';
  }
  // The digits shown: the record's, then zeros. total is at most
  // 2 + max_real_decimals + E and fits the area (fixed form was checked).
  char shown[max_edit_text + 8];
  std::memset(shown, '0', sizeof shown);
  std::memcpy(shown, record.digits, record.digit_count);
  std::memcpy(out + length, shown, static_cast<std::size_t>(before));
  length += before;
  out[length++] = '.';
  std::memcpy(out + length, shown + before, static_cast<std::size_t>(total - before));
  length += total - before;
  if (fixed) return length;

  // The exponent shown is E minus the scale factor 1, or 0 for zero.
  const int shown_exponent = record.digits[0] == '0' ? record.exponent : record.exponent - 1;
  out[length++] = 'E';
  if (descriptor.exponent_digits == 2 && shown_exponent > -100 && shown_exponent < 100) {
    // The list-directed case: a sign and two digits.
    const int magnitude = shown_exponent < 0 ? -shown_exponent : shown_exponent;
    out[length++] = shown_exponent < 0 ? '-' : '+';
    out[length++] = static_cast<char>('0' + magnitude / 10);
    out[length++] = static_cast<char>('0' + magnitude % 10);
    return length;
  }
  edit_descriptor exponent_field = exponent_descriptor;
  exponent_field.digits = clamp(descriptor.exponent_digits, 0, max_exponent_minimum);
  length += edit_integer_value(shown_exponent, exponent_field, out + length);
  return length;
}

}  // namespace edit
