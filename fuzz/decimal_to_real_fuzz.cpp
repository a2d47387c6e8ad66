// Arbitrary bytes as one value text, of any length. Every text must give a
// stored value or exactly one of the errors 6102, 6103 and 6104, leave the
// text unchanged, and agree with the exact reference in both the error and
// the stored bits. A failure names the text, the expected and the actual
// outcome.
//
// An input that starts with the byte FF (which no number starts with) names
// a hard case instead: a binary32 pattern whose midpoint with the next
// pattern up (or the pattern itself) is written in decimal, so that the
// binary64 rounding lands on a binary32 tie, or just beside one, in every
// binade from the subnormals to the overflow boundary.
#include <bit>
#include <cmath>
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

// The text of a hard case: bytes 1-4 the pattern (little-endian, sign
// dropped, kept finite); byte 5: bits 0-1 the value (0 the midpoint, 1 and 2
// the doubles on either side of it, 3 the pattern's own value), bit 2 a
// minus sign, bits 4-7 added to the 16 digits after the point (17 already
// give the double back exactly).
std::string hard_case(const std::uint8_t* data) {
  std::uint32_t bits =
      static_cast<std::uint32_t>(data[1]) | static_cast<std::uint32_t>(data[2]) << 8 |
      static_cast<std::uint32_t>(data[3]) << 16 | static_cast<std::uint32_t>(data[4]) << 24;
  bits &= 0x7FFFFFFFu;
  if (bits > 0x7F7FFFFFu) bits = 0x7F7FFFFFu;
  const double low = static_cast<double>(std::bit_cast<float>(bits));
  // The next pattern up, for the largest finite value 2^128 (the overflow
  // boundary lies halfway).
  const double high = bits == 0x7F7FFFFFu ? std::ldexp(1.0, 128)
                                          : static_cast<double>(std::bit_cast<float>(bits + 1));
  const double midpoint = low + (high - low) / 2;  // exact: 25 bits
  const int choice = data[5] & 3;
  double value = midpoint;
  if (choice == 1) value = std::nextafter(midpoint, 0.0);
  if (choice == 2) value = std::nextafter(midpoint, high + high);
  if (choice == 3) value = low;
  if ((data[5] & 4) != 0) value = -value;
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", 16 + (data[5] >> 4), value);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // the conversion is given at least one character
  std::string generated;
  if (data[0] == 0xFF && size >= 6) {
    generated = hard_case(data);
    data = reinterpret_cast<const std::uint8_t*>(generated.data());
    size = generated.size();
  }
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
