// Where doubles run on the x87 unit (32-bit x86), start-up sets the unit's
// own precision control to a 53-bit significand, so that each operation
// rounds as double arithmetic does elsewhere.
#include <gtest/gtest.h>

#include <cstdint>

#include "rt/fp_traps.h"

namespace {

#if defined(__i386__) && !defined(__SSE2_MATH__)
std::uint16_t hardware_control_word() {
  std::uint16_t word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

void set_hardware_control_word(std::uint16_t word) {
  __asm__ volatile("fldcw %0" : : "m"(word));
}

// (a + b) - a computed without leaving the unit's registers.
[[gnu::noinline]] double sum_less_first(double a, double b) {
  double result;
  __asm__ volatile("fldl %1\n\tfaddl %2\n\tfsubl %1\n\tfstpl %0" : "=m"(result) : "m"(a), "m"(b));
  return result;
}

TEST(X87Precision, StartUpSetsA53BitSignificandAndLeavesTheMasks) {
  set_hardware_control_word(0x037F);  // as a process starts: 64-bit precision, all masked
  rt::initialise_fp_package();
  EXPECT_EQ(hardware_control_word(), 0x027F);

  // In the unit's registers 1 + 2^-60 is 1 at 53 bits, but not at 64.
  EXPECT_EQ(sum_less_first(1.0, 0x1p-60), 0.0);
  set_hardware_control_word(0x037F);
  EXPECT_NE(sum_less_first(1.0, 0x1p-60), 0.0);
  rt::initialise_fp_package();
}
#else
TEST(X87Precision, StartUpSetsA53BitSignificandAndLeavesTheMasks) {
  GTEST_SKIP() << "doubles do not run on the x87 unit here";
}
#endif

}  // namespace
