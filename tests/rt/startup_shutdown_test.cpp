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
#include "rtio/pause.h"
#include "rtio/record_read.h"
#include "rtio/record_write.h"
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

// Each start-up step as the main program meets it: standard output recorded
// as a pipe gives it a record of its own, so that a read leaves the prompt's
// line end owed; the console reads; sums are rounded once to a double; the
// platform word picks the command interpreter of the pause; an overflowing
// store traps and is reported, and the exit handler then ends the line.
TEST(Startup, RunTimeIsReadyWhenTheMainProgramStarts) {
  fake_os os;
  os.kinds[1] = descriptor_kind::pipe;
  os.version_info = 0x8123;  // bit 15: the consumer family of the windowing platform
  os.commands = platform::command_family::windows;
  os.existing_files = {".\\command.com", ".\\cmd.exe"};
  os.type_lines({"2.5\n", "dir\n"});
  static float value, area;
  static double sum;
  static std::string written_after_read;
  value = 0;
  area = 7.0f;
  EXPECT_EQ(test_support::run_process(os,
                                      [] {
                                        write_row("prompt");
                                        rtio::begin_list_read(rtio::default_unit);
                                        rtio::read_real4_item(&value);
                                        rtio::end_list_read();
                                        written_after_read =
                                            static_cast<fake_os&>(platform::os()).written(1);
                                        volatile double one = 1.0;
                                        volatile double above_half_unit = 0x1p-53 + 0x1p-78;
                                        sum = one + above_half_unit;
                                        rtio::pause_statement(0, nullptr);
                                        rt::store_single(1e39, area);
                                        rt::deliver_pending_fp_exception();
                                        return 0;
                                      }),
            1);
  EXPECT_EQ(written_after_read, "prompt");
  EXPECT_EQ(value, 2.5f);
  EXPECT_EQ(sum, 1.0 + 0x1p-52);
  ASSERT_EQ(os.spawns.size(), 1u);
  EXPECT_EQ(os.spawns[0].program, ".\\command.com");
  EXPECT_EQ(area, 7.0f);
  EXPECT_EQ(os.written(2), expected_report(6104, report_context::math));
  EXPECT_EQ(os.write_log.back(), (std::pair<int, std::string>{1, "\r\n"}));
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

TEST(Shutdown, TableHolds32HandlersAndRefusesMore) {
  fake_os os;
  handler_log.clear();
  test_support::run_process(os, [] {
    // Start-up has registered the console's close-down.
    for (int i = 1; i < rt::exit_handler_table::room; ++i) {
      EXPECT_TRUE(rt::register_exit_handler([] { handler_log.push_back(0); }));
    }
    EXPECT_FALSE(rt::register_exit_handler([] { handler_log.push_back(1); }));
    return 0;
  });
  EXPECT_EQ(handler_log, std::vector<int>(rt::exit_handler_table::room - 1, 0));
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
