// Reading the repeat count of a list-directed input value.
#include "edit/repeat_count.h"

#include <cstring>

namespace edit {

namespace {

// The value of `c` as a digit of any radix up to 36, or 36 when it is none.
unsigned digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a') + 10;
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A') + 10;
  return 36;
}

constexpr std::uint64_t max_magnitude = 2147483647;    // decimal form
constexpr std::uint64_t max_radix_value = 0xFFFFFFFF;  // radix form: any 32 bits

}  // namespace

repeat_count_result read_repeat_count(const char* text, std::size_t length) {
  static constexpr char most_negative[] = "-2147483648";
  if (length == sizeof most_negative - 1 && std::memcmp(text, most_negative, length) == 0) {
    return {0, INT32_MIN};
  }

  std::size_t i = 0;
  bool negative = false;
  bool signed_text = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    signed_text = true;
    ++i;
  }

  // Decimal digits, or the radix in front of a "#". Each step stays below
  // 2^63: the accumulator never exceeds 2147483647 before it is multiplied.
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (; i < length && text[i] != '#'; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return {error_number::invalid_integer, 0};
    value = value * 10 + static_cast<unsigned>(c - '0');
    ++digits;
    if (value > max_magnitude) return {error_number::integer_overflow, 0};
  }
  if (i == length) {
    const auto magnitude = static_cast<std::int32_t>(value);
    return {0, negative ? -magnitude : magnitude};
  }

  // The radix form: the radix is unsigned decimal digits, or nothing for 16.
  if (signed_text) return {error_number::illegal_radix, 0};
  const std::uint64_t radix = digits == 0 ? 16 : value;
  if (radix < 2 || radix > 36) return {error_number::illegal_radix, 0};
  value = 0;
  for (++i; i < length; ++i) {
    const char c = text[i];
    if (c == '#') return {error_number::multiple_radix, 0};
    const unsigned d = digit_value(c);
    if (d >= radix) return {error_number::invalid_integer, 0};
    value = value * radix + d;
    if (value > max_radix_value) return {error_number::integer_overflow, 0};
  }
  // 2^31 and above stand for negative counts.
  return {0, static_cast<std::int32_t>(static_cast<std::uint32_t>(value))};
}

}  // namespace edit
