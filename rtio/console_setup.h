// The console's set-up and close-down: the run-time's initialiser, the
// console records it sets up, and the exit handler that empties the unit
// table.
#pragma once

namespace rtio {

// The run-time's initialiser: the console I/O's state afresh, console
// units, floating-point traps, exit handler. The process entry
// (rt::process_entry) calls it in its fixed place among the initialisers.
void runtime_initialise();

// Sets every piece of the console I/O's process-global state as a new process
// has it: the unit table empty and its records cleared (whatever an earlier
// run in this process left is dropped), the statement state with nothing
// queued, the scanner's state, and the input transport's. The first step of
// runtime_initialise.
void reset_console_io_state();

// Start-up, in two steps around the floating-point traps (runtime_initialise
// holds the order), on an empty unit table: the first console record, then
// the console output record when standard
// input or output is not a character device. The records and their buffers
// are static storage, so neither step can fail.
void create_console_records();
void create_console_output_record();

// The exit handler, registered by start-up: writes a line end standard
// output still owes and empties the unit table. Runs once.
void close_units_at_exit();

}  // namespace rtio
