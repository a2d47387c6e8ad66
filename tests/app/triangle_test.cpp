// The triangle procedures: the radian conversion and the area at their exact
// rounding steps (values as bit patterns), the overflow trap and where it is
// delivered, and the result line.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/triangle.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"
#include "tests/support/program_precision.h"
#include "tests/support/row_name.h"

namespace {

using test_support::expected_report;
using test_support::report_context;

float from_bits(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}
std::uint32_t to_bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

struct radian_case {
  const char* name;
  float degrees;
  std::uint32_t stored;  // the radian value once rounded to single
};

class StoredRadians : public testing::TestWithParam<radian_case> {};

TEST_P(StoredRadians, RoundedToSingle) {
  const radian_case& r = GetParam();
  const float stored = static_cast<float>(app::degrees_to_radians(r.degrees));
  EXPECT_EQ(to_bits(stored), r.stored) << r.name;
}

INSTANTIATE_TEST_SUITE_P(
    DegreesToRadians, StoredRadians,
    testing::Values(radian_case{"Ninety", 90.0f, 0x3FC90FDB},  // 1.5707963705062866
                    radian_case{"Thirty", 30.0f, 0x3F060A92},  // 0.5235987901687622
                    radian_case{"Zero", 0.0f, 0x00000000},
                    radian_case{"OneEighty", 180.0f, 0x40490FDB},  // the single-precision pi
                    radian_case{"MinusFortyFive", -45.0f, 0xBF490FDB},
                    radian_case{"Huge", 1e30f, 0x6E61941B}),
    test_support::row_name());

// The radians before they are stored, as binary64 patterns: the product
// with the single-precision pi, then with the single-precision 1/180.
// Dividing by 180 instead would give 0x3FF921FB60000000 at 90 degrees.
struct product_case {
  const char* name;
  float degrees;
  std::uint64_t radians;
};

class UnroundedRadians : public testing::TestWithParam<product_case> {};

TEST_P(UnroundedRadians, MultipliesByTheReciprocal) {
  const product_case& r = GetParam();
  EXPECT_EQ(std::bit_cast<std::uint64_t>(app::degrees_to_radians(r.degrees)), r.radians)
      << r.degrees;
}

INSTANTIATE_TEST_SUITE_P(DegreesToRadians, UnroundedRadians,
                         testing::Values(product_case{"Ninety", 90.0f, 0x3FF921FB6A35CE1F},
                                         product_case{"Thirty", 30.0f, 0x3FE0C15246CE896A},
                                         product_case{"OneEighty", 180.0f, 0x400921FB6A35CE1F},
                                         product_case{"One", 1.0f, 0x3F91DF46B1ED5F60}),
                         test_support::row_name());

struct area_case {
  const char* name;
  float a, b, degrees;
  std::uint32_t area;
};

class RoundedArea : public testing::TestWithParam<area_case> {};

TEST_P(RoundedArea, Bits) {
  const area_case& r = GetParam();
  const test_support::program_precision precision;
  const float angle = static_cast<float>(app::degrees_to_radians(r.degrees));
  float area = from_bits(0x12345678);
  app::triangle_area(r.a, r.b, angle, area);
  EXPECT_EQ(to_bits(area), r.area) << r.name << ": " << area;
}

const area_case area_rows[] = {
    {"ThreeFourNinety", 3, 4, 90, 0x40C00000},      // 6
    {"FiveSixThirty", 5, 6, 30, 0x40F00000},        // 7.5
    {"TwoThreeSixty", 2, 3, 60, 0x402646E2},        // 2.598076...
    {"OneEightyIsNotZero", 2, 3, 180, 0xB48CCDE3},  // -2.6226834e-7: sin of the single pi
    {"NegativeAngle", 2, 3, -90, 0xC0400000},       // -3
    {"NegativeSide", -2, 3, 90, 0xC0400000},        // -3
    {"ZeroAngle", 2, 3, 0, 0x00000000},
    {"LargeInRange", 2e19f, 2e19f, 90, 0x7F167699},  // about 2e38
    {"UnderflowIsSilentZero", 1e-30f, 1e-30f, 90, 0x00000000},
    // Large angles: the true sine of the stored radians, whatever the C
    // library's sin does with them (areas from an exact computation).
    {"HugeAngle", 3, 4, 1e30f, 0x405B1A81},                    // 3.423493
    {"HugeNegativeAngle", 3, 4, -1e30f, 0xC05B1A81},           // -3.423493
    {"LargestAngleInRange", 3.4e38f, 3, 3.4e38f, 0x7F4753C5},  // 2.649513E+38
    {"JustBelowTwoTo24", 3, 4, 16777215, 0x4085AFF6},          // 4.177730
    {"HugeAngleAtTheEdgeOfTheRange", from_bits(0x5FEFA4C4), from_bits(0x5FEFA4C4), 1e30f,
     0x7F7FFFFE},
};

INSTANTIATE_TEST_SUITE_P(TriangleArea, RoundedArea, testing::ValuesIn(area_rows),
                         test_support::row_name());

TEST(TriangleArea, HugeAngleStaysWithinHalfTheProduct) {
  const test_support::program_precision precision;
  const float angle = static_cast<float>(app::degrees_to_radians(1e30f));
  float area = 0;
  app::triangle_area(7, 9, angle, area);
  EXPECT_LE(std::fabs(area), 31.5f);
  EXPECT_NE(area, 0.0f);
}

// The overflow of an area stores nothing and is delivered by the next
// floating-point work: here the next triangle_area, before it stores.
float first_area = 0;
float second_area = 0;
bool reached_second = false;

int two_areas_first_overflows() {
  const float right = static_cast<float>(app::degrees_to_radians(90.0f));
  first_area = 7.0f;
  second_area = 7.0f;
  app::triangle_area(3e19f, 3e19f, right, first_area);
  reached_second = true;
  app::triangle_area(3, 4, right, second_area);
  return 0;
}

TEST(TriangleArea, OverflowDeliveredBeforeTheNextArea) {
  test_support::fake_os fake;
  reached_second = false;
  EXPECT_EQ(test_support::run_process(fake, two_areas_first_overflows), 1);
  EXPECT_EQ(fake.written(2), expected_report(6104, report_context::math));
  EXPECT_EQ(fake.written(1), "");
  EXPECT_TRUE(reached_second) << "the overflowing store itself does not report";
  EXPECT_EQ(first_area, 7.0f) << "an overflowing store leaves its target unchanged";
  EXPECT_EQ(second_area, 7.0f) << "the second area is not computed";
}

int one_result_line() {
  app::print_triangle_area(1, 6.0f);
  app::print_triangle_area(2, 1.0e10f);
  app::print_triangle_area(2, from_bits(0xB48CCDE3));
  app::print_triangle_area(1, 0.0f);
  return 0;
}

TEST(PrintTriangleArea, ResultLines) {
  test_support::fake_os fake;
  EXPECT_EQ(test_support::run_process(fake, one_result_line), 0);
  EXPECT_EQ(fake.written(1),
            "          1 Nolu ucgenin alani=        6.000000\r\n"
            "          2 Nolu ucgenin alani=    1.000000E+10\r\n"
            "          2 Nolu ucgenin alani=   -2.622683E-07\r\n"
            "          1 Nolu ucgenin alani=    0.000000E+00\r\n");
}

}  // namespace
