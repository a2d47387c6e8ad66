// Conversion texts as the scanner hands them over: a length and no
// terminating zero. The text is converted twice, from a heap copy of exactly
// its size (a read past its end is caught by the memory checker) and with
// digits right after it (such a read changes the result in any build); both
// results must agree.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "edit/decimal_to_real.h"

namespace test_reference {

inline edit::real_conversion convert_unterminated(std::string_view text) {
  const std::size_t n = text.size();
  const std::unique_ptr<char[]> exact(new char[n == 0 ? 1 : n]);
  if (n != 0) std::memcpy(exact.get(), text.data(), n);
  const edit::real_conversion alone = edit::decimal_to_real(exact.get(), n);

  std::string followed(text);
  followed += "9999999999999999";
  const edit::real_conversion before_digits = edit::decimal_to_real(followed.data(), n);
  EXPECT_EQ(alone.error, before_digits.error) << "read past the end of \"" << text << "\"";
  EXPECT_EQ(std::bit_cast<std::uint32_t>(alone.value),
            std::bit_cast<std::uint32_t>(before_digits.value))
      << "read past the end of \"" << text << "\"";
  return alone;
}

}  // namespace test_reference
