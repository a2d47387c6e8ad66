// The built program end to end: every byte on standard output and standard
// error and the exit status, with standard input a file, a pipe or a
// terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dialogue_transcript.h"
#include "tests/support/expected_report.h"
#include "tests/support/process_harness.h"

namespace {

using test_support::expected_report;
using test_support::process_request;
using test_support::process_result;
using test_support::report_context;
using test_support::stream_kind;

process_request program(stream_kind in, stream_kind out, const std::string& input) {
  process_request request;
  request.program = ALAN_HESABI_PATH;
  request.stdin_kind = in;
  request.stdout_kind = out;
  request.stderr_kind = stream_kind::pipe;
  request.input = input;
  request.unset_environment = {"COMSPEC"};
  return request;
}

const std::string overflow_report = expected_report(6104, report_context::math);
const std::string eof_on_read = expected_report(6501, report_context::read);

struct transcript_case {
  const char* name;
  std::string input;
  std::string out;
  std::string err;
  int status;
};

std::ostream& operator<<(std::ostream& out, const transcript_case& c) {
  return out << c.name;
}
std::string case_name(const testing::TestParamInfo<transcript_case>& row) {
  return row.param.name;
}

using transcript::normal_run;

// Redirected, the bytes are the same for files and pipes, on either side.
class RedirectedTranscript : public testing::TestWithParam<transcript_case> {};

TEST_P(RedirectedTranscript, Matches) {
  const transcript_case& c = GetParam();
  for (const stream_kind in : {stream_kind::file, stream_kind::pipe}) {
    for (const stream_kind out : {stream_kind::file, stream_kind::pipe}) {
      const process_result r = test_support::run_program(program(in, out, c.input));
      const std::string where = std::string(in == stream_kind::file ? "file" : "pipe") + " to " +
                                (out == stream_kind::file ? "file" : "pipe");
      EXPECT_EQ(r.out, c.out) << where;
      EXPECT_EQ(r.err, c.err) << where;
      EXPECT_EQ(r.status, c.status) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RedirectedTranscript,
    testing::Values(
        transcript_case{"NormalRun", "3,4,90\n2,3,60\n\n", normal_run("6.000000", "2.598076"), "",
                        0},
        transcript_case{"CrLfLines", "3,4,90\r\n2,3,60\r\n\r\n", normal_run("6.000000", "2.598076"),
                        "", 0},
        transcript_case{"OneEightyDegrees", "2 3 180\n2 3 180\n\n",
                        normal_run("-2.622683E-07", "-2.622683E-07"), "", 0},
        transcript_case{"ZeroDegrees", "2 3 0\n3,4,90\n\n", normal_run("0.000000E+00", "6.000000"),
                        "", 0},
        transcript_case{"ValuesOverTwoLines", "3,4\n90\n2,3,60\n\n",
                        normal_run("6.000000", "2.598076"), "", 0},
        transcript_case{"EmptyInput", "", transcript::up_to_first_read(), eof_on_read, 1},
        transcript_case{"NotANumber", "abc\n", transcript::up_to_first_read(),
                        expected_report(6103, report_context::read), 1},
        transcript_case{"SideBeyondSingleRange", "1e39,1,1\n", transcript::up_to_first_read(),
                        expected_report(6104, report_context::read), 1},
        transcript_case{"FirstAreaOverflows", "3E19,3E19,90\n3,4,90\n\n",
                        transcript::up_to_second_read(), overflow_report, 1},
        transcript_case{"SecondAreaOverflows", "3,4,90\n3E19,3E19,90\n\n",
                        transcript::up_to_results(), overflow_report, 1},
        transcript_case{"EndOfInputAtSecondPrompt", "3,4,90\n", transcript::up_to_second_read(),
                        eof_on_read, 1},
        // The pause finds the input at its end: the report names the last
        // statement, the output statement before the pause.
        transcript_case{"ExactlySixNumbers", "3,4,90\n2,3,60\n",
                        transcript::through_pause("6.000000", "2.598076") + "\r\n",
                        expected_report(6501, report_context::write), 1}),
    case_name);

// At a terminal (echo off in the harness, so only the program's bytes show).
// With one shared record, a failing read has already written the prompt's
// line end, and exit writes one more; a read that succeeds clears it.
class TerminalTranscript : public testing::TestWithParam<transcript_case> {};

TEST_P(TerminalTranscript, Matches) {
  const transcript_case& c = GetParam();
  const process_result r =
      test_support::run_program(program(stream_kind::terminal, stream_kind::terminal, c.input));
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalTranscript,
    testing::Values(transcript_case{"NormalRun", "3,4,90\n2,3,60\n\n",
                                    normal_run("6.000000", "2.598076"), "", 0},
                    transcript_case{"TwoThree180", "2 3 180\n2 3 0\n\n",
                                    normal_run("-2.622683E-07", "0.000000E+00"), "", 0},
                    transcript_case{"ValuesOverTwoLines", "3,4\n90\n2,3,60\n\n",
                                    normal_run("6.000000", "2.598076"), "", 0},
                    transcript_case{"EndOfInputAtFirstPrompt", "\x04",
                                    transcript::up_to_first_read() + "\r\n", eof_on_read, 1},
                    // The record end that ends "abc" finishes the input record,
                    // clearing the owed line end, before the conversion fails:
                    // exit writes nothing more. Ended by a blank, as "1e39" is,
                    // the value fails with the line end still owed.
                    transcript_case{"NotANumber", "abc\n", transcript::up_to_first_read(),
                                    expected_report(6103, report_context::read), 1},
                    transcript_case{"SideBeyondSingleRange", "1e39 1 1\n",
                                    transcript::up_to_first_read() + "\r\n",
                                    expected_report(6104, report_context::read), 1},
                    transcript_case{"FirstAreaOverflows", "3E19,3E19,90\n3,4,90\n\n",
                                    transcript::up_to_second_read(), overflow_report, 1},
                    transcript_case{"SecondAreaOverflows", "3,4,90\n3E19,3E19,90\n\n",
                                    transcript::up_to_results(), overflow_report, 1},
                    // The end-of-file key at the pause: an empty reply, a normal end.
                    transcript_case{"EndOfFileKeyAtPause", "3,4,90\n2,3,60\n\x04",
                                    normal_run("6.000000", "2.598076"), "", 0}),
    case_name);

// Standard output redirected to a file while the terminal supplies input:
// two records, so the file holds what a redirected run writes.
class TerminalInputOutputToFile : public testing::TestWithParam<transcript_case> {};

TEST_P(TerminalInputOutputToFile, Matches) {
  const transcript_case& c = GetParam();
  const process_result r =
      test_support::run_program(program(stream_kind::terminal, stream_kind::file, c.input));
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(TerminalInput, TerminalInputOutputToFile,
                         testing::Values(transcript_case{"NormalRun", "3,4,90\n2,3,60\n\n",
                                                         normal_run("6.000000", "2.598076"), "", 0},
                                         transcript_case{
                                             "NotANumber", "abc\n", transcript::up_to_first_read(),
                                             expected_report(6103, report_context::read), 1}),
                         case_name);

}  // namespace
