// The number of threads an exhaustive check runs on: ALAN_TEST_THREADS, which
// the test's registration sets to the processors it reserves for the test
// with CTest, so that ctest -j counts them; one when it is not set.
#pragma once

#include <cstdlib>

namespace test_exhaustive {

inline unsigned thread_count() {
  const char* text = std::getenv("ALAN_TEST_THREADS");
  if (text == nullptr) return 1;
  const long value = std::strtol(text, nullptr, 10);
  return value >= 1 && value <= 256 ? static_cast<unsigned>(value) : 1;
}

}  // namespace test_exhaustive
