// The statements' short copies and blank fills, over every length up to
// beyond two 16-byte blocks, at every offset of a word: the span gets exactly
// the bytes, and no byte around it changes.
#include "rtio/short_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr std::size_t longest = 70;
constexpr std::size_t guard = 24;

// A buffer of marks with the span [guard + offset, + count) to be written.
using buffer = std::array<unsigned char, guard + 16 + longest + guard>;

buffer marked() {
  buffer b;
  b.fill('#');
  return b;
}

// What the buffer must hold after `count` bytes of `with` went to `offset`.
buffer expected(std::size_t offset, const unsigned char* with, std::size_t count) {
  buffer b = marked();
  for (std::size_t i = 0; i < count; ++i) b[guard + offset + i] = with[i];
  return b;
}

std::string shown(const buffer& b) {
  return std::string(b.begin(), b.end());
}

TEST(ShortCopy, EveryLengthAndOffsetCopiesTheSpanAlone) {
  std::array<unsigned char, 16 + longest> source;
  for (std::size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<unsigned char>('a' + i % 26);
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t count = 0; count <= longest; ++count) {
      buffer b = marked();
      rtio::copy_short(b.data() + guard + offset, source.data() + offset, count);
      EXPECT_EQ(shown(b), shown(expected(offset, source.data() + offset, count)))
          << "offset " << offset << ", " << count << " bytes";
    }
  }
}

TEST(ShortCopy, EveryLengthAndOffsetFillsTheSpanAlone) {
  std::array<unsigned char, longest> blanks;
  blanks.fill(' ');
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t count = 0; count <= longest; ++count) {
      buffer b = marked();
      rtio::fill_blanks(b.data() + guard + offset, count);
      EXPECT_EQ(shown(b), shown(expected(offset, blanks.data(), count)))
          << "offset " << offset << ", " << count << " blanks";
    }
  }
}

}  // namespace
