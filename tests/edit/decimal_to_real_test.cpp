// The decimal-to-real conversion: common texts with their stored patterns and
// errors, the reading machine's corners, the roundings, and a seeded sample
// compared with the exact reference.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "edit/decimal_parse.h"
#include "edit/decimal_to_real.h"
#include "tests/edit/decimal_reference.h"
#include "tests/edit/decimal_text_generator.h"
#include "tests/edit/unterminated_text.h"
#include "tests/support/row_name.h"

namespace {

struct text_case {
  const char* text;
  int error;
  std::uint32_t bits;  // the stored binary32 pattern when error is 0
};

std::string describe(const edit::real_conversion& r) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "error %d bits %08x", r.error,
                std::bit_cast<std::uint32_t>(r.value));
  return buffer;
}

class StoredPattern : public testing::TestWithParam<text_case> {};

// Each row is named by its text, as Minus2Point5; run one alone with
// --gtest_filter=*/Minus2Point5.
TEST_P(StoredPattern, ErrorAndBits) {
  const text_case& c = GetParam();
  const std::string text = c.text;
  const edit::real_conversion r = test_reference::convert_unterminated(text);
  SCOPED_TRACE("text \"" + text + "\" gave " + describe(r));
  EXPECT_EQ(r.error, c.error);
  if (c.error == 0 && r.error == 0) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(r.value), c.bits);
  }
}

const text_case common_texts_rounding_and_range_limits[] = {
    {"3", 0, 0x40400000},
    {"90", 0, 0x42B40000},
    {"0.1", 0, 0x3DCCCCCD},
    {".5", 0, 0x3F000000},
    {"5.", 0, 0x40A00000},
    {"-2.5", 0, 0xC0200000},
    {"+7", 0, 0x40E00000},
    {"007", 0, 0x40E00000},
    {"1E5", 0, 0x47C35000},
    {"1e5", 0, 0x47C35000},
    {"1D5", 0, 0x47C35000},
    {"1d5", 0, 0x47C35000},
    {"1E+5", 0, 0x47C35000},
    {"1E05", 0, 0x47C35000},
    {"1.5+3", 0, 0x44BB8000},
    {"1.5-3", 0, 0x3AC49BA6},
    {"-0", 0, 0x80000000},
    {"-1E-50", 0, 0x80000000},
    {"0E99999", 0, 0x00000000},
    {"16777217", 0, 0x4B800000},
    {"16777219", 0, 0x4B800002},
    {"1.0000000596046448", 0, 0x3F800000},
    {"3.4028234E38", 0, 0x7F7FFFFF},
    {"3.4028234663852890E38", 0, 0x7F7FFFFF},
    {"3.4028234663852892E38", 6104, 0},
    {"1E-40", 0, 0x000116C2},
    {"8E-46", 0, 0x00000001},
    {"7E-46", 0, 0x00000000},
    {"1E-400", 0, 0x00000000},
    {"1E-6000", 0, 0x00000000},
    {"3.4028235E38", 6104, 0},
    {"1E39", 6104, 0},
    {"-1E39", 6104, 0},
    {"1E309", 6102, 0},
    {"1E5201", 6102, 0},
    {"1E400X", 6102, 0},
    {"1E39X", 6103, 0},
    {"abc", 6103, 0},
    {".", 6103, 0},
    {"+", 6103, 0},
    {"-", 6103, 0},
    {"E5", 6103, 0},
    {"1E", 6103, 0},
    {"1E+", 6103, 0},
    {"1+", 6103, 0},
    {"1.2.3", 6103, 0},
    {"3Q2", 6103, 0},
};
INSTANTIATE_TEST_SUITE_P(CommonTextsRoundingAndRangeLimits, StoredPattern,
                         testing::ValuesIn(common_texts_rounding_and_range_limits),
                         test_support::text_row_name());

const text_case mantissa_forms[] = {
    {"0", 0, 0x00000000},   {"+0", 0, 0x00000000},     {"-.0", 0, 0x80000000},
    {"0.", 0, 0x00000000},  {"00.000", 0, 0x00000000}, {"-0.0E5", 0, 0x80000000},
    {"0.5", 0, 0x3F000000}, {"-.25", 0, 0xBE800000},   {"000.0625", 0, 0x3D800000},
    {"100", 0, 0x42C80000}, {"1.E1", 0, 0x41200000},   {"0.E1", 0, 0x00000000},
    {"0+5", 0, 0x00000000}, {"0E1", 0, 0x00000000},    {"+.", 6103, 0},
    {"-.E5", 6103, 0},      {"+-1", 6103, 0},          {"--1", 6103, 0},
    {"..5", 6103, 0},       {"1..", 6103, 0},          {"1,", 6103, 0},
    {"5 ", 6103, 0},        {"x1", 6103, 0},
};
INSTANTIATE_TEST_SUITE_P(MantissaForms, StoredPattern, testing::ValuesIn(mantissa_forms),
                         test_support::text_row_name());

const text_case exponent_forms[] = {
    {"1E-5", 0, 0x3727C5AC},
    {"1e-05", 0, 0x3727C5AC},
    {"1-5", 0, 0x3727C5AC},
    {"1D-0005", 0, 0x3727C5AC},
    {"2.5+0", 0, 0x40200000},
    {"2.5E0", 0, 0x40200000},
    {"2.5E000", 0, 0x40200000},
    {"25-1", 0, 0x40200000},
    {".25+1", 0, 0x40200000},
    {"1E-", 6103, 0},
    {"1E+-1", 6103, 0},
    {"1EE1", 6103, 0},
    {"1E1E1", 6103, 0},
    {"1E1.", 6103, 0},
    {"1+1+1", 6103, 0},
    {"1-", 6103, 0},
    {"1E+X", 6103, 0},
    {"1E5201X", 6102, 0},  // overflow before junk, also at the exponent limit
    {"1E-5201", 0, 0},
    {"-1E-5201", 0, 0x80000000},
    {"1E99999999999999999999", 6102, 0},
    {"1E-99999999999999999999", 0, 0},
    {"0.0001E5201", 6102, 0},  // E = 5197: within the limit, overflows binary64
};
INSTANTIATE_TEST_SUITE_P(ExponentForms, StoredPattern, testing::ValuesIn(exponent_forms),
                         test_support::text_row_name());

const text_case significant_digit_limit[] = {
    // 24 digits take part, the 25th and later are dropped.
    {"1.00000000000000000000000", 0, 0x3F800000},
    {"100000000000000000000000000000", 0, 0x6FA18F08},  // 1E29
    // Around the binary64 midpoint 1.0000000596046448864129274625...: the
    // 24-digit text above it rounds up twice; the 25-digit one above it is
    // cut to 24 digits below it, rounds to the binary32 tie and goes to even.
    {"1.00000005960464488641293", 0, 0x3F800001},
    {"1.000000059604644886412928", 0, 0x3F800000},
    {"10000000596046448864129300000", 0, 0x6E013F3A},     // trailing zeros past the 24th
    {"0.000000000000000000000000000001", 0, 0x0DA24260},  // leading zeros are not significant
};
INSTANTIATE_TEST_SUITE_P(SignificantDigitLimit, StoredPattern,
                         testing::ValuesIn(significant_digit_limit), test_support::text_row_name());

// 2^53 + 3 * 2^29 is the binary32 midpoint between 2^53 + 2^30 and
// 2^53 + 2^31; one below it is an exact binary64 half, which goes toward
// zero and so below the binary32 midpoint (to even it would land on the
// midpoint and go up to 2^53 + 2^31).
const text_case double_rounding_ties_go_toward_zero[] = {
    {"9007200865353727", 0, 0x5A000001},
    {"9007200865353728", 0, 0x5A000002},           // the binary32 midpoint itself: to even
    {"9007200865353729", 0, 0x5A000002},           // a binary64 half above it
    {"9007199254740993", 0, 0x5A000000},           // 2^53 + 1: a binary64 half, toward zero
    {"1.00000005960464477539062", 0, 0x3F800000},  // below the binary32 tie 1 + 2^-24
    {"1.00000005960464477539063", 0, 0x3F800000},  // above it, within half a binary64 unit
    {"1.00000005960464488641292", 0, 0x3F800000},  // below the binary64 midpoint above the tie
    {"1.0000000596046449", 0, 0x3F800001},
    // 2^24 + 1 is a binary32 midpoint; 10^-9 above it is within half a
    // binary64 unit (2^-29) and lands on it, 2 * 10^-9 is beyond.
    {"16777217.000000001", 0, 0x4B800000},
    {"16777217.000000002", 0, 0x4B800001},
    {"16777216.999999999", 0, 0x4B800000},
};
INSTANTIATE_TEST_SUITE_P(DoubleRoundingTiesGoTowardZero, StoredPattern,
                         testing::ValuesIn(double_rounding_ties_go_toward_zero),
                         test_support::text_row_name());

const text_case subnormals_and_signed_zeros[] = {
    {"1.401298464324817E-45", 0, 0x00000001},
    {"-1.401298464324817E-45", 0, 0x80000001},
    {"7.006492321624085E-46", 0, 0x00000000},  // below half the least subnormal
    {"7.006492321624087E-46", 0, 0x00000001},  // above it
    {"1.1754942E-38", 0, 0x007FFFFF},
    {"1.17549435E-38", 0, 0x00800000},
    {"-1E-46", 0, 0x80000000},
};
INSTANTIATE_TEST_SUITE_P(SubnormalsAndSignedZeros, StoredPattern,
                         testing::ValuesIn(subnormals_and_signed_zeros),
                         test_support::text_row_name());

const text_case range_limit_h[] = {
    {"340282346638528859811704183484516925440", 0, 0x7F7FFFFF},
    {"-3.4028234663852890E38", 0, 0xFF7FFFFF},
    {"-3.4028234663852892E38", 6104, 0},
    // 2^1024 - 2^970, the binary64 overflow midpoint, goes down; above it overflows.
    {"1.797693134862315807937289714053E308", 6104, 0},
    {"1.797693134862315807937290E308", 6102, 0},
    {"1.7976931348623157E308", 6104, 0},
    {"1.8E308", 6102, 0},
};
INSTANTIATE_TEST_SUITE_P(RangeLimitH, StoredPattern, testing::ValuesIn(range_limit_h),
                         test_support::text_row_name());

// Hundreds of digits and a huge exponent: bounded, exact where it matters.
struct long_text_case {
  const char* name;
  std::string text;
  int error;
  std::uint32_t bits;
};

class LongText : public testing::TestWithParam<long_text_case> {};

TEST_P(LongText, ErrorAndBits) {
  const long_text_case& c = GetParam();
  const edit::real_conversion r = test_reference::convert_unterminated(c.text);
  SCOPED_TRACE(std::to_string(c.text.size()) + " characters gave " + describe(r));
  EXPECT_EQ(r.error, c.error);
  if (c.error == 0 && r.error == 0) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(r.value), c.bits);
  }
}

INSTANTIATE_TEST_SUITE_P(
    DecimalToReal, LongText,
    testing::Values(
        // 24 nines times 10^276: a binary64 value beyond H
        long_text_case{"ThreeHundredNines", std::string(300, '9'), 6104, 0},
        long_text_case{"FourHundredNines", std::string(400, '9'), 6102, 0},
        long_text_case{"OneAfter250Zeros", "0." + std::string(250, '0') + "1", 0, 0},
        long_text_case{"OneAfter500ZerosEMinus3", "1." + std::string(500, '0') + "1E-3", 0,
                       0x3A83126F},
        long_text_case{"ThousandDigitExponent", "1E-" + std::string(1000, '9'), 0, 0}),
    test_support::row_name());

const text_case leading_space_is_skipped[] = {
    {" 5", 0, 0x40A00000}, {"\t\r\n-5", 0, 0xC0A00000}, {" ", 6103, 0}};
INSTANTIATE_TEST_SUITE_P(LeadingSpaceIsSkipped, StoredPattern,
                         testing::ValuesIn(leading_space_is_skipped),
                         test_support::text_row_name());

TEST(DecimalToReal, TextIsBoundedByItsLength) {
  const char text[] = "12345";
  const edit::real_conversion r = edit::decimal_to_real(text, 2);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(r.value), 0x41400000u);  // 12
}

struct zero_byte_case {
  const char* name;
  std::string text;
};

class ZeroByteInsideTheText : public testing::TestWithParam<zero_byte_case> {};

// Short texts are read from a copy that ends in a zero byte; one inside the
// text must still end the number before the end of the text.
TEST_P(ZeroByteInsideTheText, IsNotPartOfTheNumber) {
  const std::string& text = GetParam().text;
  EXPECT_EQ(test_reference::convert_unterminated(text).error, error_number::invalid_real)
      << text.size() << " characters";
}

INSTANTIATE_TEST_SUITE_P(
    DecimalToReal, ZeroByteInsideTheText,
    testing::Values(zero_byte_case{"AfterDigit", std::string("1\0", 2)},
                    zero_byte_case{"AfterExponentLetter", std::string("1E\0", 3)},
                    zero_byte_case{"AfterPoint", std::string("2.\0", 3)},
                    zero_byte_case{"AfterSign", std::string("-\0", 2)},
                    zero_byte_case{"Alone", std::string("\0", 1)},
                    zero_byte_case{"AfterFiveDigits", std::string("12345\0", 6)}),
    test_support::row_name());

// Texts of up to fifteen characters and longer ones are read apart; the
// long reading values eight digits at once.
const text_case texts_around_sixteen_characters[] = {
    {"1234567", 0, 0x4996B438},
    {"12345678", 0, 0x4B3C614E},
    {"1.25E-10", 0, 0x2F09705F},
    {"123456789012345", 0, 0x56E0910C},
    {"1234567890123456", 0, 0x588C5AA8},
    {"1.234567890E-10", 0, 0x2F07BDFF},
    {"1.2345678901E-10", 0, 0x2F07BDFF},
    {"-1234567.890123", 0, 0xC996B43F},
    {"-1234567.8901234", 0, 0xC996B43F},
    {"9.99999999E+38", 6104, 0},
    {"9.999999999E+38", 6104, 0},
    {"1E+3000", 6102, 0},
    {"7.5E+10X", 6103, 0},
    {"1.23456789E+10X", 6103, 0},
    {"1.234567891E+1X", 6103, 0},
    // Longer texts: runs of digits that end inside eight characters.
    {"1234567.890123456789", 0, 0x4996B43F},
    {".12345678901234567", 0, 0x3DFCD6EA},
    {"-0.000000000000001234", 0, 0xA6B1D690},
    {"12.34567890123456E5", 0, 0x4996B43F},
};
INSTANTIATE_TEST_SUITE_P(TextsAroundSixteenCharacters, StoredPattern,
                         testing::ValuesIn(texts_around_sixteen_characters),
                         test_support::text_row_name());

struct mode_case {
  const char* name;
  int mode;
};

class RoundingModeIgnored : public testing::TestWithParam<std::tuple<const char*, mode_case>> {};

// Texts whose binary32 value is inexact: a conversion that used the
// floating-point unit would round them differently in another mode.
TEST_P(RoundingModeIgnored, SamePatternAsToNearest) {
  const auto& [text, mode] = GetParam();
  const std::size_t length = std::char_traits<char>::length(text);
  const std::uint32_t nearest =
      std::bit_cast<std::uint32_t>(edit::decimal_to_real(text, length).value);
  ASSERT_EQ(std::fesetround(mode.mode), 0);
  const edit::real_conversion r = edit::decimal_to_real(text, length);
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(r.value), nearest);
}

INSTANTIATE_TEST_SUITE_P(DecimalToReal, RoundingModeIgnored,
                         testing::Combine(testing::Values("0.1", "2.5E-3", "-1.1", "3.14159",
                                                          "1e-40", "16777217.5",
                                                          "123456789012345678901"),
                                          testing::Values(mode_case{"Upward", FE_UPWARD},
                                                          mode_case{"Downward", FE_DOWNWARD},
                                                          mode_case{"TowardZero", FE_TOWARDZERO})),
                         [](const testing::TestParamInfo<std::tuple<const char*, mode_case>>& row) {
                           return test_support::spelt_name(std::get<0>(row.param)) + "_" +
                                  std::get<1>(row.param).name;
                         });

TEST(ParseDecimal, BareSignExponent) {
  // An exponent may be written as a bare sign.
  const edit::parsed_decimal p = edit::parse_decimal("1.5+3", 5);
  EXPECT_EQ(p.end, 5u);
  EXPECT_EQ(p.exponent, 2);
}

struct end_case {
  const char* text;
  std::size_t end;
  bool no_digits;
};

class ParseDecimalEnd : public testing::TestWithParam<end_case> {};

TEST_P(ParseDecimalEnd, EndAndNoDigits) {
  const end_case& r = GetParam();
  const edit::parsed_decimal p = edit::parse_decimal(r.text, std::strlen(r.text));
  EXPECT_EQ(p.end, r.end) << r.text;
  EXPECT_EQ(p.no_digits, r.no_digits) << r.text;
}

INSTANTIATE_TEST_SUITE_P(ParseDecimal, ParseDecimalEnd,
                         testing::Values(end_case{"1E+", 1, false}, end_case{"1.5-", 3, false},
                                         end_case{"-.", 0, true}, end_case{"+x", 0, true},
                                         end_case{"  +", 2, true}, end_case{"0x", 1, false},
                                         end_case{"12.5E3Q", 6, false}, end_case{"1E05.", 4, false},
                                         end_case{"007+", 3, false}, end_case{"E5", 0, true}),
                         test_support::text_row_name());

// A seeded sample of the generated texts, compared with the exact reference
// (the full ten-million run is an exhaustive check of its own).
TEST(DecimalToReal, SeededSampleAgreesWithReference) {
  test_reference::decimal_text_generator generator(20240611);
  int mismatches = 0;
  int errors_seen[3] = {};
  for (int i = 0; i < 200000; ++i) {
    const std::string text = generator.next();
    const edit::real_conversion got = test_reference::convert_unterminated(text);
    const test_reference::conversion_outcome want = test_reference::reference_decimal_to_real(text);
    const bool same = got.error == want.error &&
                      (got.error != 0 || std::bit_cast<std::uint32_t>(got.value) == want.bits);
    if (!same && ++mismatches <= 10) {
      ADD_FAILURE() << "text \"" << text << "\": got " << describe(got) << ", reference error "
                    << want.error << " bits " << std::hex << want.bits;
    }
    if (want.error != 0) ++errors_seen[want.error - 6102];
  }
  EXPECT_EQ(mismatches, 0);
  // The sample reaches every error.
  EXPECT_GT(errors_seen[0], 100);
  EXPECT_GT(errors_seen[1], 1000);
  EXPECT_GT(errors_seen[2], 100);
}

}  // namespace
