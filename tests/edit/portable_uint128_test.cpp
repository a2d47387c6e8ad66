// The portable 128-bit integer against the compiler's own 128-bit type, on
// targets that have both: every operation on a table of edge values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "edit/portable_uint128.h"

#if defined(__SIZEOF_INT128__)

namespace {

// Runs each operation on both integer types from the same operands and compares the results as two
// 64-bit halves. A native value is the starting point: it is rebuilt in the portable type, the
// operation is done on both sides, and both results are split again. The arithmetic and shift
// tests draw their operands from one shared table of edge values. Where __SIZEOF_INT128__ is not
// defined, nothing here is compiled and no tests are registered.
__extension__ typedef unsigned __int128 native;
using edit::portable_uint128;

portable_uint128 portable_of(native x) {
  // Built from the portable type's own shift, | and 64-bit constructor, so all the tests depend on
  // these three as well.
  return (portable_uint128(static_cast<std::uint64_t>(x >> 64)) << 64) |
         portable_uint128(static_cast<std::uint64_t>(x));
}

void expect_same(portable_uint128 got, native want, const char* what) {
  // The high half is brought down by the type's own >> before the narrowing cast, so a mismatch is
  // reported for the half it occurs in.
  EXPECT_EQ(static_cast<std::uint64_t>(got >> 64), static_cast<std::uint64_t>(want >> 64)) << what;
  EXPECT_EQ(static_cast<std::uint64_t>(got), static_cast<std::uint64_t>(want)) << what;
}

std::vector<native> edge_values() {
  // Eleven words, used as high and as low half, give 121 values and so 14641 operand pairs;
  // several sit at the edges of 32 and 64 bits, where carries cross.
  const std::uint64_t words[] = {0,
                                 1,
                                 2,
                                 9,
                                 10,
                                 0xFFFFFFFF,
                                 0x100000000,
                                 0x8000000000000000u,
                                 0xFFFFFFFFFFFFFFFFu,
                                 7450580596923828125u,
                                 0x123456789ABCDEF1u};
  std::vector<native> values;
  for (std::uint64_t high : words) {
    for (std::uint64_t low : words) values.push_back((static_cast<native>(high) << 64) | low);
  }
  return values;
}

TEST(PortableUint128, ArithmeticMatchesTheBuiltInType) {
  const std::vector<native> values = edge_values();
  for (native a : values) {
    for (native b : values) {
      const portable_uint128 pa = portable_of(a), pb = portable_of(b);
      expect_same(pa + pb, a + b, "+");
      // Unsigned wraparound modulo 2^128 is part of the comparison: 0 - 1 must give all ones in
      // both halves.
      expect_same(pa - pb, a - b, "-");
      expect_same(pa * pb, a * b, "*");
      expect_same(pa & pb, a & b, "&");
      expect_same(pa | pb, a | b, "|");
      EXPECT_EQ(pa < pb, a < b);
      EXPECT_EQ(pa == pb, a == b);
      EXPECT_EQ(pa >= pb, a >= b);
      // Dividing the native type by zero is undefined, so those pairs skip / and %.
      if (b != 0) {
        expect_same(pa / pb, a / b, "/");
        expect_same(pa % pb, a % b, "%");
      }
    }
  }
}

TEST(PortableUint128, ShiftsMatchTheBuiltInType) {
  for (native a : edge_values()) {
    // Counts stay within 0 to 127 because a native shift by 128 is undefined; 0, 64 and their
    // neighbours are where bits stop or start crossing between halves.
    for (int n : {0, 1, 31, 32, 33, 63, 64, 65, 100, 127}) {
      expect_same(portable_of(a) << n, a << n, "<<");
      expect_same(portable_of(a) >> n, a >> n, ">>");
    }
  }
}

TEST(PortableUint128, ConvertsFromSignedAsTheBuiltInTypeDoes) {
  expect_same(portable_uint128(-1), static_cast<native>(-1), "-1");
  // The negative value is sign-extended first, so the product is 2^128 - 21: a high half of all
  // ones and a low half of 2^64 - 21.
  expect_same(portable_uint128(-7LL) * 3, static_cast<native>(-7LL) * 3, "-7 * 3");
  // 2^100 lies wholly in the high half, as 2^36, so the conversion has to weight that half by
  // 2^64.
  EXPECT_EQ(static_cast<double>(portable_of(static_cast<native>(1) << 100)), 0x1p100);
}

}  // namespace

#endif
