// Texts of more than 19 digits, which the quick rounding converts from their
// first 19 digits when both ends of the interval they bound round alike: the
// point at every place, with and without exponents, near binary32 ties and
// binary64 midpoints, and with a carry out of the 19 digits. Each result is
// compared with the exact reference.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "edit/decimal_to_real.h"
#include "tests/edit/decimal_reference.h"
#include "tests/edit/unterminated_text.h"

namespace {

void expect_reference(const std::string& text) {
  const edit::real_conversion got = test_reference::convert_unterminated(text);
  const test_reference::conversion_outcome want = test_reference::reference_decimal_to_real(text);
  EXPECT_EQ(got.error, want.error) << text;
  if (got.error == 0 && want.error == 0) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), want.bits) << text;
  }
}

TEST(DecimalToRealLongDigits, PointAtEveryPlaceAgreesWithReference) {
  const char* const digit_strings[] = {
      "100000005960464477539062",       // just below the binary32 tie 1 + 2^-24
      "100000005960464477539063",       // just above it, within half a binary64 unit
      "1000000059604644775390625",      // the tie itself, cut at the 24th digit
      "100000005960464488641292",       // below the binary64 midpoint above the tie
      "100000005960464488641293",       // above it
      "1000000059604644886412928",      // the midpoint, cut to the tie side
      "99999999999999999999",           // the 19 digits plus one carry to 10^19
      "99999999999999999995000001",     // more than 24 digits, the rest dropped
      "12345678901234567890123456789",  // ordinary digits past the 24th
      "34028235677973366163753939",     // near the largest binary32 value plus a half unit
      "11754943508222875079687365",     // near the least normal binary32 value
  };
  const char* const suffixes[] = {"", "E5", "e-7", "E+12", "E-30", "E20"};
  for (const std::string digits : digit_strings) {
    for (std::size_t point = 1; point <= digits.size(); ++point) {
      const std::string mantissa = digits.substr(0, point) + "." + digits.substr(point);
      for (const char* suffix : suffixes) {
        expect_reference(mantissa + suffix);
        expect_reference("-" + mantissa + suffix);
      }
    }
    expect_reference(digits);
  }
}

TEST(DecimalToRealLongDigits, LeadingZerosPointFirstHugeIntegersAndBadTails) {
  // Leading zeros before many digits (they are not significant), a point
  // first, more than 64 integer digits, and a bad tail after many digits.
  for (const std::string& text : std::vector<std::string>{
           "0000000000000000000000001.5",
           "0.000000000000000000000000123456789",
           ".12345678901234567890123",
           std::string(70, '7'),
           std::string(70, '7') + "E-60",
           "123456789012345678901x",
           "123456789012345678901.5.",
           "12345678901234567890E",
           "12345678901234567890E+",
       }) {
    expect_reference(text);
  }
}

}  // namespace
