// Output value editing: the texts of integers and reals, the rounding of a
// digit string, and a sample of binary32 values against the reference.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "edit/real_to_decimal.h"
#include "edit/value_edit.h"
#include "tests/edit/float_edit_reference.h"

namespace {

std::string edit_real(std::uint32_t bits,
                      const edit::edit_descriptor& d = edit::list_real_descriptor) {
  char out[edit::max_edit_text];
  const int n = edit::edit_real_value(std::bit_cast<float>(bits), d, out);
  return std::string(out, static_cast<std::size_t>(n));
}

std::string edit_integer(std::int32_t value, const edit::edit_descriptor& d) {
  char out[edit::max_edit_text];
  const int n = edit::edit_integer_value(value, d, out);
  return std::string(out, static_cast<std::size_t>(n));
}

// A row's name from its text: signs spelt out, as names take letters,
// digits and '_' only.
std::string name_of(const std::string& text) {
  std::string name;
  for (const char c : text) name += c == '-' ? "Minus" : c == '+' ? "Plus" : std::string(1, c);
  return name;
}

struct real_case {
  std::uint32_t bits;
  const char* text;
};

class EditRealForm : public testing::TestWithParam<real_case> {};

// Texts are compared with a "|" after them so that a stray blank shows.
TEST_P(EditRealForm, FixedOrExponentFormBySize) {
  const real_case& c = GetParam();
  EXPECT_EQ(edit_real(c.bits) + "|", std::string(c.text) + "|") << std::hex << c.bits;
}

// Each row is named by its bit pattern, as Bits40C00000.
INSTANTIATE_TEST_SUITE_P(
    EditRealValue, EditRealForm,
    testing::Values(real_case{0x40C00000, "6.000000"}, real_case{0xC0C00000, "-6.000000"},
                    real_case{0x40400000, "3.000000"}, real_case{0x3F000000, "5.000000E-01"},
                    real_case{0x4996B438, "1234567.000000"},
                    real_case{0xC996B438, "-1234567.000000"},
                    real_case{0x4B18967F, "9999999.000000"}, real_case{0x4B189680, "1.000000E+07"},
                    real_case{0x501502F9, "1.000000E+10"}, real_case{0x3727C5AC, "1.000000E-05"},
                    real_case{0x00000000, "0.000000E+00"}, real_case{0x80000000, "0.000000E+00"},
                    real_case{0x3F800000, "1.000000"}, real_case{0x3F810000, "1.007813"},
                    real_case{0x3FFFFFFF, "2.000000"}, real_case{0x4145FD6A, "12.374370"},
                    real_case{0x42C7FFFF, "99.999990"}, real_case{0x42F6E979, "123.456000"},
                    real_case{0x4640E6B6, "12345.680000"}, real_case{0x3DCCCCCD, "1.000000E-01"},
                    real_case{0x3F7FFFFF, "9.999999E-01"}, real_case{0x7F7FFFFF, "3.402823E+38"},
                    real_case{0x00000001, "1.401298E-45"}),
    [](const testing::TestParamInfo<real_case>& row) {
      char name[16];
      std::snprintf(name, sizeof name, "Bits%08X", static_cast<unsigned>(row.param.bits));
      return std::string(name);
    });

TEST(EditRealValue, FixedFormFillsWithZeros) {
  // No binary32 value from 1 to 10^7 lies close enough below a power of ten
  // to round up to it at 7 digits: 9.99999904632568359375 stays below.
  EXPECT_EQ(edit_real(0x411FFFFF), "9.999999");
  EXPECT_EQ(edit_real(0x447A0000), "1000.000000");
  EXPECT_EQ(edit_real(0x4479FFFF), "999.999900");
  EXPECT_EQ(edit_real(0xC2C7FFFF), "-99.999990");
}

TEST(EditRealValue, HalfUpAwayFromZero) {
  EXPECT_EQ(edit_real(0xBF810000), "-1.007813");
  EXPECT_EQ(edit_real(0x3A83126F), "1.000000E-03");
  // Whole numbers above 10^7 whose 8th digit is an exact 5, and exact powers
  // of ten there: the scaling by a negative power of ten is not exact.
  EXPECT_EQ(edit_real(0x4B3C614B), "1.234568E+07");  // 12345675
  EXPECT_EQ(edit_real(0xCB3C614B), "-1.234568E+07");
  EXPECT_EQ(edit_real(0x4B3C6141), "1.234567E+07");  // 12345665
  EXPECT_EQ(edit_real(0x4CBEBC20), "1.000000E+08");
  EXPECT_EQ(edit_real(0x4E6E6B28), "1.000000E+09");
}

TEST(EditRealValue, OtherDescriptors) {
  const edit::edit_descriptor plus{15, 6, 2, true};
  EXPECT_EQ(edit_real(0x40C00000, plus), "+6.000000");
  EXPECT_EQ(edit_real(0x3F000000, plus), "+5.000000E-01");
  EXPECT_EQ(edit_real(0x80000000, plus), "+0.000000E+00");
  EXPECT_EQ(edit_real(0xC0C00000, plus), "-6.000000");
  const edit::edit_descriptor three{15, 3, 3, false};
  EXPECT_EQ(edit_real(0x3F000000, three), "5.000E-001");
  const edit::edit_descriptor wide{60, 2, 2, false};
  EXPECT_EQ(edit_real(0x501502F9, wide), "10000000000.00");
  EXPECT_EQ(edit_real(0x3F000000, wide), "5.00E-01");  // below 1: no fixed form
  EXPECT_EQ(edit_real(0x7F7FFFFF, wide), "3.40E+38");  // would not fit the text area
  EXPECT_EQ(edit_real(0x7F800000), "1#INF");
  EXPECT_EQ(edit_real(0xFF800000), "-1#INF");
}

struct integer_case {
  std::int32_t value;
  const edit::edit_descriptor* descriptor;
  const char* text;
};

class EditIntegerDescriptor : public testing::TestWithParam<integer_case> {};

TEST_P(EditIntegerDescriptor, ListAndExponentDescriptors) {
  const integer_case& c = GetParam();
  EXPECT_EQ(edit_integer(c.value, *c.descriptor) + "|", std::string(c.text) + "|");
}

// Each row is named by its descriptor and its text, as ExponentMinus05.
const integer_case integer_rows[] = {
    {1, &edit::list_integer_descriptor, "1"},
    {0, &edit::list_integer_descriptor, "0"},
    {-1, &edit::list_integer_descriptor, "-1"},
    {2147483647, &edit::list_integer_descriptor, "2147483647"},
    {-2147483647 - 1, &edit::list_integer_descriptor, "-2147483648"},
    {0, &edit::exponent_descriptor, "+00"},
    {10, &edit::exponent_descriptor, "+10"},
    {-5, &edit::exponent_descriptor, "-05"},
    {38, &edit::exponent_descriptor, "+38"},
    {-45, &edit::exponent_descriptor, "-45"},
    {123, &edit::exponent_descriptor, "+123"},
};

INSTANTIATE_TEST_SUITE_P(EditIntegerValue, EditIntegerDescriptor, testing::ValuesIn(integer_rows),
                         [](const testing::TestParamInfo<integer_case>& row) {
                           return (row.param.descriptor == &edit::list_integer_descriptor
                                       ? "List"
                                       : "Exponent") +
                                  name_of(row.param.text);
                         });

TEST(EditIntegerValue, PlusSignAndMinimumDigits) {
  const edit::edit_descriptor no_minimum{0, 0, 0, true};
  EXPECT_EQ(edit_integer(0, no_minimum), "");  // nothing at all for zero without a minimum
  EXPECT_EQ(edit_integer(7, no_minimum), "+7");
  const edit::edit_descriptor wide{0, 40, 0, false};
  EXPECT_EQ(edit_integer(-7, wide), "-" + std::string(30, '0') + "7");  // bounded by the text area
}

edit::decimal_record record_of(const char* digits, int exponent, char sign) {
  edit::decimal_record r;
  std::strcpy(r.digits, digits);
  r.digit_count = static_cast<std::uint8_t>(std::strlen(digits));
  r.exponent = static_cast<std::int16_t>(exponent);
  r.sign = sign;
  return r;
}

struct round_case {
  const char* digits;
  char sign;
  int position;
  const char* result;
  int exponent;
  char result_sign;
  bool carry;
};

class RoundDigits : public testing::TestWithParam<round_case> {};

TEST_P(RoundDigits, Table) {
  const round_case& c = GetParam();
  edit::decimal_record r = record_of(c.digits, 1, c.sign);
  const bool carry = edit::round_digit_string(r, c.position);
  SCOPED_TRACE(std::string(c.digits) + " at " + std::to_string(c.position));
  EXPECT_EQ(std::string(r.digits, r.digit_count), c.result);
  EXPECT_EQ(r.digits[r.digit_count], '\0');
  EXPECT_EQ(r.exponent, c.exponent);
  EXPECT_EQ(r.sign, c.result_sign);
  EXPECT_EQ(carry, c.carry);
}

// Each row is named by its signed digits and the position, as Minus0005At3.
const round_case round_rows[] = {
    {"123", ' ', 3, "123", 1, ' ', false},  // no longer than the position
    {"123", ' ', 5, "123", 1, ' ', false},
    {"12345678", ' ', 7, "1234568", 1, ' ', false},  // 8 rounds up
    {"12345674", ' ', 7, "1234567", 1, ' ', false},  // 4 is cut
    {"10078125", ' ', 7, "1007813", 1, ' ', false},  // a 5 rounds up
    {"12999996", ' ', 7, "1300000", 1, ' ', false},  // nines pass the one on
    {"99999995", ' ', 7, "10000000", 2, ' ', true},  // all nines: a new leading 1
    {"99999995", '-', 7, "10000000", 2, '-', true},
    {"0004", '-', 3, "000", 1, ' ', false},  // a negative zero loses its sign
    {"0005", '-', 3, "001", 1, '-', false},
    {"95", ' ', 1, "10", 2, ' ', true},
};

INSTANTIATE_TEST_SUITE_P(RoundDigitString, RoundDigits, testing::ValuesIn(round_rows),
                         [](const testing::TestParamInfo<round_case>& row) {
                           return (row.param.sign == '-' ? "Minus" : "") +
                                  std::string(row.param.digits) + "At" +
                                  std::to_string(row.param.position);
                         });

// A prime stride over all finite binary32 patterns, both signs: the full
// walk is an exhaustive check of its own.
TEST(EditRealValue, StrideSampleAgreesWithReference) {
  int mismatches = 0;
  std::uint64_t checked = 0;
  for (std::uint64_t i = 0; i < 0x7F800000u; i += 2003) {
    const auto bits = static_cast<std::uint32_t>(i);
    char want[32];
    bool ok = false;
    const int n = test_reference::reference_edit_magnitude(bits, want, ok);
    ASSERT_TRUE(ok) << std::hex << bits;
    const std::string expected(want, static_cast<std::size_t>(n));
    const std::string positive = edit_real(bits);
    const std::string negative = edit_real(bits | 0x80000000u);
    if (positive != expected || (bits != 0 && negative != "-" + expected)) {
      if (++mismatches <= 10)
        ADD_FAILURE() << std::hex << bits << ": " << positive << " / " << negative << " want "
                      << expected;
    }
    ++checked;
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(checked, 1000000u);
}

}  // namespace
