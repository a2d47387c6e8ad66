// The console transport at the process boundary: the probe program run with
// its standard descriptors as a terminal, files, pipes and failing devices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/expected_report.h"
#include "tests/support/process_harness.h"

namespace {

using test_support::expected_report;
using test_support::process_request;
using test_support::process_result;
using test_support::report_context;
using test_support::run_program;
using test_support::stream_kind;

const std::string probe = std::string(TEST_PROGRAMS_DIR) + "/transport_probe";

process_request probe_run(std::vector<std::string> steps, stream_kind in, stream_kind out) {
  process_request request;
  request.program = probe;
  request.arguments = std::move(steps);
  request.stdin_kind = in;
  request.stdout_kind = out;
  request.stderr_kind = stream_kind::pipe;
  request.timeout_seconds = 20;
  return request;
}

const std::string end_of_file_report = expected_report(6501, report_context::read);

TEST(TransportTerminal, TypedLineIsOneRecordAndThePromptLineEndComesFirst) {
  process_request request =
      probe_run({"w:prompt", "r", "w:done"}, stream_kind::terminal, stream_kind::terminal);
  request.input = "12 34\n";
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "prompt\r\n<12 34>\r\ndone\r\n");
  EXPECT_EQ(r.err, "");
}

TEST(TransportTerminal, EachTypedLineArrivesInItsOwnRead) {
  // Three characters of the first line, then the statement ends and drops
  // the rest; the second statement gets the second line.
  process_request request = probe_run({"c:3", "c:3"}, stream_kind::terminal, stream_kind::terminal);
  request.input = "abcdef\nxyz\n";
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 0);
  // The second statement writes the line end owed by "<abc>" before it reads.
  EXPECT_EQ(r.out, "<abc>\r\n<xyz>\r\n");
}

struct terminal_case {
  const char* name;
  std::string typed;
  int status;
  std::string out;
  std::string err;
};

class TransportTerminalLines : public testing::TestWithParam<terminal_case> {};

TEST_P(TransportTerminalLines, Line) {
  const terminal_case& c = GetParam();
  process_request request =
      probe_run({"w:prompt", "r"}, stream_kind::terminal, stream_kind::terminal);
  request.input = c.typed;
  const process_result r = run_program(request);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
}

const std::string x130(130, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lines, TransportTerminalLines,
    testing::Values(
        terminal_case{"Accepts130", x130 + "\n", 0, "prompt\r\n<" + x130 + ">\r\n", ""},
        // The failed input statement wrote the owed line end; exit writes another.
        terminal_case{"Refuses131", x130 + "x\n", 1, "prompt\r\n\r\n",
                      expected_report(6407, report_context::read)},
        terminal_case{"CtrlZBeforeEnter", "3 4\x1a\n", 1, "prompt\r\n\r\n", end_of_file_report},
        terminal_case{"EndOfFileKey", "\x04", 1, "prompt\r\n\r\n", end_of_file_report},
        terminal_case{"CarriageReturnPassesUnchanged", "1\r\n", 0, "prompt\r\n<1\r>\r\n", ""}),
    [](const testing::TestParamInfo<terminal_case>& p) { return p.param.name; });

TEST(TransportFiles, LinesAreSkippedToTheirEndAndBytesMatchTheConsole) {
  process_request request =
      probe_run({"w:prompt", "c:6", "w:again", "c:6"}, stream_kind::file, stream_kind::file);
  request.input = "3 4 90\r\n5 6 30\r\n";
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "prompt\r\n<3 4 90>\r\nagain\r\n<5 6 30>\r\n");
  EXPECT_EQ(r.err, "");
}

TEST(TransportFiles, LastLineWithoutLineEnd) {
  process_request request = probe_run({"r"}, stream_kind::file, stream_kind::pipe);
  request.input = "7 8";
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "<7 8>\r\n");
}

TEST(TransportFiles, EmptyInputFileIsEndOfFile) {
  process_request request = probe_run({"w:prompt", "r"}, stream_kind::file, stream_kind::file);
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, end_of_file_report);
  EXPECT_EQ(r.out, "prompt\r\n");  // two records: only the exit's line end
}

TEST(TransportFiles, RecordLongerThanTheBufferLosesOnlyItsControlCharacter) {
  const std::string text(300, 'r');
  const process_result r =
      run_program(probe_run({"w:" + text, "w:next"}, stream_kind::dev_null, stream_kind::file));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, text + "\r\nnext\r\n");
}

TEST(TransportPipes, LineWrittenInPiecesIsReadWhole) {
  process_request request = probe_run({"r", "r"}, stream_kind::pipe, stream_kind::pipe);
  request.input_pieces = {"12", "34\n", "5", "6\n"};
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "<1234>\r\n<56>\r\n");
}

TEST(TransportPipes, ReaderClosedEarlyRunsOnWithStatusZero) {
  std::vector<std::string> steps;
  for (int i = 0; i < 200; ++i) steps.push_back("w:row " + std::to_string(i));
  steps.push_back("s:0");
  process_request request = probe_run(steps, stream_kind::dev_null, stream_kind::pipe);
  request.close_stdout_after = 10;
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.out, "row 0\r\nrow");
  EXPECT_EQ(r.err, "");
}

struct failure_case {
  const char* name;
  stream_kind in, out;
  int status;
  std::string err;
};

class TransportFailures : public testing::TestWithParam<failure_case> {};

TEST_P(TransportFailures, Report) {
  const failure_case& c = GetParam();
  const process_result r = run_program(probe_run({"w:prompt", "r", "w:after"}, c.in, c.out));
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransportFailures,
    testing::Values(failure_case{"DeviceFull", stream_kind::file, stream_kind::dev_full, 1,
                                 expected_report(6422, report_context::write)},
                    failure_case{"ReadOnlyOutput", stream_kind::file, stream_kind::read_only, 1,
                                 expected_report(6421, report_context::write)},
                    failure_case{"DirectoryAsInput", stream_kind::directory, stream_kind::pipe, 1,
                                 expected_report(6500, report_context::read)},
                    failure_case{"ClosedInput", stream_kind::closed, stream_kind::pipe, 1,
                                 expected_report(6500, report_context::read)},
                    failure_case{"NullDeviceInput", stream_kind::dev_null, stream_kind::pipe, 1,
                                 end_of_file_report},
                    failure_case{"ClosedOutputIsIgnored", stream_kind::dev_null,
                                 stream_kind::closed, 1, end_of_file_report}),
    [](const testing::TestParamInfo<failure_case>& p) { return p.param.name; });

TEST(TransportDevices, NullInputCountsAsATerminal) {
  // With the terminal as output, /dev/null input makes one shared record:
  // the input statement writes the owed line end, and exit writes another.
  const process_result r =
      run_program(probe_run({"w:prompt", "r"}, stream_kind::dev_null, stream_kind::terminal));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "prompt\r\n\r\n");
  EXPECT_EQ(r.err, end_of_file_report);
}

TEST(TransportDevices, DeviceFullReportComesWithStatusOneAndNothingElse) {
  const process_result r =
      run_program(probe_run({"w:prompt"}, stream_kind::dev_null, stream_kind::dev_full));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, expected_report(6422, report_context::write));
}

TEST(TransportExit, MathTrapReportThenTheOwedLineEnd) {
  const process_result r =
      run_program(probe_run({"w:row", "m", "w:never"}, stream_kind::dev_null, stream_kind::pipe));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "row\r\n");
  EXPECT_EQ(r.err, expected_report(6104, report_context::math));
}

TEST(TransportExit, StatusOfTheFullExit) {
  const process_result r =
      run_program(probe_run({"w:row", "s:3"}, stream_kind::dev_null, stream_kind::pipe));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "row\r\n");
}

TEST(TransportExit, ReportGoesToAStandardErrorFileUnchanged) {
  process_request request = probe_run({"r"}, stream_kind::file, stream_kind::pipe);
  request.stderr_kind = stream_kind::file;
  const process_result r = run_program(request);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, end_of_file_report);
}

}  // namespace
