// The console's set-up and close-down: the run-time's initialiser in its
// fixed order, the console records, and the exit handler that ends the
// console's last line.
#include "rtio/console_setup.h"

#include <new>

#include "edit/error_numbers.h"
#include "rt/error_report.h"
#include "rt/fp_traps.h"
#include "rt/process_state.h"
#include "rt/shutdown.h"
#include "rtio/console_unit.h"
#include "rtio/list_scan.h"
#include "rtio/record_transport.h"
#include "rtio/statement_state.h"

namespace rtio {

namespace {

void release(unit_record*& record) {
  if (record == nullptr) return;
  delete[] record->buffer;
  delete record;
  record = nullptr;
}

// A console record: a 132-byte buffer, empty.
unit_record* new_console_record(int descriptor) {
  auto* record = new (std::nothrow) unit_record;
  if (record == nullptr) return nullptr;
  record->buffer = new (std::nothrow) unsigned char[console_buffer_size];
  if (record->buffer == nullptr) {
    delete record;
    return nullptr;
  }
  record->handle = descriptor;
  record->flags = 0;
  record->position = 0;
  record->last_index = -1;
  record->buffer_size = console_buffer_size;
  return record;
}

[[noreturn]] void out_of_memory() {
  rt::raise_runtime_error(error_number::heap_space_exceeded, rt::context_none);
}

}  // namespace

void reset_console_io_state() {
  // The unit table: records left by an earlier run in this process go.
  for (unit_record*& slot : console_globals().slots) release(slot);
  // The statement state, its descriptor's buffer released (the first
  // statement allocates it).
  statement_state& statements = statement_globals();
  statements.descriptor.release();
  statements = statement_state{};
  // The scanner's state and what the reading of standard input remembers.
  reset_list_scan();
  input_transport_globals() = input_transport_state{};
}

void runtime_initialise() {
  // The console I/O's state as a new process has it.
  reset_console_io_state();
  // The internal unit's record and the first console record.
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

  // 1. The internal unit's record: no buffer, and no statement of this
  // program uses it; it is made first all the same, so that memory running
  // out fails at the same step.
  auto* internal = new (std::nothrow) unit_record;
  if (internal == nullptr) out_of_memory();
  units.slots[internal_unit_slot] = internal;

  // 2. The first console record, on standard output until a statement
  // selects it (the handle is set by every selection).
  unit_record* first = new_console_record(1);
  if (first == nullptr) out_of_memory();
  units.slots[first_console_slot] = first;
}

void create_console_output_record() {
  // One shared record when both standard input and output are character
  // devices; otherwise the first serves input and a second serves output.
  if (rt::is_character_device(0) && rt::is_character_device(1)) return;
  console_state& units = console_globals();
  unit_record* output = new_console_record(1);
  if (output == nullptr) out_of_memory();
  units.slots[console_output_slot] = output;
  units.slots[first_console_slot]->handle = 0;
}

void close_units_at_exit() {
  rt::error_state& errors = rt::error_globals();
  if (errors.exit_flag) return;  // runs once
  errors.exit_flag = true;

  console_state& units = console_globals();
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

  // Then the records are released. The console output record goes too, so that
  // nothing is left when the process ends or (in tests) starts again.
  statement_globals().descriptor.release();
  release(units.slots[first_console_slot]);
  release(units.slots[console_output_slot]);
  release(units.slots[internal_unit_slot]);
}

}  // namespace rtio
