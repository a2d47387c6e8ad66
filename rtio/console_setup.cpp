// The console's set-up and close-down: the run-time's initialiser in its
// fixed order, the console records, and the exit handler that ends the
// console's last line.
#include "rtio/console_setup.h"

#include "rt/error_report.h"
#include "rt/fp_traps.h"
#include "rt/process_state.h"
#include "rt/shutdown.h"
#include "rtio/console_unit.h"
#include "rtio/input_transport_state.h"
#include "rtio/list_scan.h"
#include "rtio/record_read.h"
#include "rtio/record_write.h"
#include "rtio/statement_state.h"

namespace rtio {

namespace {

// A console record on its static buffer: empty, on `descriptor`.
unit_record* set_up_console_record(unit_record& record, unsigned char* buffer, int descriptor) {
  record = unit_record{};
  record.handle = descriptor;
  record.buffer = buffer;
  record.buffer_size = console_buffer_size;
  return &record;
}

}  // namespace

void reset_console_io_state() {
  // The unit table empty, its records and buffers cleared: nothing an earlier
  // run in this process left stays.
  console_globals() = console_state{};
  // The statement state, nothing queued.
  statement_globals() = statement_state{};
  // The scanner's state and what the reading of standard input remembers.
  reset_list_scan();
  input_transport_globals() = input_transport_state{};
}

void runtime_initialise() {
  // The console I/O's state as a new process has it.
  reset_console_io_state();
  // The first console record.
  create_console_records();
  // The floating-point control word: traps for invalid operation, zero
  // divide and overflow.
  rt::install_fp_traps();
  // The console output record, when input or output is redirected.
  create_console_output_record();
  rt::clear_fp_status();
  // The exit handler. Its table holds 32 entries in static storage, so the
  // first registration cannot fail.
  rt::register_exit_handler(close_units_at_exit);
}

void create_console_records() {
  console_state& units = console_globals();

  // The first console record, on standard output until a statement selects
  // it (the handle is set by every selection).
  units.slots[first_console_slot] =
      set_up_console_record(units.first_record, units.first_buffer, 1);
}

void create_console_output_record() {
  // One shared record when both standard input and output are character
  // devices; otherwise the first serves input and a second serves output.
  if (rt::is_character_device(0) && rt::is_character_device(1)) return;
  console_state& units = console_globals();
  units.slots[console_output_slot] =
      set_up_console_record(units.output_record, units.output_buffer, 1);
  units.slots[first_console_slot]->handle = 0;
}

void close_units_at_exit() {
  rt::error_state& errors = rt::error_globals();
  if (errors.exit_flag) return;  // runs once
  errors.exit_flag = true;

  console_state& units = console_globals();
  // Whoever reads standard input next starts at the line after the last one
  // used.
  if (units.slots[first_console_slot] != nullptr) {
    give_back_unused_input(*units.slots[first_console_slot]);
  }
  // The line end that standard output still owes, checked as every write
  // of standard output is: a run that would otherwise end with status 0
  // ends with the report of a failed write instead (the report's exit then
  // skips the rest of this handler). After a report the status is 1 already,
  // and a second report would only repeat the failure: the line end goes
  // out unchecked.
  if (units.slots[first_console_slot] != nullptr) {
    unit_record& output = console_output_record();
    if (output.has(line_end_owed)) write_output_bytes(output, "\r\n", 2, !errors.report_written);
  }

  // Then the unit table is emptied and the statement's items dropped, so
  // that nothing is left when the process ends or (in tests) starts again.
  statement_globals().descriptor.reset();
  units.slots[first_console_slot] = nullptr;
  units.slots[console_output_slot] = nullptr;
}

}  // namespace rtio
