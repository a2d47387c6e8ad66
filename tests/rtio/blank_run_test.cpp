// The lanes of the transport's skip of blank runs, each held on its own to
// the byte-at-a-time rule of the input syntax: every byte value, at every
// place of a buffer of blanks, tabs or LFs, at a terminal and redirected.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "edit/input_syntax.h"
#include "rtio/blank_run.h"
#include "tests/support/row_name.h"

namespace {

using rtio::blank_run_lane;

struct lane_row {
  const char* name;
  blank_run_lane lane;
  bool redirected;
};
void PrintTo(const lane_row& row, std::ostream* out) {
  *out << row.name;
}

// The rule, a byte at a time: a run is made of blanks and, redirected, of
// LFs.
bool in_run(unsigned char c, bool redirected) {
  return edit::is_blank(c) || (redirected && c == edit::line_feed);
}

// Where `lane` must stop from `from` in bytes[.. end). The byte lane stops at
// the first byte out of the run, except that redirected a CR is skipped with
// its line through the LF when the LF is in the buffer; the word lane stops
// there too, or before a tail of fewer than 8 bytes; the vector lane stops at
// the block of 16 that holds that byte, or before a tail of fewer than 16.
int expected_stop(blank_run_lane lane, const std::vector<unsigned char>& bytes, int from, int end,
                  bool redirected) {
  int p = from;
  while (p < end) {
    if (in_run(bytes[static_cast<std::size_t>(p)], redirected)) {
      ++p;
      continue;
    }
    if (lane != blank_run_lane::by_1 || !redirected ||
        bytes[static_cast<std::size_t>(p)] != edit::carriage_return)
      break;
    int lf = p + 1;
    while (lf < end && bytes[static_cast<std::size_t>(lf)] != edit::line_feed) ++lf;
    if (lf == end) break;
    p = lf + 1;
  }
  const int width = lane == blank_run_lane::by_16 ? 16 : lane == blank_run_lane::by_8 ? 8 : 1;
  const int whole = from + (end - from) / width * width;  // the end of the last full block
  if (lane == blank_run_lane::by_16) p = from + (p - from) / 16 * 16;
  return p < whole ? p : whole;
}

// Whether the bytes skipped hold a record end: an LF skipped when redirected.
bool expected_record_end(const std::vector<unsigned char>& bytes, int from, int stop,
                         bool redirected) {
  if (!redirected) return false;
  for (int p = from; p < stop; ++p) {
    if (bytes[static_cast<std::size_t>(p)] == edit::line_feed) return true;
  }
  return false;
}

class BlankRunLane : public testing::TestWithParam<lane_row> {};

// A buffer of 64 bytes of which the lane may look at [3, 48): a byte out of
// any run in front of the start, 45 bytes (two blocks of 16, a word and a
// tail of 5) of the fill with one byte set, and more fill past the end that
// the lane must not take.
TEST_P(BlankRunLane, AgreesWithTheByteRuleOnEveryByteValue) {
  const lane_row& row = GetParam();
  constexpr int from = 3;
  constexpr int end = 48;
  int mismatches = 0;
  std::string first_mismatch;
  for (const char fill : {edit::blank, edit::tab, edit::line_feed}) {
    for (int value = 0; value < 256; ++value) {
      const auto c = static_cast<unsigned char>(value);
      // place == end: every byte of the span is c.
      for (int place = from; place <= end; ++place) {
        std::vector<unsigned char> bytes(64, static_cast<unsigned char>(fill));
        bytes[0] = bytes[1] = bytes[2] = 'x';
        for (int p = from; p < end; ++p) {
          if (place == end || p == place) bytes[static_cast<std::size_t>(p)] = c;
        }
        const int stop = expected_stop(row.lane, bytes, from, end, row.redirected);
        const bool record_end = expected_record_end(bytes, from, stop, row.redirected);
        const rtio::blank_run_skip got =
            rtio::skip_blank_run_lane(row.lane, bytes.data(), from, end, row.redirected);
        if (got.position == stop && got.record_ended == record_end) continue;
        if (mismatches++ == 0) {
          first_mismatch =
              "fill " + std::to_string(static_cast<int>(fill)) + ", byte " + std::to_string(value) +
              (place == end ? " everywhere" : " at " + std::to_string(place)) + ": stopped at " +
              std::to_string(got.position) + " (" + std::to_string(stop) +
              " expected), record end " + std::to_string(got.record_ended) + " (" +
              std::to_string(record_end) + " expected)";
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first_mismatch;
}

INSTANTIATE_TEST_SUITE_P(EachLaneEachMode, BlankRunLane,
                         testing::Values(lane_row{"By16Redirected", blank_run_lane::by_16, true},
                                         lane_row{"By16Terminal", blank_run_lane::by_16, false},
                                         lane_row{"By8Redirected", blank_run_lane::by_8, true},
                                         lane_row{"By8Terminal", blank_run_lane::by_8, false},
                                         lane_row{"By1Redirected", blank_run_lane::by_1, true},
                                         lane_row{"By1Terminal", blank_run_lane::by_1, false}),
                         test_support::row_name{});

}  // namespace
