// Arbitrary bytes as one value text, of any length. Every text must give a
// stored value or exactly one of the errors 6102, 6103 and 6104, leave the
// text unchanged, and agree with the exact reference in both the error and
// the stored bits. A failure names the text, the expected and the actual
// outcome.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "edit/decimal_to_real.h"
#include "fuzz/support/shown_text.h"
#include "tests/edit/decimal_reference.h"

namespace {

using fuzz_support::shown;

std::string outcome_text(int error, std::uint32_t bits) {
  char buffer[32];
  if (error != 0) {
    std::snprintf(buffer, sizeof buffer, "error %d", error);
  } else {
    std::snprintf(buffer, sizeof buffer, "bits %08x", bits);
  }
  return buffer;
}

// The text with every byte outside printable ASCII as \xHH.
[[noreturn]] void fail(const char* what, std::string_view text, const std::string& expected,
                       const std::string& actual) {
  std::fprintf(stderr,
               "decimal_to_real_fuzz: %s\ntext (%zu bytes): \"%s\"\nexpected: %s\nactual:   %s\n",
               what, text.size(), shown(text).c_str(), expected.c_str(), actual.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // the conversion is given at least one character
  // An exact-size heap copy, so that a read past the text is caught.
  std::vector<char> text(data, data + size);
  const std::string_view original(reinterpret_cast<const char*>(data), size);
  const edit::real_conversion got = edit::decimal_to_real(text.data(), text.size());
  const std::string actual = outcome_text(got.error, std::bit_cast<std::uint32_t>(got.value));
  if (std::memcmp(text.data(), data, size) != 0) {
    fail("the text was changed", original, "unchanged", shown({text.data(), text.size()}));
  }
  if (got.error != 0 && got.error != error_number::real_indefinite &&
      got.error != error_number::invalid_real && got.error != error_number::real_overflow) {
    fail("an error outside 6102, 6103, 6104", original, "one of them", actual);
  }
  const test_reference::conversion_outcome want =
      test_reference::reference_decimal_to_real(original);
  const std::string expected = outcome_text(want.error, want.bits);
  if (got.error != want.error ||
      (got.error == 0 && std::bit_cast<std::uint32_t>(got.value) != want.bits)) {
    fail("not the reference's outcome", original, expected, actual);
  }
  return 0;
}
