// The two conversions over spread samples of their inputs, against digests
// committed from x86-64 Linux, where the exhaustive passes checked every
// result: the same bits and texts on every target, the emulated ones
// included, in a run short enough for any of them. The editing sample is
// 2^24 patterns, one in every 256 with its low byte spread by a
// multiplicative hash, with both signs, and every pattern within 64 of each
// power of ten, where the digit count and the form change. The reading
// sample is made here in a fixed order (the differential check's generator
// draws in an order the compiler chooses): for 2^15 spread patterns, the
// exact decimal of the midpoint above each, cut to 9, 17 and 40 digits and
// each also nudged up in its last digit, in three layouts; and 2^17 texts
// of random digits with a point and an exponent.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "edit/binary32_decades.h"
#include "edit/decimal_to_real.h"
#include "edit/value_edit.h"
#include "tests/edit/sample_digest.h"
#include "tests/edit/test_big_integer.h"

namespace {

using test_edit::mix;

// Each byte of a text and then its length, mixed in.
std::uint64_t add_text(std::uint64_t h, const char* text, int length) {
  for (int i = 0; i < length; ++i) h = mix(h ^ static_cast<unsigned char>(text[i]));
  return mix(h ^ (0x100u + static_cast<unsigned>(length)));
}

std::uint64_t add_edited(std::uint64_t h, std::uint32_t pattern) {
  char text[edit::max_edit_text];
  const int n =
      edit::edit_real_value(std::bit_cast<float>(pattern), edit::list_real_descriptor, text);
  return add_text(h, text, n);
}

constexpr std::uint64_t expected_edit_digest = 0x968e61bb58ea649du;
constexpr std::uint64_t expected_read_digest = 0xe57098be258f5a2eu;

TEST(ConversionsSampled, EditedTextsDigestIsTheCommittedOne) {
  std::uint64_t h = 0;
  for (std::uint32_t i = 0; i < (std::uint32_t{1} << 24); ++i) {
    const std::uint32_t pattern = test_edit::spread_pattern(i);
    if ((pattern & 0x7F800000u) == 0x7F800000u) continue;  // not finite
    h = add_edited(h, pattern);
  }
  for (int n = edit::binary32_decade_low; n <= edit::binary32_decade_high; ++n) {
    const std::uint32_t at = edit::binary32_decades[n - edit::binary32_decade_low];
    if (at >= 0x7F800000u) continue;
    for (std::uint32_t sign : {0u, 0x80000000u}) {
      for (std::uint32_t p = at < 64 ? 0 : at - 64; p < at + 64 && p < 0x7F800000u; ++p) {
        h = add_edited(h, p | sign);
      }
    }
  }
  EXPECT_EQ(h, expected_edit_digest) << "digest 0x" << std::hex << h;
}

std::uint64_t add_read(std::uint64_t h, const std::string& text) {
  const edit::real_conversion got = edit::decimal_to_real(text.data(), text.size());
  const std::uint64_t outcome = got.error != 0 ? static_cast<std::uint64_t>(got.error) << 32
                                               : std::bit_cast<std::uint32_t>(got.value);
  return mix(h ^ outcome);
}

// A text of pieces, appended one by one (GCC 12 warns falsely about a
// literal added in front of a string).
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text.append(piece);
  return text;
}

// 0.digits x 10^exponent as "0.DDDe<x>", "D.DDDE<x-1>" and "DDDd<x-n>".
std::uint64_t add_layouts(std::uint64_t h, const std::string& digits, int exponent) {
  const int n = static_cast<int>(digits.size());
  const std::string_view d = digits;
  h = add_read(h, joined({"0.", d, "e", std::to_string(exponent)}));
  h = add_read(h, joined({d.substr(0, 1), ".", d.substr(1), "E", std::to_string(exponent - 1)}));
  return add_read(h, joined({d, "d", std::to_string(exponent - n)}));
}

// Adds one in the last place of a digit string (a carry out adds a digit).
std::string nudged_up(std::string d) {
  for (std::size_t i = d.size(); i-- > 0;) {
    if (d[i] != '9') {
      ++d[i];
      return d;
    }
    d[i] = '0';
  }
  d.insert(d.begin(), '1');
  return d;
}

TEST(ConversionsSampled, ReadValuesDigestIsTheCommittedOne) {
  std::uint64_t h = 0;
  for (std::uint32_t i = 0; i < (std::uint32_t{1} << 15); ++i) {
    const std::uint32_t bits = ((i << 16) | ((i * 0x9E3779B1u) >> 16)) % 0x7F800000u;
    const std::uint32_t field = bits >> 23;
    const std::uint64_t m = field != 0 ? ((bits & 0x7FFFFFu) | 0x800000u) : (bits & 0x7FFFFFu);
    const int e = field != 0 ? static_cast<int>(field) - 150 : -149;
    const test_reference::exact_decimal x = test_reference::exact_decimal_of(2 * m + 1, e - 1);
    for (const std::size_t cut : {std::size_t{9}, std::size_t{17}, std::size_t{40}}) {
      const std::string d = x.digits.substr(0, cut);
      h = add_layouts(h, d, x.exponent);
      const std::string up = nudged_up(d);
      h = add_layouts(h, up, x.exponent + (up.size() > d.size() ? 1 : 0));
    }
  }
  // Random digits: a linear congruential sequence, one draw a statement.
  std::uint64_t state = 12345;
  const auto draw = [&state](std::uint64_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % n;
  };
  for (int i = 0; i < (1 << 17); ++i) {
    std::string text;
    const std::uint64_t count = 1 + draw(30);
    for (std::uint64_t k = 0; k < count; ++k) {
      const std::uint64_t digit = draw(10);
      text += static_cast<char>('0' + digit);
    }
    const std::uint64_t point = draw(count + 1);
    text.insert(static_cast<std::size_t>(point), 1, '.');
    const std::uint64_t exponent = draw(120);
    text += 'e';
    text += std::to_string(static_cast<long long>(exponent) - 60);
    h = add_read(h, text);
  }
  EXPECT_EQ(h, expected_read_digest) << "digest 0x" << std::hex << h;
}

}  // namespace
