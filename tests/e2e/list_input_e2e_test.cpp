// Input statements at the process boundary: the probe program reads two
// statements of three reals and writes the stored bit patterns back, run
// with standard input as a file, a pipe and a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/expected_report.h"
#include "tests/support/process_harness.h"

namespace {

using test_support::process_request;
using test_support::process_result;
using test_support::stream_kind;

const std::string probe = std::string(TEST_PROGRAMS_DIR) + "/list_probe";

using test_support::read_report;

// The record the probe writes for three stored values: their bit patterns as
// integers, the first right-justified in 11 columns, the others in 12.
std::string bits_record(const float (&values)[3]) {
  std::string record;
  for (int i = 0; i < 3; ++i) {
    std::int32_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    const std::string digits = std::to_string(bits);
    record += std::string((i == 0 ? 11 : 12) - digits.size(), ' ') + digits;
  }
  return record;
}

struct input_case {
  const char* name;
  std::string input;
  float first[3];
  float second[3];
  int error;  // 0: the probe ends normally
  // At a terminal, whether the line end owed by the prompt is still owed
  // when the error ends the process (no record end was met before it), so
  // that exit writes a second one.
  bool still_owed_at_error;
};

const input_case cases[] = {
    // Whole statements over lines.
    {"Commas", "3,4,90\n5,6,7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"TextAfterThirdValue", "3 4 90 junk\n5,6,7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"OneValuePerLine", "3\n4\n90\n5\n6\n7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"RestOfSecondLineDropped", "3 4\n90 5 6\n8 9 10\n", {3, 4, 90}, {8, 9, 10}, 0, false},
    {"EmptyLineFirst", "\n3,4,90\n5,6,7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"SlashKeepsRest", "3/\n5,6,7\n", {3, 0, 0}, {5, 6, 7}, 0, false},
    {"CommaBeforeRecordEnd", "3,4,\n90\n5,6,7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"RecordEndThenComma", "3\n,4,90\n5,6,7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    // Separators, nulls and repeats within one line.
    {"Blanks", "3 4 90\n5 6 7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"BlanksAroundComma", "3, 4, 90\n5,6,7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"LeadingTrailingBlanks", "  3   4   90  \n5,6,7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"Tabs", "3\t4\t90\n5,6,7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"BlankedNull", "3 , , 90\n5,6,7\n", {3, 0, 90}, {5, 6, 7}, 0, false},
    {"CommaNull", "3,,90\n5,6,7\n", {3, 0, 90}, {5, 6, 7}, 0, false},
    {"LeadingNull", ",4,90\n5,6,7\n", {0, 4, 90}, {5, 6, 7}, 0, false},
    {"RepeatValue", "2*3,90\n5,6,7\n", {3, 3, 90}, {5, 6, 7}, 0, false},
    {"RepeatAll", "3*7\n5,6,7\n", {7, 7, 7}, {5, 6, 7}, 0, false},
    {"RepeatDropped", "4*7\n5,6,7\n", {7, 7, 7}, {5, 6, 7}, 0, false},
    {"RepeatNullsComma", "2*,90\n5,6,7\n", {0, 0, 90}, {5, 6, 7}, 0, false},
    {"RepeatNullsBlank", "2* 90\n5,6,7\n", {0, 0, 90}, {5, 6, 7}, 0, false},
    {"RepeatNullsAtLineEnd", "3*\n5,6,7\n", {0, 0, 0}, {5, 6, 7}, 0, false},
    {"RepeatOfOne", "1* 90 5 6\n5,6,7\n", {90, 5, 6}, {5, 6, 7}, 0, false},
    {"SlashAlone", "/\n5,6,7\n", {0, 0, 0}, {5, 6, 7}, 0, false},
    {"ExponentLetters", "3e0,4d0,9e1\n5,6,7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"TiesAndSubnormals",
     "16777217 1E-40 -0\n5,6,7\n",
     {16777216.0f, 1e-40f, -0.0f},
     {5, 6, 7},
     0,
     false},
    // Faults.
    {"NotANumber", "abc\n", {}, {}, 6103, false},
    {"NotANumberBeforeBlank", "abc 4 5\n", {}, {}, 6103, true},
    {"ThirdNotANumber", "3,4,x\n", {}, {}, 6103, false},
    {"OutOfRange", "1e39\n", {}, {}, 6104, false},
    {"ZeroRepeat", "0*3\n", {}, {}, 6502, true},
    {"NegativeRepeat", "-2*5\n", {}, {}, 6502, true},
    {"EmptyRepeat", "2 *3\n", {}, {}, 6502, true},
    {"MultipleRepeat", "2*3*4\n", {}, {}, 6503, true},
    {"InvalidRepeat", "x*3\n", {}, {}, 6101, true},
    {"RepeatOverflow", "99999999999*3\n", {}, {}, 6100, true},
    {"SecondRadixMark", "16#1#1*3\n", {}, {}, 6302, true},
    {"IllegalRadix", "37#1*3\n", {}, {}, 6303, true},
    {"Quoted", "'3',4,90\n", {}, {}, 6504, true},
    {"Parenthesised", "(3,4),90\n", {}, {}, 6504, true},
    {"EmptyPairIsNull", "( ),4,90\n5,6,7\n", {0, 4, 90}, {5, 6, 7}, 0, false},
    {"FaultAfterLineEnd", "3\n4 x 5\n", {}, {}, 6103, false},
    // The byte after '9' among eight that are otherwise digits.
    {"ColonAmongEightDigits", "1234567:12345678,4,90\n", {}, {}, 6103, true},
    // End of input.
    {"EmptyInput", "", {}, {}, 6501, true},
    {"EndInFirstStatement", "3 4\n", {}, {}, 6501, false},
    {"EndInSecondStatement", "3 4 90\n", {}, {}, 6501, false},
    {"RepeatNullsLastLine", "3*\n", {}, {}, 6501, false},
    {"LastLineWithoutLineEnd", "3 4 90", {}, {}, 6501, false},
};

// At a terminal each line is typed; Ctrl-D ends the input (twice after a
// line without its line end: the first only hands the line over).
std::string typed(const std::string& input) {
  std::string keys = input;
  if (!keys.empty() && keys.back() != '\n') keys += '\x04';
  return keys + '\x04';
}

void run_case(const input_case& c, stream_kind kind) {
  process_request request;
  request.program = probe;
  request.stdin_kind = kind;
  request.stdout_kind = kind == stream_kind::terminal ? stream_kind::terminal : stream_kind::pipe;
  request.input = kind == stream_kind::terminal ? typed(c.input) : c.input;
  request.timeout_seconds = 20;
  const process_result r = test_support::run_program(request);
  EXPECT_FALSE(r.timed_out);
  if (c.error == 0) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "values?\r\n" + bits_record(c.first) + "\r\n" + bits_record(c.second) + "\r\n");
    return;
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, read_report(c.error));
  // Redirected, the output record owes the prompt's line end until exit. At
  // a terminal the input statement wrote it, and exit writes one more only
  // when no record end had cleared it.
  const bool second = kind == stream_kind::terminal && c.still_owed_at_error;
  EXPECT_EQ(r.out, second ? "values?\r\n\r\n" : "values?\r\n");
}

std::string kind_name(stream_kind kind) {
  switch (kind) {
    case stream_kind::file:
      return "File";
    case stream_kind::pipe:
      return "Pipe";
    default:
      return "Terminal";
  }
}

using mode_row = std::tuple<input_case, stream_kind>;

// Each row in each mode, named as Commas_Pipe.
std::string mode_row_name(const testing::TestParamInfo<mode_row>& row) {
  return std::string(std::get<0>(row.param).name) + "_" + kind_name(std::get<1>(row.param));
}

class ListInputProcess : public ::testing::TestWithParam<mode_row> {};

TEST_P(ListInputProcess, ValueTable) {
  run_case(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Modes, ListInputProcess,
                         testing::Combine(testing::ValuesIn(cases),
                                          testing::Values(stream_kind::file, stream_kind::pipe,
                                                          stream_kind::terminal)),
                         mode_row_name);

// Redirected input may carry a value longer than any terminal line: 260
// characters are read, a longer one is refused as an invalid real, and a
// longer parenthesised one as an invalid number. Blanks count too: such a
// pair could only be refused, or never end.
const input_case long_cases[] = {
    {"Value260", std::string(259, '0') + "3 4 90\n5 6 7\n", {3, 4, 90}, {5, 6, 7}, 0, false},
    {"Value261", std::string(261, '0') + "3 4 90\n5 6 7\n", {}, {}, 6103, false},
    {"Parenthesised261", "(" + std::string(261, '1') + "),4,90\n5 6 7\n", {}, {}, 6504, false},
    {"BlankPairOf300", "(" + std::string(300, ' ') + "),4,90\n5 6 7\n", {}, {}, 6504, false},
};

class LongValueRedirected : public ::testing::TestWithParam<mode_row> {};

TEST_P(LongValueRedirected, ValueTable) {
  run_case(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(ListInputProcess, LongValueRedirected,
                         testing::Combine(testing::ValuesIn(long_cases),
                                          testing::Values(stream_kind::file, stream_kind::pipe)),
                         mode_row_name);

// A pipe whose writer hands a line over in pieces: the values are the same
// as when it arrives whole.
TEST(ListInputProcess, PipeLineInPieces) {
  process_request request;
  request.program = probe;
  request.stdin_kind = stream_kind::pipe;
  request.input_pieces = {"3,4", "0,90\n5 ", "6 7\n"};
  const process_result r = test_support::run_program(request);
  EXPECT_EQ(r.status, 0);
  const float first[3] = {3, 40, 90};
  const float second[3] = {5, 6, 7};
  EXPECT_EQ(r.out, "values?\r\n" + bits_record(first) + "\r\n" + bits_record(second) + "\r\n");
}

}  // namespace
