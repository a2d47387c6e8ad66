// The generated power-of-ten table and the decimal exponent estimate, checked
// with big integers.
#include <gtest/gtest.h>

#include <cstdint>

#include "edit/power_of_ten_table.h"
#include "edit/wide_arithmetic.h"
#include "tests/edit/test_big_integer.h"

namespace {

using test_reference::big_integer;

// Sign of a * 2^i * 10^j - c * 2^k * 10^l, negative powers moved across.
int compare_scaled(big_integer a, int i, int j, big_integer c, int k, int l) {
  const int two = i - k;
  const int ten = j - l;
  if (two > 0) a.shift_left(two);
  if (two < 0) c.shift_left(-two);
  if (ten > 0) a.multiply(big_integer::power(10, ten));
  if (ten < 0) c.multiply(big_integer::power(10, -ten));
  return compare(a, c);
}

big_integer from_words(std::uint64_t high, std::uint64_t low) {
  big_integer value(high);
  value.shift_left(32);
  value.multiply_add(1, static_cast<std::uint32_t>(low >> 32));
  value.shift_left(32);
  value.multiply_add(1, static_cast<std::uint32_t>(low));
  return value;
}

// T * 2^b <= 10^q < (T + 1) * 2^b with T normalised, equal exactly where the
// table says it is exact.
TEST(PowerOfTenTable, EveryEntryIsTheTruncatedPower) {
  for (int q = edit::power_table_low; q <= edit::power_table_high; ++q) {
    const edit::power_of_ten& p = edit::power_of_ten_entry(q);
    ASSERT_NE(p.high >> 63, 0u) << q;
    const big_integer t = from_words(p.high, p.low);
    big_integer next = t;
    next.multiply_add(1, 1);
    const int below = compare_scaled(t, p.binary_exponent, 0, big_integer(1), 0, q);
    EXPECT_LE(below, 0) << q;
    EXPECT_GT(compare_scaled(next, p.binary_exponent, 0, big_integer(1), 0, q), 0) << q;
    EXPECT_EQ(below == 0, edit::power_of_ten_is_exact(q)) << q;
  }
}

// 10^f <= 2^e < 10^(f+1) for f = floor_log10_pow2(e) over the range used.
TEST(PowerOfTenTable, DecimalExponentOfPowersOfTwo) {
  for (int e = -1140; e <= 1100; ++e) {
    const int f = edit::floor_log10_pow2(e);
    EXPECT_GE(compare_scaled(big_integer(1), e, 0, big_integer(1), 0, f), 0) << e;
    EXPECT_LT(compare_scaled(big_integer(1), e, 0, big_integer(1), 0, f + 1), 0) << e;
  }
}

}  // namespace
