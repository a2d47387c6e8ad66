// The console unit: the unit table that holds its records, and the selection
// of the record a statement uses. The records are set up, and the table
// emptied, by the console's set-up and close-down (console_setup.h).
#pragma once

#include "rtio/unit_record.h"

namespace rtio {

// Slots of the unit table. Only the fixed units have one: no unit is
// connected by number in this program.
inline constexpr int first_console_slot = 0;
inline constexpr int console_output_slot = 1;

// Process-global state of the console I/O core: the unit table and, in static
// storage, the two records it can hold and their buffers. No
// record is ever made or released on the heap: a slot is filled by pointing
// it at its record and emptied by clearing it. Set as a new process has it at
// start-up (reset_console_io_state), filled by create_console_records.
struct console_state {
  unit_record* slots[console_output_slot + 1] = {};
  unit_record first_record;
  unit_record output_record;
  unsigned char first_buffer[console_buffer_size] = {};
  unsigned char output_buffer[console_buffer_size] = {};
};
// Defined here so that each statement finds it without a call.
inline console_state& console_globals() {
  static console_state state;
  return state;
}

enum class direction { output, input };

// The record an output or input statement uses, its handle prepared.
// Defined here: every statement selects it.
inline unit_record& select_console_unit(direction d) {
  console_state& units = console_globals();
  unit_record& first = *units.slots[first_console_slot];
  unit_record* output = units.slots[console_output_slot];
  if (d == direction::output) {
    if (output != nullptr) return *output;
    first.handle = 1;
    first.position = 0;  // any input left in the shared buffer is dropped
    return first;
  }
  if (output == nullptr) first.handle = 0;
  return first;
}

// The record that carries standard output: the console output record, or
// the first console record with its handle set to 1.
unit_record& console_output_record();

// The first console record: the input record, or the shared one.
unit_record& first_console_record();

}  // namespace rtio
