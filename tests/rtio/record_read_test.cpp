// The input side of the record transport against the fake platform: refill
// chunking, the appended LF, the terminal's line limit and Ctrl-Z, pipes
// read to the end of their line, and read failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rt/error_report.h"
#include "rtio/console_unit.h"
#include "rtio/record_read.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"

namespace {

using platform::descriptor_kind;
using platform::transfer_error;
using test_support::expected_report;
using test_support::fake_os;
using test_support::report_context;

using test_support::run_steps;

rtio::unit_record& input_unit() {
  rt::error_globals().statement_context = rt::context_read;
  return rtio::select_console_unit(rtio::direction::input);
}

// Takes `count` bytes through next_input_char.
std::string take(int count) {
  rtio::unit_record& unit = input_unit();
  std::string got;
  for (int i = 0; i < count; ++i) got += static_cast<char>(rtio::next_input_char(unit));
  return got;
}

// Takes bytes up to and including the next LF.
std::string take_line() {
  rtio::unit_record& unit = input_unit();
  std::string got;
  for (char c = 0; c != '\n';) got += c = static_cast<char>(rtio::next_input_char(unit));
  return got;
}

const std::string end_of_file_report = expected_report(6501, report_context::read);
const std::string overflow_report = expected_report(6407, report_context::read);
const std::string read_failed_report = expected_report(6500, report_context::read);

TEST(TransportRefill, OneFileReadHoldsBothLines) {
  fake_os os;
  os.kinds[0] = descriptor_kind::file;
  os.feed_file("3 4 90\r\n5 6 30\r\n");
  std::string first, second;
  int reads_after = 0;
  EXPECT_EQ(run_steps(os,
                      [&] {
                        first = take_line();
                        second = take_line();
                        reads_after = os.reads;
                      }),
            0);
  EXPECT_EQ(first, "3 4 90\r\n");
  EXPECT_EQ(second, "5 6 30\r\n");
  EXPECT_EQ(reads_after, 1);
}

TEST(TransportRefill, LastLineWithoutLineEndGetsAnLf) {
  fake_os os;
  os.kinds[0] = descriptor_kind::file;
  os.feed_file("7 8");
  std::string got;
  int last_index = 0;
  run_steps(os, [&] {
    got = take(4);
    last_index = rtio::first_console_record().last_index;
  });
  EXPECT_EQ(got, "7 8\n");
  EXPECT_EQ(last_index, 3);
}

TEST(TransportRefill, LongFileLineContinuesInTheNextChunk) {
  fake_os os;
  os.kinds[0] = descriptor_kind::file;
  const std::string line(300, '7');
  os.feed_file(line);
  std::string got;
  EXPECT_EQ(run_steps(os, [&] { got = take(301); }), 0);
  EXPECT_EQ(got, line + "\n");  // 132 + 132 + 36, then the appended LF
  EXPECT_EQ(os.reads, 3);
}

TEST(TransportRefill, ExhaustedBufferIsRefilledOnlyWhenAsked) {
  fake_os os;
  os.type_lines({"ab\n", "cd\n"});
  std::vector<int> reads;
  run_steps(os, [&] {
    take(3);
    reads.push_back(os.reads);
    take(1);
    reads.push_back(os.reads);
  });
  EXPECT_EQ(reads, (std::vector<int>{1, 2}));
}

// What a refill of standard input makes of one chunk, by the kind of input.
struct chunk_case {
  const char* name;
  descriptor_kind kind;
  std::string chunk;
  int status;
  std::string report;  // expected on standard error; empty when accepted
};

class TransportChunk : public testing::TestWithParam<chunk_case> {};

TEST_P(TransportChunk, Refill) {
  const chunk_case& c = GetParam();
  fake_os os;
  os.kinds[0] = c.kind;
  os.input.push_back({c.chunk, transfer_error::none});
  std::string got;
  const int status = run_steps(os, [&] { got = take_line(); });
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(os.written(2), c.report);
  if (c.status == 0) {
    EXPECT_EQ(got, c.chunk);  // the whole line, its LF included
  }
}

const std::string chars(int n) {
  return std::string(static_cast<std::size_t>(n), 'x');
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransportChunk,
    testing::Values(
        // A terminal takes at most 130 characters before the line end.
        chunk_case{"Terminal130", descriptor_kind::character_device, chars(130) + "\n", 0, ""},
        chunk_case{"Terminal131", descriptor_kind::character_device, chars(131) + "\n", 1,
                   overflow_report},
        chunk_case{"Terminal130CrLf", descriptor_kind::character_device, chars(130) + "\r\n", 0,
                   ""},
        chunk_case{"TerminalFullNoLineEnd", descriptor_kind::character_device, chars(132), 1,
                   overflow_report},
        chunk_case{"Terminal131CrLf", descriptor_kind::character_device, chars(131) + "\r\n", 1,
                   overflow_report},
        chunk_case{"Terminal131ThenEndKey", descriptor_kind::character_device, chars(131), 1,
                   overflow_report},
        // Ctrl-Z directly before the line end is end of file at a terminal.
        chunk_case{"TerminalCtrlZ", descriptor_kind::character_device, "\x1a\n", 1,
                   end_of_file_report},
        chunk_case{"TerminalValuesThenCtrlZ", descriptor_kind::character_device, "3 4\x1a\n", 1,
                   end_of_file_report},
        chunk_case{"TerminalCtrlZCrLf", descriptor_kind::character_device, "3 4\x1a\r\n", 1,
                   end_of_file_report},
        chunk_case{"TerminalCtrlZNotLast", descriptor_kind::character_device,
                   "\x1a"
                   "4\n",
                   0, ""},
        chunk_case{"TerminalCtrlZThenEndKey", descriptor_kind::character_device, "3\x1a", 1,
                   end_of_file_report},
        chunk_case{"ClosedInputIsADevice", descriptor_kind::not_open, chars(131) + "\n", 1,
                   overflow_report},
        // Files: a full chunk is normal; Ctrl-Z counts three bytes from the end.
        chunk_case{"File131", descriptor_kind::file, chars(131) + "\n", 0, ""},
        chunk_case{"FileCtrlZCrLf", descriptor_kind::file, "1 2\x1a\r\n", 1, end_of_file_report},
        chunk_case{"FileCtrlZBeforeLfOnly", descriptor_kind::file, "1 2\x1a\n", 0, ""},
        chunk_case{"FileCtrlZDiscardsTheChunk", descriptor_kind::file, "3 4 90\r\n5\x1a\r\n", 1,
                   end_of_file_report},
        chunk_case{"PipeCtrlZCrLf", descriptor_kind::pipe, "\x1a\r\n", 1, end_of_file_report},
        chunk_case{"Pipe131", descriptor_kind::pipe, chars(131) + "\n", 0, ""}),
    [](const testing::TestParamInfo<chunk_case>& p) { return p.param.name; });

TEST(TransportRefill, CtrlZLineValuesAreNotUsed) {
  fake_os os;
  os.type_lines({"3 4\x1a\n"});
  std::string got;
  run_steps(os, [&] { got = take(1); });
  EXPECT_EQ(got, "");
  EXPECT_EQ(os.written(2), end_of_file_report);
}

TEST(TransportRefill, EndOfInputRaises6501WithStatusOne) {
  fake_os os;
  EXPECT_EQ(run_steps(os, [] { take(1); }), 1);
  EXPECT_EQ(os.written(2), end_of_file_report);
}

struct read_failure_case {
  const char* name;
  transfer_error error;
  std::string report;
};

class TransportReadFailure : public testing::TestWithParam<read_failure_case> {};

TEST_P(TransportReadFailure, Raises) {
  const read_failure_case& c = GetParam();
  for (descriptor_kind kind :
       {descriptor_kind::character_device, descriptor_kind::file, descriptor_kind::pipe}) {
    fake_os os;
    os.kinds[0] = kind;
    os.input.push_back({"", c.error});
    EXPECT_EQ(run_steps(os, [] { take(1); }), 1);
    EXPECT_EQ(os.written(2), c.report);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransportReadFailure,
    testing::Values(
        read_failure_case{"ReadFailed", transfer_error::read_failed, read_failed_report},
        read_failure_case{"EndOfInput", transfer_error::end_of_input, end_of_file_report}),
    [](const testing::TestParamInfo<read_failure_case>& p) { return p.param.name; });

TEST(TransportRefill, ReportCarriesTheLastStatementContext) {
  fake_os os;
  run_steps(os, [] {
    rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::input);
    rt::error_globals().statement_context = rt::context_write;
    rtio::next_input_char(unit);
  });
  EXPECT_EQ(os.written(2), expected_report(6501, report_context::write));
}

// Takes `count` lines in a run on `os`: the exit status, the lines and the
// read calls made for them.
struct taken_lines {
  int status;
  std::vector<std::string> lines;
  int reads;
};
taken_lines take_lines(fake_os& os, std::size_t count) {
  taken_lines got{0, {}, 0};
  got.status = run_steps(os, [&] {
    for (std::size_t i = 0; i < count; ++i) got.lines.push_back(take_line());
    got.reads = os.reads;
  });
  return got;
}

// Pipes: a line written in pieces is read whole.
struct pipe_case {
  const char* name;
  descriptor_kind kind;
  std::vector<std::string> pieces;
  std::vector<std::string> lines;  // what successive line reads return
  int reads;                       // read calls for them
};

class TransportPipe : public testing::TestWithParam<pipe_case> {};

TEST_P(TransportPipe, Lines) {
  const pipe_case& c = GetParam();
  fake_os os;
  os.kinds[0] = c.kind;
  for (const std::string& piece : c.pieces) os.input.push_back({piece, transfer_error::none});
  const taken_lines got = take_lines(os, c.lines.size());
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.lines, c.lines);
  EXPECT_EQ(got.reads, c.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransportPipe,
    testing::Values(
        pipe_case{"PiecesMakeOneLine", descriptor_kind::pipe, {"12", "34\n"}, {"1234\n"}, 2},
        pipe_case{
            "FilePiecesStaySeparate", descriptor_kind::file, {"12", "34\n"}, {"12\n", "34\n"}, 2},
        // The whole lines the system holds come in one refill.
        pipe_case{"TwoLinesWrittenAtOnce", descriptor_kind::pipe, {"1\n2\n"}, {"1\n", "2\n"}, 1},
        // A line ended by Ctrl-Z three bytes before its end is that rule's
        // only when it is the whole line: a short line after it is not.
        pipe_case{"ShortLineAfterAControlZIsNoEnd",
                  descriptor_kind::pipe,
                  {"\x1a\n\n3\n"},
                  {"\x1a\n", "\n", "3\n"},
                  1},
        pipe_case{
            "PiecesUntilLfThenRest", descriptor_kind::pipe, {"1", "\n2", "\n"}, {"1\n", "2\n"}, 4},
        pipe_case{"EndAfterAPiece", descriptor_kind::pipe, {"12"}, {"12\n"}, 2},
        pipe_case{"FullBufferEndsTheRefill",
                  descriptor_kind::pipe,
                  {std::string(100, '5'), std::string(100, '6') + "\n"},
                  {std::string(100, '5') + std::string(100, '6') + "\n"},
                  3}),
    [](const testing::TestParamInfo<pipe_case>& p) { return p.param.name; });

TEST(TransportPipe, FullChunkStopsReadingAt132Bytes) {
  fake_os os;
  os.kinds[0] = descriptor_kind::pipe;
  os.input.push_back({std::string(100, '5'), transfer_error::none});
  os.input.push_back({std::string(100, '6') + "\n", transfer_error::none});
  int last_index = 0, reads = 0;
  run_steps(os, [&] {
    take(1);
    last_index = rtio::first_console_record().last_index;
    reads = os.reads;
  });
  EXPECT_EQ(last_index, 131);
  EXPECT_EQ(reads, 2);
}

TEST(TransportPipe, FailureAfterAPieceKeepsWhatIsHeld) {
  fake_os os;
  os.kinds[0] = descriptor_kind::pipe;
  os.input.push_back({"12", transfer_error::none});
  os.input.push_back({"", transfer_error::read_failed});
  std::string got;
  EXPECT_EQ(run_steps(os,
                      [&] {
                        got = take_line();
                        take(1);
                      }),
            1);
  EXPECT_EQ(got, "12\n");
  EXPECT_EQ(os.written(2), end_of_file_report);  // the failure was met; then the end
}

// A terminal's mode is asked at each read. A read with line input on that
// returns part of a line and no line end has ended the line, unless line
// input was switched off meanwhile: then the line goes on, a key at a time.
struct mode_case {
  const char* name;
  std::vector<platform::terminal_input> modes;  // the answers, in order; the last repeats
  std::string first_line;
  int reads;
};

class TerminalModeAtEachRead : public testing::TestWithParam<mode_case> {};

TEST_P(TerminalModeAtEachRead, Line) {
  const mode_case& c = GetParam();
  fake_os os;
  os.type_lines({"ec", "ho hi\n", "next\n"});
  std::size_t asked = 0;
  os.terminal_hook = [&](int) { return c.modes[std::min(asked++, c.modes.size() - 1)]; };
  const taken_lines got = take_lines(os, 1);
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.lines, std::vector<std::string>{c.first_line});
  EXPECT_EQ(got.reads, c.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TerminalModeAtEachRead,
    testing::Values(
        mode_case{"LineInputOnThroughout", {platform::terminal_input::lines}, "ec\n", 1},
        mode_case{"SwitchedOffDuringTheRead",
                  {platform::terminal_input::lines, platform::terminal_input::keys},
                  "echo hi\n",
                  7},
        mode_case{"OffThroughout", {platform::terminal_input::keys}, "echo hi\n", 8}),
    [](const testing::TestParamInfo<mode_case>& p) { return std::string(p.param.name); });

// With line input off, an LF right after the CR that ended a line belongs to
// that line end; an LF later on is a line of its own.
TEST(TerminalKeys, LineFeedAfterCarriageReturnBelongsToIt) {
  fake_os os;
  os.type_lines({"1\r\n2\r", "x\n\n"});
  os.terminal_hook = [](int) { return platform::terminal_input::keys; };
  const taken_lines got = take_lines(os, 4);
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.lines, (std::vector<std::string>{"1\r\n", "2\r\n", "x\n", "\n"}));
}

}  // namespace

namespace {

// Several lines of a pipe in one record: a line ended by Ctrl-Z is read only
// after the lines in front of it, in a record of its own, and the lines
// after the last one used go back at the exit.
TEST(TransportPipeRecords, ControlZLineComesAloneAfterTheLinesBeforeIt) {
  fake_os os;
  os.kinds[0] = descriptor_kind::pipe;
  os.input.push_back({"1\n\x1a\r\n2\n", transfer_error::none});
  std::string first;
  const int status = run_steps(os, [&] {
    first = take_line();
    take_line();
  });
  EXPECT_EQ(first, "1\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(os.written(2), end_of_file_report);
  // The cut gave back the Ctrl-Z line and what follows; the end gave back
  // "2\n", after the Ctrl-Z line that was read.
  EXPECT_EQ(os.unread_log, (std::vector<std::size_t>{5, 2}));
}

struct give_back_case {
  const char* name;
  std::string input;
  int bytes_taken;  // next_input_char calls before the exit
  std::size_t given_back;
};

class TransportPipeGiveBack : public testing::TestWithParam<give_back_case> {};

TEST_P(TransportPipeGiveBack, LinesAfterTheLastOneUsedGoBackAtTheExit) {
  const give_back_case& c = GetParam();
  fake_os os;
  os.kinds[0] = descriptor_kind::pipe;
  os.input.push_back({c.input, transfer_error::none});
  run_steps(os, [&] { take(c.bytes_taken); });
  const std::vector<std::size_t> expected =
      c.given_back == 0 ? std::vector<std::size_t>{} : std::vector<std::size_t>{c.given_back};
  EXPECT_EQ(os.unread_log, expected);
}

INSTANTIATE_TEST_SUITE_P(Records, TransportPipeGiveBack,
                         testing::Values(
                             // The refill read the first line: it is used.
                             give_back_case{"FirstByteOfTheRecord", "ab\ncd\nef\n", 1, 6},
                             give_back_case{"ThroughTheFirstLineEnd", "ab\ncd\nef\n", 3, 6},
                             // A byte of the second line read: the second line is used too.
                             give_back_case{"FirstByteOfTheSecondLine", "ab\ncd\nef\n", 4, 3},
                             give_back_case{"EveryLine", "ab\ncd\nef\n", 9, 0}),
                         [](const testing::TestParamInfo<give_back_case>& p) {
                           return p.param.name;
                         });

}  // namespace
