// Arbitrary bytes as one value text. Every text must give a stored value or
// exactly one of the errors 6102, 6103 and 6104, leave the text unchanged,
// and agree with the exact reference (texts longer than 400 bytes are
// checked for the outcome only: the reference is slow on them).
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "edit/decimal_to_real.h"
#include "tests/edit/decimal_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // the conversion is given at least one character
  // An exact-size heap copy, so that a read past the text is caught.
  std::vector<char> text(data, data + size);
  const edit::real_conversion got = edit::decimal_to_real(text.data(), text.size());
  if (std::memcmp(text.data(), data, size) != 0) std::abort();
  if (got.error != 0 && got.error != error_number::real_indefinite &&
      got.error != error_number::invalid_real && got.error != error_number::real_overflow) {
    std::abort();
  }
  if (size <= 400) {
    const test_reference::conversion_outcome want =
        test_reference::reference_decimal_to_real(std::string_view(text.data(), text.size()));
    if (got.error != want.error) std::abort();
    if (got.error == 0 && std::bit_cast<std::uint32_t>(got.value) != want.bits) std::abort();
  }
  return 0;
}
