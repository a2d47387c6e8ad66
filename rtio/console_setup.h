// The console's set-up and close-down: the run-time's initialiser, the
// console records it makes, and the exit handler that releases them.
#pragma once

namespace rtio {

// The run-time's initialiser: the console I/O's state afresh, console
// units, floating-point traps, exit handler. The process entry
// (rt::process_entry) calls it in its fixed place among the initialisers.
void runtime_initialise();

// Sets every piece of the console I/O's process-global state as a new process
// has it: the unit table empty (records an earlier run in this process left
// are released), the statement state with no descriptor buffer, the
// scanner's state, and the input transport's. The first step of
// runtime_initialise.
void reset_console_io_state();

// Start-up, in two steps around the floating-point traps (runtime_initialise
// holds the order), on an empty unit table: the internal unit's record and
// the first console record, then the console output record when standard
// input or output is not a character device. Both raise 6700 when memory runs
// out.
void create_console_records();
void create_console_output_record();

// The exit handler, registered by start-up: writes a line end standard
// output still owes and releases the records. Runs once.
void close_units_at_exit();

}  // namespace rtio
