// Start-up and shutdown against the fake platform: what exists when the main
// program starts, the exit paths and their statuses, the exit-handler order,
// and runs repeated in one process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rt/error_report.h"
#include "rt/fp_traps.h"
#include "rt/process_state.h"
#include "rt/shutdown.h"
#include "rtio/console_setup.h"
#include "rtio/console_unit.h"
#include "rtio/list_read.h"
#include "rtio/list_write.h"
#include "rtio/record_transport.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"

namespace {

using platform::descriptor_kind;
using test_support::expected_report;
using test_support::fake_os;
using test_support::report_context;

std::vector<int> handler_log;

void write_row(const char* text) {
  rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::output);
  unit.buffer[0] = ' ';
  std::memcpy(unit.buffer + 1, text, std::strlen(text));
  rtio::end_output_record(unit, static_cast<int>(std::strlen(text)) + 1);
}

TEST(Startup, RunTimeIsReadyWhenTheMainProgramStarts) {
  fake_os os;
  os.kinds[1] = descriptor_kind::pipe;
  os.kinds[2] = descriptor_kind::not_open;
  os.version = 0x8123;
  static rt::process_state seen_process;
  static std::uint16_t seen_control_word;
  static bool records, second_record, internal;
  EXPECT_EQ(test_support::run_process(os,
                                      [] {
                                        seen_process = rt::process_globals();
                                        seen_control_word = rt::fp_globals().control_word;
                                        const auto& slots = rtio::console_globals().slots;
                                        records = slots[rtio::first_console_slot] != nullptr;
                                        second_record = slots[rtio::console_output_slot] != nullptr;
                                        internal = slots[rtio::internal_unit_slot] != nullptr;
                                        return 0;
                                      }),
            0);
  EXPECT_EQ(seen_process.kinds[0], descriptor_kind::character_device);
  EXPECT_EQ(seen_process.kinds[1], descriptor_kind::pipe);
  EXPECT_EQ(seen_process.kinds[2], descriptor_kind::not_open);
  EXPECT_EQ(seen_process.os_version_info, 0x8123);
  // Traps for invalid, zero divide and overflow; 53-bit precision; nearest.
  EXPECT_EQ(seen_control_word, 0x02F2);
  EXPECT_TRUE(records);
  EXPECT_TRUE(second_record);
  EXPECT_TRUE(internal);
}

// The first record owes nothing and holds no input: the first statement
// reads a fresh line, writes no line end before it, and a report names the
// unit CON.
TEST(Startup, FirstConsoleRecordStartsEmptyNamedCon) {
  fake_os os;
  os.type_lines({"7\n"});
  static float value;
  value = 0;
  EXPECT_EQ(test_support::run_process(os,
                                      [] {
                                        rtio::begin_list_read(rtio::default_unit);
                                        rtio::read_real4_item(&value);
                                        rtio::end_list_read();
                                        rtio::begin_list_read(rtio::default_unit);
                                        rtio::read_real4_item(&value);
                                        rtio::end_list_read();
                                        return 0;
                                      }),
            1);
  EXPECT_EQ(value, 7.0f);
  EXPECT_EQ(os.written(1), "");
  EXPECT_EQ(os.written(2), expected_report(6501, report_context::read));
}

TEST(Shutdown, StatusOfTheMainProgramIsTheExitStatus) {
  fake_os os;
  EXPECT_EQ(test_support::run_process(os, [] { return 0; }), 0);
  EXPECT_EQ(test_support::run_process(os, [] { return 3; }), 3);
}

TEST(Shutdown, NormalEndWritesTheOwedLineEndLast) {
  fake_os os;
  EXPECT_EQ(test_support::run_process(os,
                                      [] {
                                        write_row("row");
                                        return 0;
                                      }),
            0);
  EXPECT_EQ(os.written(1), "row\r\n");
  EXPECT_EQ(os.write_log.back().second, "\r\n");
}

TEST(Shutdown, HandlersRunLastRegisteredFirstAndBeforeTheConsoleHandler) {
  fake_os os;
  handler_log.clear();
  test_support::run_process(os, [] {
    write_row("row");
    rt::register_exit_handler([] { handler_log.push_back(1); });
    rt::register_exit_handler([] {
      // Still before close_units_at_exit: the line end is not yet written.
      handler_log.push_back(rt::error_globals().exit_flag ? -2 : 2);
    });
    return 0;
  });
  EXPECT_EQ(handler_log, (std::vector<int>{2, 1}));
  EXPECT_EQ(os.written(1), "row\r\n");
}

TEST(Shutdown, TableGrowsBeyondItsFirst32Entries) {
  fake_os os;
  handler_log.clear();
  test_support::run_process(os, [] {
    for (int i = 0; i < 40; ++i) {
      EXPECT_TRUE(rt::register_exit_handler([] { handler_log.push_back(0); }));
    }
    return 0;
  });
  EXPECT_EQ(handler_log.size(), 40u);
}

TEST(Shutdown, QuickExitRunsNoHandler) {
  fake_os os;
  handler_log.clear();
  EXPECT_EQ(test_support::run_process(os,
                                      []() -> int {
                                        write_row("row");
                                        rt::register_exit_handler([] { handler_log.push_back(1); });
                                        rt::quick_exit_with_status(5);
                                      }),
            5);
  EXPECT_TRUE(handler_log.empty());
  EXPECT_EQ(os.written(1), "row");  // no exit handler, so no line end
}

TEST(Shutdown, ConsoleHandlerRunsOnce) {
  fake_os os;
  test_support::run_process(os, [] {
    write_row("row");
    rtio::close_units_at_exit();
    rtio::close_units_at_exit();
    return 0;
  });
  EXPECT_EQ(os.written(1), "row\r\n");
}

TEST(Rerun, EveryRunStartsFromFreshState) {
  fake_os first;
  first.kinds[0] = descriptor_kind::file;
  EXPECT_EQ(test_support::run_process(first,
                                      [] {
                                        write_row("one");
                                        rt::error_globals().statement_context = rt::context_read;
                                        rtio::next_input_char(rtio::select_console_unit(
                                            rtio::direction::input));  // end of file
                                        return 0;
                                      }),
            1);

  fake_os second;
  static int context = 0;
  static bool exit_flag = true, shared = false;
  static std::uint32_t flags = 1;
  EXPECT_EQ(test_support::run_process(
                second,
                [] {
                  context = rt::error_globals().statement_context;
                  exit_flag = rt::error_globals().exit_flag;
                  shared = rtio::console_globals().slots[rtio::console_output_slot] == nullptr;
                  flags = rtio::first_console_record().flags;
                  write_row("two");
                  return 0;
                }),
            0);
  EXPECT_EQ(context, rt::context_none);
  EXPECT_FALSE(exit_flag);
  EXPECT_TRUE(shared);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(second.written(1), "two\r\n");
  EXPECT_EQ(second.written(2), "");
}

TEST(Rerun, QuickExitLeavesNothingForTheNextRun) {
  fake_os first;
  handler_log.clear();
  test_support::run_process(first, []() -> int {
    rt::register_exit_handler([] { handler_log.push_back(1); });
    rt::quick_exit_with_status(2);
  });
  fake_os second;
  test_support::run_process(second, [] { return 0; });
  EXPECT_TRUE(handler_log.empty());  // the first run's handler is not in the new table
}

}  // namespace
