// The repeat count of r*v: decimal and radix forms, and which fault decides
// when a text has several.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "edit/repeat_count.h"

namespace {

// Feeds a table of texts to read_repeat_count, one test per row, and checks the error code and,
// for texts that are accepted, the number read. A row carries the text, the expected error and the
// expected value, and the single test body handles them all. The rows are grouped by decimal form,
// radix form, texts with several faults, and signs before a radix.
struct count_case {
  const char* text;
  // 0 means the text is accepted; otherwise one of the error_number constants.
  int error;
  // Only compared when error is 0; the failing rows just fill in 0.
  std::int32_t value;
};

class RepeatCount : public ::testing::TestWithParam<count_case> {};

TEST_P(RepeatCount, ReadsLeftToRight) {
  const count_case& c = GetParam();
  const std::string text = c.text;
  // The reader gets a pointer and a length, so the empty row is a real call with length 0,
  // expected to succeed with the value 0.
  const edit::repeat_count_result r = edit::read_repeat_count(text.data(), text.size());
  EXPECT_EQ(r.error, c.error) << '"' << text << '"';
  if (c.error == 0) {
    EXPECT_EQ(r.value, c.value) << '"' << text << '"';
  }
}

// The rows pin different limits for the two forms. Decimal text must fit the signed range, so
// 2147483648 overflows, while radix digits may fill all 32 bits and are taken as a two's
// complement pattern: 16#80000000 is INT32_MIN, 16#ffffffff is -1, and only a 33rd bit overflows.
// A missing radix counts as 16 (#1f is 31), and letters of either case are digits from 10 up, so
// 36#Zz is 35 * 36 + 35 = 1295. No name generator is given, so tests are numbered by position and
// a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, RepeatCount,
    ::testing::Values(
        // Decimal form.
        count_case{"", 0, 0}, count_case{"3", 0, 3}, count_case{"+3", 0, 3},
        count_case{"-2", 0, -2}, count_case{"007", 0, 7}, count_case{"+", 0, 0},
        count_case{"-", 0, 0}, count_case{"2147483647", 0, 2147483647},
        count_case{"-2147483647", 0, -2147483647}, count_case{"-2147483648", 0, INT32_MIN},
        count_case{"000000000000002147483647", 0, 2147483647},
        count_case{"2147483648", error_number::integer_overflow, 0},
        count_case{"+2147483648", error_number::integer_overflow, 0},
        count_case{"-02147483648", error_number::integer_overflow, 0},
        count_case{"99999999999", error_number::integer_overflow, 0},
        count_case{"x", error_number::invalid_integer, 0},
        count_case{"3x", error_number::invalid_integer, 0},
        count_case{"3.0", error_number::invalid_integer, 0},
        count_case{"++3", error_number::invalid_integer, 0},
        count_case{"3-", error_number::invalid_integer, 0},
        count_case{" 3", error_number::invalid_integer, 0},
        // Radix form.
        count_case{"2#101", 0, 5}, count_case{"16#ff", 0, 255}, count_case{"16#FF", 0, 255},
        count_case{"#1f", 0, 31}, count_case{"36#z", 0, 35}, count_case{"36#Zz", 0, 35 * 36 + 35},
        count_case{"8#17", 0, 15}, count_case{"02#11", 0, 3},
        count_case{"16#7fffffff", 0, 2147483647}, count_case{"16#80000000", 0, INT32_MIN},
        count_case{"16#ffffffff", 0, -1}, count_case{"2#11111111111111111111111111111111", 0, -1},
        count_case{"16#100000000", error_number::integer_overflow, 0}, count_case{"16#", 0, 0},
        count_case{"#", 0, 0}, count_case{"1#1", error_number::illegal_radix, 0},
        count_case{"0#1", error_number::illegal_radix, 0},
        count_case{"37#1", error_number::illegal_radix, 0},
        count_case{"2#2", error_number::invalid_integer, 0},
        count_case{"10#a", error_number::invalid_integer, 0},
        count_case{"16#g", error_number::invalid_integer, 0},
        count_case{"16#-1", error_number::invalid_integer, 0},
        count_case{"16#1#1", error_number::multiple_radix, 0},
        count_case{"##", error_number::multiple_radix, 0},
        // Several faults: the first one met from the left decides.
        count_case{"99999999999x", error_number::integer_overflow, 0},
        count_case{"x99999999999", error_number::invalid_integer, 0},
        count_case{"1#1#1", error_number::illegal_radix, 0},
        count_case{"2#2#1", error_number::invalid_integer, 0},
        count_case{"99999999999#1", error_number::integer_overflow, 0},
        count_case{"2#1x#", error_number::invalid_integer, 0},
        count_case{"16#1#x", error_number::multiple_radix, 0},
        count_case{"16#fffffffff#", error_number::integer_overflow, 0},
        // A sign in front of a radix form makes the radix illegal.
        count_case{"-16#ff", error_number::illegal_radix, 0},
        count_case{"+16#ff", error_number::illegal_radix, 0},
        count_case{"-#ff", error_number::illegal_radix, 0},
        count_case{"-x#ff", error_number::invalid_integer, 0}));

}  // namespace
