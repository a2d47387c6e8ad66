// Texts of more than 19 digits, which the quick rounding converts from their
// first 19 digits when both ends of the interval they bound round alike: the
// point at every place, with and without exponents, near binary32 ties and
// binary64 midpoints, and with a carry out of the 19 digits. Each result is
// compared with the exact reference.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "edit/decimal_to_real.h"
#include "tests/edit/decimal_reference.h"
#include "tests/edit/unterminated_text.h"
#include "tests/support/row_name.h"

namespace {

void expect_reference(const std::string& text) {
  const edit::real_conversion got = test_reference::convert_unterminated(text);
  const test_reference::conversion_outcome want = test_reference::reference_decimal_to_real(text);
  EXPECT_EQ(got.error, want.error) << text;
  if (got.error == 0 && want.error == 0) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), want.bits) << text;
  }
}

struct digits_case {
  const char* name;
  const char* digits;
};

class PointAtEveryPlace : public testing::TestWithParam<digits_case> {};

// The row's digits with the point at every place, each with every suffix
// and both signs, and the digits alone.
TEST_P(PointAtEveryPlace, AgreesWithReference) {
  const std::string digits = GetParam().digits;
  const char* const suffixes[] = {"", "E5", "e-7", "E+12", "E-30", "E20"};
  for (std::size_t point = 1; point <= digits.size(); ++point) {
    const std::string mantissa = digits.substr(0, point) + "." + digits.substr(point);
    for (const char* suffix : suffixes) {
      expect_reference(mantissa + suffix);
      expect_reference("-" + mantissa + suffix);
    }
  }
  expect_reference(digits);
}

INSTANTIATE_TEST_SUITE_P(DecimalToRealLongDigits, PointAtEveryPlace,
                         testing::Values(
                             // just below the binary32 tie 1 + 2^-24
                             digits_case{"BelowBinary32Tie", "100000005960464477539062"},
                             // just above it, within half a binary64 unit
                             digits_case{"AboveBinary32Tie", "100000005960464477539063"},
                             // the tie itself, cut at the 24th digit
                             digits_case{"Binary32TieCut", "1000000059604644775390625"},
                             // below the binary64 midpoint above the tie
                             digits_case{"BelowBinary64Midpoint", "100000005960464488641292"},
                             // above it
                             digits_case{"AboveBinary64Midpoint", "100000005960464488641293"},
                             // the midpoint, cut to the tie side
                             digits_case{"Binary64MidpointCut", "1000000059604644886412928"},
                             // the 19 digits plus one carry to 10^19
                             digits_case{"CarryOutOfNineteenDigits", "99999999999999999999"},
                             // more than 24 digits, the rest dropped
                             digits_case{"DroppedPastTwentyFour", "99999999999999999995000001"},
                             // ordinary digits past the 24th
                             digits_case{"OrdinaryPastTwentyFour", "12345678901234567890123456789"},
                             // near the largest binary32 value plus a half unit
                             digits_case{"NearLargestPlusHalfUnit", "34028235677973366163753939"},
                             // near the least normal binary32 value
                             digits_case{"NearLeastNormal", "11754943508222875079687365"}),
                         test_support::row_name());

// Leading zeros before many digits (they are not significant), a point
// first, more than 64 integer digits, and a bad tail after many digits.
struct text_case {
  const char* name;
  std::string text;
};

class LongDigitText : public testing::TestWithParam<text_case> {};

TEST_P(LongDigitText, AgreesWithReference) {
  expect_reference(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    DecimalToRealLongDigits, LongDigitText,
    testing::Values(text_case{"LeadingZerosBeforeInteger", "0000000000000000000000001.5"},
                    text_case{"LeadingZerosAfterPoint", "0.000000000000000000000000123456789"},
                    text_case{"PointFirst", ".12345678901234567890123"},
                    text_case{"SeventyIntegerDigits", std::string(70, '7')},
                    text_case{"SeventyIntegerDigitsEMinus60", std::string(70, '7') + "E-60"},
                    text_case{"LetterAfterDigits", "123456789012345678901x"},
                    text_case{"SecondPoint", "123456789012345678901.5."},
                    text_case{"BareExponentLetter", "12345678901234567890E"},
                    text_case{"BareExponentSign", "12345678901234567890E+"}),
    test_support::row_name());

}  // namespace
