// binary32_sine at the edges of its paths: inputs that return themselves,
// the bounds between the reductions, angles next to the ends of the table
// and past pi (where the sign comes from the entries), the input closest to
// a multiple of pi, the largest values, inputs whose rounding the fast
// evaluation cannot decide, and inputs glibc's sin rounds wrongly. Expected
// results are the true sines rounded to binary64, computed with 400-bit
// arithmetic (1200-bit for the angles next to the table's ends).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "edit/binary32_sine.h"
#include "tests/support/program_precision.h"
#include "tests/support/row_name.h"

namespace {

struct sine_case {
  const char* name;
  std::uint32_t input;
  std::uint64_t sine;
};

class Binary32SineEdge : public testing::TestWithParam<sine_case> {};

TEST_P(Binary32SineEdge, CorrectlyRounded) {
  const sine_case& r = GetParam();
  const test_support::program_precision precision;
  const double got = edit::binary32_sine(std::bit_cast<float>(r.input));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got), r.sine)
      << r.name << ": got 0x" << std::hex << std::bit_cast<std::uint64_t>(got);
}

const sine_case edge_rows[] = {
    {"Zero", 0x00000000, 0x0000000000000000},
    {"MinusZero", 0x80000000, 0x8000000000000000},
    {"LeastSubnormal", 0x00000001, 0x36A0000000000000},
    {"LargestSubnormal", 0x007FFFFF, 0x380FFFFFC0000000},
    {"JustBelowTwoToMinus26", 0x327FFFFF, 0x3E4FFFFFE0000000},
    {"TwoToMinus26", 0x32800000, 0x3E50000000000000},
    {"MinusTwoToMinus26", 0xB2800000, 0xBE50000000000000},
    {"BelowPiOver1024", 0x3B490FDA, 0x3F6921F8AA887DE2},
    {"AbovePiOver1024", 0x3B490FDB, 0x3F6921F8CA887404},
    {"BelowPiOver4", 0x3F490FDA, 0x3FE6A09E582AA394},
    {"AbovePiOver4", 0x3F490FDB, 0x3FE6A09E6ECB41FE},
    {"One", 0x3F800000, 0x3FEAED548F090CEE},
    {"NearPiOver512", 0x3BC90FDB, 0x3F7921F10A22C4DF},
    {"NearPiTimes511Over512", 0x4048AB53, 0x3F7921DE32943446},
    {"NearPiTimes513Over512", 0x40497463, 0xBF79220D21A5EBDB},
    {"NearThreePiOver2", 0x4096CBE4, 0xBFEFFFFFFFFFFFFF},
    {"Four", 0x40800000, 0xBFE837B9DDDC1EAE},
    {"MinusFour", 0xC0800000, 0x3FE837B9DDDC1EAE},
    {"HalfSinglePi", 0x3FC90FDB, 0x3FEFFFFFFFFFFFF7},
    {"SinglePi", 0x40490FDB, 0xBE7777A5CF72CEC6},
    {"MinusSinglePi", 0xC0490FDB, 0x3E7777A5CF72CEC6},
    {"Below64", 0x427FFFFF, 0x3FED70D74FA9CB27},
    {"Sixty4", 0x42800000, 0x3FED70DA7230C1D8},
    {"TwoTo24", 0x4B800000, 0xBFE8F22F8433D6EE},
    {"ClosestToAMultipleOfPi", 0x6FF9BE45, 0xBE2BBDD52A58EAFB},
    {"MinusClosest", 0xEFF9BE45, 0x3E2BBDD52A58EAFB},
    {"Largest", 0x7F7FFFFF, 0xBFE0B33665089575},
    {"MinusLargest", 0xFF7FFFFF, 0x3FE0B33665089575},
    {"JustAboveOneThirtySecond", 0x3D0000E3, 0x3F9FFEE367D701B0},
    {"JustAboveTwo", 0x40000037, 0x3FED18EB791A7C21},
    {"JustAboveTwoTo63", 0x5F00010F, 0xBFEFD625F939042B},
    // Where the rounding test of the fast evaluation cannot decide and the
    // exact evaluation gives the result: below pi/1024, below 64, and after
    // the reduction of a large argument.
    {"SlowPathSmall", 0x390F07EB, 0x3F21E0FD5F11DF7B},
    {"SlowPathBelow64", 0x3FC914A4, 0x3FEFFFFFFA45AB21},
    {"SlowPathLarge", 0x5D0EFC3B, 0x3FED5586D10CE7A2},
    {"GlibcWrong", 0x3F806A5E, 0x3FEAFBA95CEC12AD},
    {"GlibcWrongFirst", 0x39EAB2A4, 0x3F3D56546F8FB51B},
    {"Radians1E30Degrees", 0x6E61941B, 0x3FE242356A2F7D01},
};

INSTANTIATE_TEST_SUITE_P(Binary32Sine, Binary32SineEdge, testing::ValuesIn(edge_rows),
                         test_support::row_name());

TEST(Binary32Sine, NaNForInfinitiesAndNaNs) {
  const test_support::program_precision precision;
  for (const std::uint32_t input : {0x7F800000u, 0xFF800000u, 0x7FC00000u, 0x7F800001u}) {
    EXPECT_TRUE(std::isnan(edit::binary32_sine(std::bit_cast<float>(input)))) << std::hex << input;
  }
}

}  // namespace
