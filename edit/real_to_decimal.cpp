// Binary to decimal: the significant digits of a binary64 value, rounded half
// up once at the digit asked for.
#include "edit/real_to_decimal.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "edit/digit_pairs.h"
#include "edit/exact_compare.h"
#include "edit/power_of_ten_table.h"
#include "edit/wide_arithmetic.h"

namespace edit {
namespace {

// Writes the `count` decimal digits of `value` (value < 10^count <= 10^19),
// eight at a time from the right so that the divisions do not form one
// long chain.
void write_digits(std::uint64_t value, int count, char* out) {
  char* p = out + count;
  while (count >= 8) {
    auto chunk = static_cast<std::uint32_t>(value % 100000000u);
    value /= 100000000u;
    const std::uint32_t high = chunk / 10000;
    const std::uint32_t low = chunk % 10000;
    std::memcpy(p - 2, digit_pairs + 2 * (low % 100), 2);
    std::memcpy(p - 4, digit_pairs + 2 * (low / 100), 2);
    std::memcpy(p - 6, digit_pairs + 2 * (high % 100), 2);
    std::memcpy(p - 8, digit_pairs + 2 * (high / 100), 2);
    p -= 8;
    count -= 8;
  }
  auto rest = static_cast<std::uint32_t>(value);
  while (count >= 2) {
    p -= 2;
    std::memcpy(p, digit_pairs + 2 * (rest % 100), 2);
    rest /= 100;
    count -= 2;
  }
  if (count == 1) *--p = static_cast<char>('0' + rest);
}

void set_digits(decimal_record& record, const char* text) {
  const auto length = std::strlen(text);
  std::memcpy(record.digits, text, length + 1);
  record.digit_count = static_cast<std::uint8_t>(length);
}

void set_not_finite(decimal_record& record, bool negative, std::uint64_t fraction) {
  record.status = 0;
  record.exponent = 1;
  record.sign = negative ? '-' : ' ';
  // The quiet bit is the top fraction bit; the indefinite NaN is the negative
  // quiet NaN with no other fraction bit.
  constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 51;
  if (fraction == 0) {
    set_digits(record, "1#INF");
  } else if ((fraction & quiet_bit) == 0) {
    set_digits(record, "1#SNAN");
  } else if (negative && fraction == quiet_bit) {
    set_digits(record, "1#IND");
  } else {
    set_digits(record, "1#QNAN");
  }
}

}  // namespace

decimal_record real_to_decimal(double value, int significant_digits) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  decimal_record record;
  if (biased == 0x7ff) {
    set_not_finite(record, negative, fraction);
    return record;
  }
  if (biased == 0 && fraction == 0) {
    record.digits[0] = '0';
    record.digit_count = 1;
    return record;
  }
  record.sign = negative ? '-' : ' ';
  int m = significant_digits;
  if (m < 1) m = 1;
  if (m > max_record_digits) m = max_record_digits;

  // Step 1: |x| = M * 2^b with M normalised to 64 bits.
  std::uint64_t M;
  int b;
  if (biased != 0) {
    M = ((std::uint64_t{1} << 52) | fraction) << 11;
    b = biased - 1075 - 11;
  } else {
    const int shift = leading_zeros64(fraction);
    M = fraction << shift;
    b = -1074 - shift;
  }

  // Step 2: 2^(b+63) <= |x| < 2^(b+64) gives the decimal exponent E0 of
  // 2^(b+63); the exponent E of |x| is E0 or E0 + 1.
  const int E0 = floor_log10_pow2(b + 63) + 1;
  const int k = m - E0;  // y = |x| * 10^k lies in [10^(m-1), 10^(m+1))

  // Step 3: y = (P + e) * 2^-shift, P = M * T (192 bits, at least 2^190),
  // 0 <= e < 2^64 and e = 0 for an exact power. y < 2^74 puts the binary
  // point at bit 116 or above: y's integer part comes from the top 128 bits.
  const power_of_ten& power = power_of_ten_entry(k);
  const uint128 low = static_cast<uint128>(M) * power.low;
  const uint128 high = static_cast<uint128>(M) * power.high;
  const uint128 top = high + (low >> 64);           // P >> 64
  const int s = -(b + power.binary_exponent) - 64;  // 52 to 127
  uint128 y = top >> s;
  const uint128 fraction_mask = (uint128{1} << s) - 1;
  const uint128 rest = top & fraction_mask;  // the fraction of y, less its lowest 64 bits
  const uint128 half = uint128{1} << (s - 1);
  const bool exact = power_of_ten_is_exact(k);

  // Step 4: round half up to m digits. Below 10^m the rest decides against
  // the half, up when the estimate already reaches it, down when even the
  // estimate plus its error stays below. At 10^m or above, E = E0 + 1 and the
  // digit dropped by dividing y by ten decides, so y's integer part must be
  // exact: the error can carry into it only when the rest is all ones.
  const uint128 limit = power_of_ten_128(m);
  uint128 digits;
  int exponent;
  if (y >= limit) {
    if (!exact && rest == fraction_mask && compare_scaled(M, b + k, k, y + 1, 0, 0) >= 0) ++y;
    exponent = E0 + 1;
    if ((y >> 64) == 0) {
      const auto y64 = static_cast<std::uint64_t>(y);
      digits = y64 / 10 + (y64 % 10 >= 5 ? 1 : 0);
    } else {
      digits = y / 10 + (y % 10 >= 5 ? 1 : 0);
    }
  } else {
    bool up;
    if (rest >= half) {
      up = true;
    } else if (exact || rest + 1 < half) {
      up = false;
    } else {
      up = compare_scaled(M, b + k + 1, k, 2 * y + 1, 0, 0) >= 0;
    }
    exponent = E0;
    digits = y + (up ? 1 : 0);
  }
  int count = m;
  if (digits == limit) {  // all nines carried into a new leading digit
    digits = 1;
    count = 1;
    ++exponent;
  }

  // Step 5: the digits, trailing zeros dropped.
  if ((digits >> 64) == 0) {
    write_digits(static_cast<std::uint64_t>(digits), count, record.digits);
  } else {  // 20 or 21 digits
    constexpr auto ten_19 = static_cast<std::uint64_t>(power_of_ten_128(19));
    write_digits(static_cast<std::uint64_t>(digits / ten_19), count - 19, record.digits);
    write_digits(static_cast<std::uint64_t>(digits % ten_19), 19, record.digits + count - 19);
  }
  while (count > 1 && record.digits[count - 1] == '0') --count;
  record.digits[count] = '\0';
  record.digit_count = static_cast<std::uint8_t>(count);
  record.exponent = static_cast<std::int16_t>(exponent);
  return record;
}

}  // namespace edit
