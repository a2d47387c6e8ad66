// The real-to-decimal conversion: the records of typical values, the names of
// values that are not finite, exact halves, and doubles compared with the
// exact decimal expansion.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "edit/real_to_decimal.h"
#include "tests/edit/decimal_text_generator.h"
#include "tests/edit/test_big_integer.h"

namespace {

using edit::max_record_digits;

struct record_case {
  std::uint64_t bits;  // binary64 pattern of the value
  int digits_asked;
  int exponent;
  char sign;
  const char* digits;
};

std::uint64_t widened(std::uint32_t float_bits) {
  return std::bit_cast<std::uint64_t>(static_cast<double>(std::bit_cast<float>(float_bits)));
}

void expect_record(const record_case& c) {
  const edit::decimal_record r =
      edit::real_to_decimal(std::bit_cast<double>(c.bits), c.digits_asked);
  SCOPED_TRACE(testing::Message() << "bits " << std::hex << c.bits << std::dec << " digits "
                                  << c.digits_asked);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.exponent, c.exponent);
  EXPECT_EQ(r.sign, c.sign);
  EXPECT_EQ(std::string(r.digits, r.digit_count), c.digits);
  EXPECT_EQ(r.digits[r.digit_count], '\0');
}

// A row is named by its binary64 pattern and the digits asked, as
// Bits4018000000000000Digits17.
std::string record_name(const testing::TestParamInfo<record_case>& row) {
  char name[48];
  std::snprintf(name, sizeof name, "Bits%016llXDigits%d",
                static_cast<unsigned long long>(row.param.bits), row.param.digits_asked);
  return name;
}

class RealToDecimalRecord : public testing::TestWithParam<record_case> {};

TEST_P(RealToDecimalRecord, DigitsAndExponent) {
  expect_record(GetParam());
}

const record_case typical_rows[] = {
    {widened(0x40C00000), 17, 1, ' ', "6"},
    {widened(0xC0C00000), 17, 1, '-', "6"},
    {widened(0x3F000000), 17, 0, ' ', "5"},
    {widened(0x00000000), 17, 0, ' ', "0"},
    {widened(0x80000000), 17, 0, ' ', "0"},
    {widened(0x501502F9), 17, 11, ' ', "1"},
    {widened(0x3F810000), 17, 1, ' ', "10078125"},
    {widened(0x3DCCCCCD), 17, 0, ' ', "10000000149011612"},
    {widened(0x3727C5AC), 17, -5, ' ', "99999997473787516"},
    {widened(0x7F7FFFFF), 17, 39, ' ', "34028234663852886"},
    {widened(0x00000001), 17, -44, ' ', "14012984643248171"},
};

INSTANTIATE_TEST_SUITE_P(TypicalValues, RealToDecimalRecord, testing::ValuesIn(typical_rows),
                         record_name);

TEST(RealToDecimal, PowersOfTenHaveOneDigit) {
  double power = 1;
  for (int e = 1; e <= 22; ++e) {
    expect_record({std::bit_cast<std::uint64_t>(power), 17, e, ' ', "1"});
    power *= 10;
  }
}

// 128.000030517578125 has 18 significant digits ending in 5: the exact
// evaluation rounds the tie half up at the 17th.
const record_case exact_half_rows[] = {
    {widened(0x43000002), 17, 3, ' ', "12800003051757813"},
    {std::bit_cast<std::uint64_t>(1008.23553466796875), 17, 4, ' ', "10082355346679688"},
    {std::bit_cast<std::uint64_t>(1.0078125), 7, 1, ' ', "1007813"},
    {std::bit_cast<std::uint64_t>(-1.0078125), 7, 1, '-', "1007813"},
    {std::bit_cast<std::uint64_t>(2.5), 1, 1, ' ', "3"},
    {std::bit_cast<std::uint64_t>(0.25), 1, 0, ' ', "3"},
    {std::bit_cast<std::uint64_t>(9.5), 1, 2, ' ', "1"},  // carries into a new digit
    {std::bit_cast<std::uint64_t>(0.9990234375), 3, 0, ' ', "999"},
    {std::bit_cast<std::uint64_t>(0.9990234375), 2, 1, ' ', "1"},
};

INSTANTIATE_TEST_SUITE_P(ExactHalvesRoundUp, RealToDecimalRecord,
                         testing::ValuesIn(exact_half_rows), record_name);

TEST(RealToDecimal, DigitCountIsClamped) {
  // 0.1 in binary64 is 0.1000000000000000055511151231257827...
  expect_record({std::bit_cast<std::uint64_t>(0.1), 30, 0, ' ', "100000000000000005551"});
  expect_record({std::bit_cast<std::uint64_t>(0.1), 21, 0, ' ', "100000000000000005551"});
  expect_record({std::bit_cast<std::uint64_t>(0.1), 0, 0, ' ', "1"});
  expect_record({std::bit_cast<std::uint64_t>(2.0 / 3.0), -5, 0, ' ', "7"});
}

struct name_case {
  std::uint64_t bits;
  char sign;
  const char* name;
};

class RealToDecimalName : public testing::TestWithParam<name_case> {};

TEST_P(RealToDecimalName, ValuesThatAreNotFinite) {
  const name_case& c = GetParam();
#if defined(__i386__) && !defined(__SSE2_MATH__)
  // Passing a double through an x87 register quiets a signaling NaN, so on
  // that processor such a value cannot reach the conversion.
  if (std::string(c.name) == "1#SNAN") GTEST_SKIP() << "a signaling NaN cannot reach it here";
#endif
  const edit::decimal_record r = edit::real_to_decimal(std::bit_cast<double>(c.bits), 17);
  EXPECT_EQ(r.status, 0) << c.name;
  EXPECT_EQ(r.exponent, 1) << c.name;
  EXPECT_EQ(r.sign, c.sign) << c.name;
  EXPECT_EQ(std::string(r.digits, r.digit_count), c.name);
}

// Each row is named by its binary64 pattern, as Bits7FF0000000000000.
INSTANTIATE_TEST_SUITE_P(RealToDecimal, RealToDecimalName,
                         testing::Values(name_case{0x7FF0000000000000u, ' ', "1#INF"},
                                         name_case{0xFFF0000000000000u, '-', "1#INF"},
                                         name_case{0x7FF0000000000001u, ' ', "1#SNAN"},
                                         name_case{0xFFF4000000000000u, '-', "1#SNAN"},
                                         name_case{0xFFF8000000000000u, '-', "1#IND"},
                                         name_case{0x7FF8000000000000u, ' ', "1#QNAN"},
                                         name_case{0xFFF8000000000001u, '-', "1#QNAN"}),
                         [](const testing::TestParamInfo<name_case>& row) {
                           char name[32];
                           std::snprintf(name, sizeof name, "Bits%016llX",
                                         static_cast<unsigned long long>(row.param.bits));
                           return std::string(name);
                         });

// The record from the exact decimal expansion: its first n digits rounded
// half up, trailing zeros dropped.
record_case expected_record(double value, int n) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int field = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t m = field != 0 ? (fraction | (std::uint64_t{1} << 52)) : fraction;
  const int e = field != 0 ? field - 1075 : -1074;
  test_reference::exact_decimal x = test_reference::exact_decimal_of(m, e);
  std::string d = x.digits;
  int exponent = x.exponent;
  if (static_cast<int>(d.size()) > n) {
    const bool up = d[static_cast<std::size_t>(n)] >= '5';
    d.resize(static_cast<std::size_t>(n));
    if (up) {
      std::size_t i = d.size();
      while (i > 0 && d[i - 1] == '9') d[--i] = '0';
      if (i == 0) {
        d = std::string(1, '1') + d;
        ++exponent;
      } else {
        ++d[i - 1];
      }
    }
  }
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  static thread_local std::string storage;
  storage = d;
  return {bits, n, exponent, (bits >> 63) != 0 ? '-' : ' ', storage.c_str()};
}

// The promise at every digit count from 1 to 21: a value whose exact
// expansion has one digit more than asked, a 5, rounds up, and its two
// neighbours round down and up. Such ties are 5^k * 2^j (k >= 1): odd
// multiples of 5 whose expansion ends there, from 25 (one digit: "3") to
// 2^-31 (22 digits).
TEST(RealToDecimal, TiesAndTheirNeighboursAtEveryDigitCount) {
  int ties_at[max_record_digits + 2] = {};
  double five_power = 1;
  for (int k = 1; k <= 22; ++k) {
    five_power *= 5;  // exact: 5^22 < 2^53
    for (int j = -60; j <= 30; ++j) {
      const double tie = std::ldexp(five_power, j);
      const auto bits = std::bit_cast<std::uint64_t>(tie);
      const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
      const int e = static_cast<int>((bits >> 52) & 0x7ff) - 1075;
      const std::string digits = test_reference::exact_decimal_of(m, e).digits;
      const int n = static_cast<int>(digits.size()) - 1;
      if (n < 1 || n > max_record_digits || digits.back() != '5') continue;
      ++ties_at[n];
      for (const double v : {tie, -tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)}) {
        expect_record(expected_record(v, n));
      }
      if (HasFailure()) return;
    }
  }
  for (int n = 1; n <= max_record_digits; ++n) EXPECT_GT(ties_at[n], 0) << "no tie at " << n;
}

// 25 at one digit is 3E2, as 2.5 is 3 and 0.25 is 0.3: the three paths of the
// rounding (an integer part of two digits, one digit, a fraction).
TEST(RealToDecimal, TwentyFiveAtOneDigit) {
  expect_record({std::bit_cast<std::uint64_t>(25.0), 1, 2, ' ', "3"});
  expect_record({std::bit_cast<std::uint64_t>(-25.0), 1, 2, '-', "3"});
  expect_record({std::bit_cast<std::uint64_t>(2.5), 1, 1, ' ', "3"});
  expect_record({std::bit_cast<std::uint64_t>(0.25), 1, 0, ' ', "3"});
  expect_record({std::bit_cast<std::uint64_t>(24.999999999999996), 1, 2, ' ', "2"});
}

TEST(RealToDecimal, SeededDoublesAgreeWithExactExpansion) {
  test_reference::decimal_text_generator random(77);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random.random();
    if (((bits >> 52) & 0x7ff) == 0x7ff) continue;
    if (i % 4 == 0) bits &= 0x800fffffffffffffu;                   // subnormals
    if (i % 4 == 1) bits &= 0xffffffffe0000000u | (bits & 0xfff);  // short significands: ties
    const double value = std::bit_cast<double>(bits);
    if (value == 0) continue;
    const int n = 1 + static_cast<int>(random.below(21));
    expect_record(expected_record(value, n));
    if (HasFailure()) break;
  }
}

}  // namespace
