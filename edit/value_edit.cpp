// Output value editing: integers and reals laid out in their list fields.
#include "edit/value_edit.h"

#include <cstring>

#include "edit/real_to_decimal.h"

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
  bool fixed = false;
  if (descriptor.form == real_form::automatic) {
    fixed = 0 < E && E < descriptor.width - decimals - 1;
  } else if (descriptor.form == real_form::fixed) {
    fixed = 0 < E;
  }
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
