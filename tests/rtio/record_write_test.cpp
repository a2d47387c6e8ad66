// The output side of the record transport against the fake platform: the
// owed line end, one record against two, and the write failure rules.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rt/error_report.h"
#include "rt/process_state.h"
#include "rtio/console_unit.h"
#include "rtio/record_read.h"
#include "rtio/record_write.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"

namespace {

using platform::descriptor_kind;
using platform::transfer_error;
using platform::transfer_result;
using test_support::expected_report;
using test_support::fake_os;
using test_support::report_context;

using test_support::run_steps;

// An output record as an output statement writes it: blank, text, one chunk.
void write_record(const std::string& text) {
  rt::error_globals().statement_context = rt::context_write;
  rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::output);
  unit.buffer[0] = ' ';
  std::memcpy(unit.buffer + 1, text.data(), text.size());
  rtio::end_output_record(unit, static_cast<int>(text.size()) + 1);
}

// The opening of an input statement: an owed line end of the shared record
// is written, and the buffer is marked empty.
rtio::unit_record& open_input() {
  rt::error_globals().statement_context = rt::context_read;
  rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::input);
  rtio::open_input_record(unit);
  return unit;
}

// The rest of an input statement that reads one line.
std::string take_line(rtio::unit_record& unit) {
  std::string line;
  for (unsigned char c; (c = rtio::next_input_char(unit)) != '\n';) line += static_cast<char>(c);
  rtio::step_back_input(unit);  // onto the LF, which ends the record
  rtio::end_input_record(unit);
  return line;
}

std::string read_line() {
  return take_line(open_input());
}

std::vector<std::pair<int, std::string>> log_of(int descriptor, const fake_os& os) {
  std::vector<std::pair<int, std::string>> only;
  for (const auto& entry : os.write_log) {
    if (entry.first == descriptor) only.push_back(entry);
  }
  return only;
}

using write_log = std::vector<std::pair<int, std::string>>;

TEST(TransportWrite, FirstRecordHasNoLineEndBeforeIt) {
  fake_os os;
  EXPECT_EQ(run_steps(os, [] { write_record("abc"); }), 0);
  EXPECT_EQ(os.write_log, (write_log{{1, "abc"}, {1, "\r\n"}}));
}

TEST(TransportWrite, OwedLineEndGoesInFrontOfTheNextRecord) {
  fake_os os;
  run_steps(os, [] {
    write_record("one");
    write_record("two");
  });
  EXPECT_EQ(os.write_log, (write_log{{1, "one"}, {1, "\r\n"}, {1, "two"}, {1, "\r\n"}}));
}

TEST(TransportWrite, EmptyRecordAfterARecordWritesExactlyCrLf) {
  fake_os os;
  std::string at_empty;
  run_steps(os, [&] {
    write_record("one");
    write_record("");
    at_empty = os.written(1);
  });
  EXPECT_EQ(at_empty, "one\r\n");
  // The empty body is no write call at all; its own line end is owed.
  EXPECT_EQ(os.write_log, (write_log{{1, "one"}, {1, "\r\n"}, {1, "\r\n"}}));
}

TEST(TransportWrite, EmptyRecordRightAfterConsoleInputWritesNothingThen) {
  fake_os os;  // standard input and output both terminals: one shared record
  os.type_lines({"1 2\n"});
  std::string after_empty;
  run_steps(os, [&] {
    write_record("prompt");
    read_line();
    write_record("");
    after_empty = os.written(1);
  });
  EXPECT_EQ(after_empty, "prompt\r\n");
  EXPECT_EQ(os.written(1), "prompt\r\n\r\n");
}

TEST(TransportWrite, ChunksAfterTheFirstOfARecordAreWrittenWhole) {
  fake_os os;
  run_steps(os, [] {
    rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::output);
    std::memcpy(unit.buffer, " abc", 4);
    rtio::write_record_chunk(unit, 4);
    EXPECT_TRUE(unit.has(rtio::record_begun));
    EXPECT_EQ(unit.position, 0);
    std::memcpy(unit.buffer, "def", 3);
    rtio::end_output_record(unit, 3);
  });
  EXPECT_EQ(os.write_log, (write_log{{1, "abc"}, {1, "def"}, {1, "\r\n"}}));
}

TEST(TransportWrite, LineEndOfAnInputHandleGoesToStandardOutput) {
  fake_os os;
  run_steps(os, [] {
    rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::input);
    ASSERT_EQ(unit.handle, 0);
    rtio::write_line_end(unit);
  });
  EXPECT_EQ(os.write_log, (write_log{{1, "\r\n"}}));
}

TEST(TransportWrite, PauseLineEndLeavesTheFlagSoExitWritesAnother) {
  fake_os os;
  run_steps(os, [] {
    write_record("message");
    rtio::unit_record& out = rtio::console_output_record();
    rtio::write_owed_line_end(out);
    EXPECT_TRUE(out.has(rtio::line_end_owed));
  });
  EXPECT_EQ(os.written(1), "message\r\n\r\n");
}

// One shared record or two: the same bytes in the end, but the prompt's line
// end is written by the input statement only when the record is shared.
struct record_case {
  const char* name;
  descriptor_kind in, out;
  bool shared;
};

class TransportRecords : public testing::TestWithParam<record_case> {};

TEST_P(TransportRecords, PromptLineEndTiming) {
  const record_case& c = GetParam();
  fake_os os;
  os.kinds[0] = c.in;
  os.kinds[1] = c.out;
  if (c.in == descriptor_kind::character_device) {
    os.type_lines({"3 4 90\n"});
  } else {
    os.feed_file("3 4 90\n");
  }
  std::string before_read, line;
  run_steps(os, [&] {
    write_record("prompt");
    EXPECT_EQ(rtio::console_globals().slots[rtio::console_output_slot] == nullptr, c.shared);
    rtio::unit_record& unit = open_input();
    before_read = os.written(1);
    line = take_line(unit);
    write_record("next");
  });
  EXPECT_EQ(before_read, c.shared ? "prompt\r\n" : "prompt");
  EXPECT_EQ(line, "3 4 90");
  EXPECT_EQ(os.written(1), "prompt\r\nnext\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransportRecords,
    testing::Values(record_case{"BothTerminals", descriptor_kind::character_device,
                                descriptor_kind::character_device, true},
                    record_case{"InputClosedCountsAsDevice", descriptor_kind::not_open,
                                descriptor_kind::character_device, true},
                    record_case{"OutputToFile", descriptor_kind::character_device,
                                descriptor_kind::file, false},
                    record_case{"InputFromFile", descriptor_kind::file,
                                descriptor_kind::character_device, false},
                    record_case{"BothPipes", descriptor_kind::pipe, descriptor_kind::pipe, false}),
    [](const testing::TestParamInfo<record_case>& p) { return p.param.name; });

TEST(TransportRecords, SharedRecordFlipsItsHandle) {
  fake_os os;
  run_steps(os, [] {
    rtio::unit_record& out = rtio::select_console_unit(rtio::direction::output);
    EXPECT_EQ(out.handle, 1);
    out.position = 7;
    rtio::unit_record& in = rtio::select_console_unit(rtio::direction::input);
    EXPECT_EQ(&in, &out);
    EXPECT_EQ(in.handle, 0);
    EXPECT_EQ(in.position, 7);  // input keeps the position
    rtio::select_console_unit(rtio::direction::output);
    EXPECT_EQ(out.position, 0);  // output drops what input left
  });
}

TEST(TransportRecords, SeparateRecordsKeepTheirHandles) {
  fake_os os;
  os.kinds[1] = descriptor_kind::file;
  run_steps(os, [] {
    rtio::unit_record& out = rtio::select_console_unit(rtio::direction::output);
    rtio::unit_record& in = rtio::select_console_unit(rtio::direction::input);
    EXPECT_NE(&in, &out);
    EXPECT_EQ(in.handle, 0);
    EXPECT_EQ(out.handle, 1);
    EXPECT_EQ(&rtio::console_output_record(), &out);
  });
}

TEST(TransportRecords, FailedInputOnSharedRecordOwesASecondLineEnd) {
  fake_os os;  // terminals, no line typed: end of file
  EXPECT_EQ(run_steps(os,
                      [] {
                        write_record("prompt");
                        read_line();
                      }),
            1);
  EXPECT_EQ(os.written(1), "prompt\r\n\r\n");
}

TEST(TransportRecords, FailedInputWithTwoRecordsWritesOnlyTheExitLineEnd) {
  fake_os os;
  os.kinds[0] = descriptor_kind::file;
  EXPECT_EQ(run_steps(os,
                      [] {
                        write_record("prompt");
                        read_line();
                      }),
            1);
  EXPECT_EQ(os.written(1), "prompt\r\n");
  // The report comes first, the exit handler's line end after it.
  ASSERT_FALSE(os.write_log.empty());
  EXPECT_EQ(os.write_log.back(), (std::pair<int, std::string>{1, "\r\n"}));
  EXPECT_EQ(os.write_log[os.write_log.size() - 2].first, 2);
}

// Write failures of a record, by what the platform reports.
struct failure_case {
  const char* name;
  transfer_result result;
  int status;
  std::string report;  // empty: none, and the program runs on
};

class TransportWriteFailure : public testing::TestWithParam<failure_case> {};

TEST_P(TransportWriteFailure, RecordRefused) {
  const failure_case& c = GetParam();
  fake_os os;
  os.write_hook = [&](int descriptor, const std::string& bytes) -> transfer_result {
    if (descriptor == 1 && bytes == "two") return c.result;
    return {static_cast<long>(bytes.size()), transfer_error::none};
  };
  bool ran_on = false;
  const int status = run_steps(os, [&] {
    write_record("one");
    write_record("two");
    ran_on = true;
  });
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(os.written(2), c.report);
  EXPECT_EQ(ran_on, c.report[0] == '\0');
  // The line end owed by "one" went in front of the failed record.
  EXPECT_EQ(log_of(1, os).at(1), (std::pair<int, std::string>{1, "\r\n"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransportWriteFailure,
    testing::Values(failure_case{"NothingMovedNoError",
                                 {0, transfer_error::no_space},
                                 1,
                                 expected_report(6422, report_context::write)},
                    failure_case{"DeviceFull",
                                 {-1, transfer_error::no_space},
                                 1,
                                 expected_report(6422, report_context::write)},
                    failure_case{"ReadOnly",
                                 {-1, transfer_error::read_only},
                                 1,
                                 expected_report(6421, report_context::write)},
                    failure_case{"OtherFailure",
                                 {-1, transfer_error::write_failed},
                                 1,
                                 expected_report(6421, report_context::write)},
                    failure_case{"ReaderGone", {-1, transfer_error::ignored}, 0, ""},
                    failure_case{"ShortWrite", {1, transfer_error::none}, 0, ""}),
    [](const testing::TestParamInfo<failure_case>& p) { return p.param.name; });

// A line end is checked as a record is: the one in front of a record, the
// one the pause writes and the one written at exit alike.
TEST(TransportWriteFailure, LineEndsAreCheckedAsRecordsAre) {
  const std::string no_space = expected_report(6422, report_context::write);
  for (const int refused : {2, 4}) {  // in front of "two"; at exit
    fake_os os;
    int writes = 0;
    os.write_hook = [&](int descriptor, const std::string& bytes) -> transfer_result {
      if (descriptor == 1 && ++writes == refused) return {-1, transfer_error::no_space};
      return {static_cast<long>(bytes.size()), transfer_error::none};
    };
    EXPECT_EQ(run_steps(os,
                        [] {
                          write_record("one");
                          write_record("two");
                        }),
              1)
        << refused;
    EXPECT_EQ(os.written(2), no_space) << refused;
  }
}

// After a report the status is 1 already: a failed line end at exit adds no
// second report.
TEST(TransportWriteFailure, ExitLineEndAfterAReportIsNotReportedAgain) {
  fake_os os;
  os.write_hook = [](int descriptor, const std::string& bytes) -> transfer_result {
    if (descriptor == 1 && bytes != "one") return {-1, transfer_error::no_space};
    return {static_cast<long>(bytes.size()), transfer_error::none};
  };
  EXPECT_EQ(run_steps(os,
                      [] {
                        write_record("one");
                        write_record("two");
                      }),
            1);
  EXPECT_EQ(os.written(2), expected_report(6422, report_context::write));
  // The exit handler still tried its line end, after the report.
  ASSERT_GE(os.write_log.size(), 2u);
  EXPECT_EQ(os.write_log.back().first, 1);
  EXPECT_EQ(os.write_log[os.write_log.size() - 2].first, 2);
}

TEST(TransportWriteFailure, ReportComesBeforeTheExitLineEnd) {
  fake_os os;
  os.write_hook = [](int descriptor, const std::string& bytes) -> transfer_result {
    if (descriptor == 1 && bytes == "two") return {-1, transfer_error::no_space};
    return {static_cast<long>(bytes.size()), transfer_error::none};
  };
  run_steps(os, [] {
    write_record("one");
    write_record("two");
  });
  // "one", the line end written in front of "two" (which leaves the flag
  // set), the refused "two", the report, then the exit handler's line end.
  EXPECT_EQ(os.written(1), "one\r\n\r\n");
  ASSERT_GE(os.write_log.size(), 2u);
  EXPECT_EQ(os.write_log.back(), (std::pair<int, std::string>{1, "\r\n"}));
  EXPECT_EQ(os.write_log[os.write_log.size() - 2], (std::pair<int, std::string>{2, "\r\n"}));
}

}  // namespace
