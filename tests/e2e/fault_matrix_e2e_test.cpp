// The whole program with each standard descriptor faulty in turn: the exact
// bytes on both streams and the exit status. Every case must end by itself
// (the harness kills a child that outlives its timeout, and the test then
// fails on `timed_out`).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/dialogue_transcript.h"
#include "tests/support/process_harness.h"

namespace {

using test_support::process_request;
using test_support::process_result;
using test_support::stream_kind;

const std::string two_triangles = "3,4,90\n2,3,60\n\n";

std::string report(const char* number_and_context, const char* message) {
  return std::string("\r\nrun-time error ") + number_and_context + "\r\n- " + message + "\r\n";
}

struct fault_case {
  const char* name;
  stream_kind in;
  stream_kind out;
  stream_kind err;
  std::string input;
  long close_stdout_after;
  std::string expected_out;  // checked only where the harness captures stdout
  std::string expected_err;  // checked only where the harness captures stderr
  int status;
};

std::ostream& operator<<(std::ostream& out, const fault_case& c) {
  return out << c.name;
}

class FaultMatrix : public testing::TestWithParam<fault_case> {};

bool captured(stream_kind kind) {
  return kind == stream_kind::pipe || kind == stream_kind::file || kind == stream_kind::terminal;
}

TEST_P(FaultMatrix, BytesAndStatus) {
  const fault_case& c = GetParam();
  process_request request;
  request.program = ALAN_HESABI_PATH;
  request.stdin_kind = c.in;
  request.stdout_kind = c.out;
  request.stderr_kind = c.err;
  request.input = c.input;
  request.close_stdout_after = c.close_stdout_after;
  request.unset_environment = {"COMSPEC"};
  request.timeout_seconds = 20;
  const process_result r = test_support::run_program(request);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, c.status);
  if (captured(c.out) && c.close_stdout_after < 0) {
    EXPECT_EQ(r.out, c.expected_out);
  }
  if (captured(c.err)) {
    EXPECT_EQ(r.err, c.expected_err);
  }
}

using transcript::crlf;
using transcript::normal_run;
using transcript::up_to_first_read;

const std::string normal = normal_run("6.000000", "2.598076");
const std::string eof_read = report("F6501: READ(CON)", "end of file encountered");
const std::string unreadable =
    report("F6500: READ(CON)", "file not open for reading or file locked");

INSTANTIATE_TEST_SUITE_P(
    Descriptors, FaultMatrix,
    testing::Values(
        // Standard output.
        fault_case{"OutputDeviceFull", stream_kind::file, stream_kind::dev_full, stream_kind::pipe,
                   two_triangles, -1, "", report("F6422: WRITE(CON)", "no space left on device"),
                   1},
        fault_case{"OutputReadOnly", stream_kind::file, stream_kind::read_only, stream_kind::pipe,
                   two_triangles, -1, "",
                   report("F6421: WRITE(CON)", "file read-only or locked against writing"), 1},
        fault_case{"OutputClosedIsLostSilently", stream_kind::file, stream_kind::closed,
                   stream_kind::pipe, two_triangles, -1, "", "", 0},
        fault_case{"OutputPipeClosedEarlyRunsToTheEnd", stream_kind::file, stream_kind::pipe,
                   stream_kind::pipe, two_triangles, 10, "", "", 0},
        fault_case{"OutputPipeClosedAtOnceRunsToTheEnd", stream_kind::pipe, stream_kind::pipe,
                   stream_kind::pipe, two_triangles, 0, "", "", 0},
        // Standard input.
        fault_case{"InputClosed", stream_kind::closed, stream_kind::pipe, stream_kind::pipe, "", -1,
                   up_to_first_read(), unreadable, 1},
        fault_case{"InputDirectory", stream_kind::directory, stream_kind::pipe, stream_kind::pipe,
                   "", -1, up_to_first_read(), unreadable, 1},
        fault_case{"InputNullDevice", stream_kind::dev_null, stream_kind::pipe, stream_kind::pipe,
                   "", -1, up_to_first_read(), eof_read, 1},
        fault_case{"InputEmptyFile", stream_kind::file, stream_kind::pipe, stream_kind::pipe, "",
                   -1, up_to_first_read(), eof_read, 1},
        fault_case{"InputEmptyPipe", stream_kind::pipe, stream_kind::pipe, stream_kind::pipe, "",
                   -1, up_to_first_read(), eof_read, 1},
        // At a terminal the first input statement has written the prompt's
        // line end already, and the exit handler writes it once more.
        fault_case{"TerminalEndKeyAtFirstPrompt", stream_kind::terminal, stream_kind::terminal,
                   stream_kind::pipe, "\x04", -1, up_to_first_read() + crlf, eof_read, 1},
        fault_case{"TerminalEndKeyAtSecondPrompt", stream_kind::terminal, stream_kind::terminal,
                   stream_kind::pipe, "3,4,90\n\x04", -1, transcript::up_to_second_read() + crlf,
                   eof_read, 1},
        fault_case{"TerminalEndKeyAtThePauseEndsNormally", stream_kind::terminal,
                   stream_kind::terminal, stream_kind::pipe, "3,4,90\n2,3,60\n\x04", -1, normal, "",
                   0},
        // Standard error.
        fault_case{"ErrorClosedReportLostStatusStillOne", stream_kind::file, stream_kind::pipe,
                   stream_kind::closed, "abc\n", -1, up_to_first_read(), "", 1},
        fault_case{"ErrorDeviceFullReportLostStatusStillOne", stream_kind::file, stream_kind::pipe,
                   stream_kind::dev_full, "abc\n", -1, up_to_first_read(), "", 1}),
    [](const testing::TestParamInfo<fault_case>& row) { return std::string(row.param.name); });

}  // namespace
