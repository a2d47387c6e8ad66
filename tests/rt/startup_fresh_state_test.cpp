// Start-up sets every piece of process-global state as a new process has it:
// each piece is left dirty before a run, as an earlier run in the same
// process (or a stray test) could leave it, and the main program finds it
// clean. Where a stale piece would change what the program does, a run shows
// that it does not.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "rt/error_report.h"
#include "rt/fp_traps.h"
#include "rt/process_state.h"
#include "rt/shutdown.h"
#include "rtio/console_setup.h"
#include "rtio/console_unit.h"
#include "rtio/input_transport_state.h"
#include "rtio/list_scan.h"
#include "rtio/list_write.h"
#include "rtio/pause.h"
#include "rtio/statement_state.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"
#include "tests/support/row_name.h"

namespace {

using platform::descriptor_kind;
using test_support::expected_report;
using test_support::fake_os;
using test_support::report_context;

// A record as an earlier run could leave it in the unit table: a buffer of
// its own, mid-record, owing a line end. The test owns it (static storage);
// start-up only drops the table's pointers to it.
rtio::unit_record* leftover_record() {
  static rtio::unit_record records[4];
  static unsigned char buffers[4][rtio::console_buffer_size];
  static int next = 0;
  const int i = next++ % 4;
  rtio::unit_record* record = &records[i];
  record->buffer = buffers[i];
  record->buffer_size = rtio::console_buffer_size;
  record->handle = 1;
  record->position = 5;
  record->last_index = 40;
  record->flags = rtio::line_end_owed | rtio::record_begun;
  return record;
}

int stale_handler_runs = 0;
void stale_handler() {
  ++stale_handler_runs;
}

struct dirty_state_case {
  const char* name;
  void (*make_dirty)();
  // What of the state is not as a new process has it, as the main program
  // finds it; empty when it is clean.
  std::string (*dirt)();
};

// A failing row shows its name.
void PrintTo(const dirty_state_case& c, std::ostream* out) {
  *out << c.name;
}

std::string dirt_if(bool dirty, const char* what) {
  return dirty ? std::string(what) + "; " : std::string();
}

const dirty_state_case dirty_state_cases[] = {
    {"StatementState",
     [] {
       rtio::statement_state& s = rtio::statement_globals();
       s.descriptor.begin(rtio::kind_list_write, rtio::default_unit);
       s.descriptor.append_byte(rtio::item_real4);
       s.first_transfer = true;
       s.unit = leftover_record();
       s.pending_blanks = 3;
       s.columns_left = 12;
       s.separator_due = true;
       s.record_chars = 40;
     },
     [] {
       const rtio::statement_state& s = rtio::statement_globals();
       return dirt_if(s.descriptor.used != 0 || s.descriptor.cursor != 0, "items queued") +
              dirt_if(s.first_transfer, "first_transfer") + dirt_if(s.unit != nullptr, "unit") +
              dirt_if(s.pending_blanks != 0, "pending_blanks") +
              dirt_if(s.columns_left != 0, "columns_left") +
              dirt_if(s.separator_due, "separator_due") +
              dirt_if(s.record_chars != 0, "record_chars");
     }},
    {"ScanState",
     [] {
       rtio::scan_state& s = rtio::scan_globals();
       std::memcpy(s.value_text, "9.5", 3);
       s.value_length = 3;
       s.last_separator = '/';
       s.pending_repeats = 2;
       s.ended_by_record_end = true;
       s.scan_mode = rtio::scan_mode_kind::quoted;
       s.quote = '\'';
       s.value_span = 7;
     },
     [] {
       const rtio::scan_state& s = rtio::scan_globals();
       return dirt_if(s.value_text[0] != '\0' || s.value_length != 0, "value text") +
              dirt_if(s.last_separator != ',', "last_separator") +
              dirt_if(s.pending_repeats != 0, "pending_repeats") +
              dirt_if(s.ended_by_record_end, "ended_by_record_end") +
              dirt_if(s.scan_mode != rtio::scan_mode_kind::plain, "scan_mode") +
              dirt_if(s.quote != 0 || s.value_span != 0, "quoted value");
     }},
    {"InputTransport", [] { rtio::input_transport_globals().line_ended_by_cr = true; },
     [] { return dirt_if(rtio::input_transport_globals().line_ended_by_cr, "line_ended_by_cr"); }},
    {"UnitTable",
     [] {
       // The table as a quick exit leaves it: the exit handler did not empty
       // it, and its records are mid-record, owing a line end.
       rtio::console_state& units = rtio::console_globals();
       rtio::unit_record* records[] = {&units.first_record, &units.output_record};
       for (int i = 0; i < 2; ++i) {
         *records[i] = *leftover_record();
         units.slots[i] = records[i];
       }
       units.first_buffer[0] = 'x';
     },
     [] {
       const rtio::console_state& units = rtio::console_globals();
       const rtio::unit_record* first = units.slots[rtio::first_console_slot];
       return dirt_if(first == nullptr, "no first console record") +
              dirt_if(first != nullptr && first->buffer != units.first_buffer,
                      "first console record off its own buffer") +
              dirt_if(units.first_buffer[0] != 0, "first buffer's old bytes") +
              dirt_if(first != nullptr &&
                          (first->flags != 0 || first->position != 0 || first->last_index != -1),
                      "first console record mid-record") +
              dirt_if(units.slots[rtio::console_output_slot] != nullptr,
                      "console output record with both descriptors devices");
     }},
    {"ErrorState",
     [] {
       rt::error_state& e = rt::error_globals();
       e.statement_context = rt::context_read;
       e.exit_flag = true;
       e.report_written = true;
     },
     [] {
       const rt::error_state& e = rt::error_globals();
       return dirt_if(e.statement_context != rt::context_none, "statement_context") +
              dirt_if(e.exit_flag, "exit_flag") + dirt_if(e.report_written, "report_written");
     }},
    {"ProcessState",
     [] {
       rt::process_state& p = rt::process_globals();
       p.kinds[0] = descriptor_kind::pipe;
       p.kinds[1] = descriptor_kind::file;
       p.os_version_info = 0x8000;
     },
     [] {
       const rt::process_state& p = rt::process_globals();
       return dirt_if(p.kinds[0] != descriptor_kind::character_device ||
                          p.kinds[1] != descriptor_kind::character_device,
                      "descriptor kinds") +
              dirt_if(p.os_version_info != 0, "os_version_info");
     }},
    {"FloatingPointState",
     [] {
       rt::fp_state& fp = rt::fp_globals();
       fp.control_word = 0;
       fp.pending_exception = rt::exception_float_overflow;
       rt::set_signal_action(rt::signal_floating_point, rt::signal_ignore);
       rt::set_signal_action(11, rt::signal_ignore);
     },
     [] {
       const rt::fp_state& fp = rt::fp_globals();
       std::string dirt = dirt_if(fp.control_word != 0x02F2, "control word") +
                          dirt_if(fp.pending_exception != 0, "pending exception");
       for (const rt::signal_action& entry : fp.signal_action_table) {
         const rt::signal_handler expected =
             entry.signal == rt::signal_floating_point ? rt::fp_trap_handler : rt::signal_default;
         dirt += dirt_if(entry.action != expected, "signal action");
       }
       return dirt;
     }},
    {"ExitHandlerTable",
     [] {
       // The table filled.
       for (int i = 0; i < rt::exit_handler_table::room; ++i)
         rt::register_exit_handler(stale_handler);
     },
     [] {
       const rt::exit_handler_table& table = rt::exit_handler_globals();
       return dirt_if(table.count != 1 || table.entries[0] != rtio::close_units_at_exit,
                      "handlers other than the console's");
     }},
};

class FreshState : public testing::TestWithParam<dirty_state_case> {};

TEST_P(FreshState, DirtyBeforeStartUpIsCleanWhenTheProgramStarts) {
  GetParam().make_dirty();

  static std::string (*dirt)();
  static std::string found;
  dirt = GetParam().dirt;
  found = "not run";
  stale_handler_runs = 0;
  fake_os os;
  EXPECT_EQ(test_support::run_process(os,
                                      [] {
                                        found = dirt();
                                        return 0;
                                      }),
            0);
  EXPECT_EQ(found, "");
  EXPECT_EQ(stale_handler_runs, 0);
}

INSTANTIATE_TEST_SUITE_P(EachPiece, FreshState, testing::ValuesIn(dirty_state_cases),
                         test_support::row_name{});

// Runs where a stale piece would change what the program does.
struct stale_run_case {
  const char* name;
  void (*make_stale)();
  void (*set_up)(fake_os& os);
  int (*program)();
  int status;
  const char* out;  // all of standard output, or nullptr when the row does not check it
  std::string err;
  std::size_t spawns;
};

void PrintTo(const stale_run_case& c, std::ostream* out) {
  *out << c.name;
}

int write_one_row() {
  rtio::begin_list_write(rtio::default_unit);
  rtio::write_text_item("row", 3);
  rtio::end_list_write();
  return 0;
}

const stale_run_case stale_run_cases[] = {
    // An exit flag left set would make the exit handler do nothing: the
    // owed line end would never be written.
    {"ExitFlagStillEndsTheLastLine", [] { rt::error_globals().exit_flag = true; }, [](fake_os&) {},
     write_one_row, 0, "row\r\n", "", 0},
    // A report left marked as written would let the exit's line end fail
    // unchecked, and the run end with status 0.
    {"ReportMarkStillChecksTheExitLineEnd", [] { rt::error_globals().report_written = true; },
     [](fake_os& os) {
       os.write_hook = [](int descriptor, const std::string& bytes) -> platform::transfer_result {
         if (descriptor == 1 && bytes == "\r\n") return {-1, platform::transfer_error::no_space};
         return {static_cast<long>(bytes.size()), platform::transfer_error::none};
       };
     },
     write_one_row, 1, "row", expected_report(6422, report_context::write), 0},
    // A pending exception left from before would be delivered at the first
    // floating-point work and end the run with a math report.
    {"PendingExceptionIsNotDelivered",
     [] {
       rt::install_fp_traps();
       rt::raise_fp_exception(rt::exception_float_overflow);
     },
     [](fake_os&) {},
     [] {
       rt::deliver_pending_fp_exception();
       return 0;
     },
     0, "", "", 0},
    // A CR remembered from before would make the pause drop the empty
    // reply's LF and take the next typed line as its command.
    {"CarriageReturnDoesNotEatTheFirstLineEnd",
     [] { rtio::input_transport_globals().line_ended_by_cr = true; },
     [](fake_os& os) {
       os.type_lines({"\n", "dir\n"});
     },
     [] {
       rtio::pause_statement(0, nullptr);
       return 0;
     },
     0, nullptr, "", 0},
};

class FreshStateRun : public testing::TestWithParam<stale_run_case> {};

TEST_P(FreshStateRun, StalePieceChangesNothing) {
  const stale_run_case& c = GetParam();
  c.make_stale();
  fake_os os;
  c.set_up(os);
  EXPECT_EQ(test_support::run_process(os, c.program), c.status);
  if (c.out != nullptr) {
    EXPECT_EQ(os.written(1), c.out);
  }
  EXPECT_EQ(os.written(2), c.err);
  EXPECT_EQ(os.spawns.size(), c.spawns);
}

INSTANTIATE_TEST_SUITE_P(EachPiece, FreshStateRun, testing::ValuesIn(stale_run_cases),
                         test_support::row_name{});

}  // namespace
