// The x87 precision the program runs with on 32-bit x86, for tests that call
// its arithmetic without its start-up: start-up sets a 53-bit significand,
// and the sine's exact sums and products need it. Elsewhere doubles are
// binary64 already and this does nothing. The previous control word comes
// back when the object goes.
#pragma once

#include <cstdint>

namespace test_support {

class program_precision {
 public:
#if defined(__i386__)
  program_precision() {
    __asm__ volatile("fnstcw %0" : "=m"(saved_));
    const std::uint16_t word = static_cast<std::uint16_t>((saved_ & ~0x0300u) | 0x0200u);
    __asm__ volatile("fldcw %0" : : "m"(word));
  }
  ~program_precision() {
    __asm__ volatile("fldcw %0" : : "m"(saved_));
  }

 private:
  std::uint16_t saved_ = 0;
#else
  // Not trivial, so that a guard the test never reads raises no warning.
  program_precision() {}
  ~program_precision() {}
#endif
  program_precision(const program_precision&) = delete;
  program_precision& operator=(const program_precision&) = delete;
};

}  // namespace test_support
