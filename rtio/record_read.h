// Reading input records from standard input: opening a record, refilling
// its buffer by the rules of a terminal, a pipe or a file, ending it, and
// giving back what a pipe's record held beyond what was used.
#pragma once

#include "rtio/unit_record.h"

namespace rtio {

// Opens an input record: when the unit owes a line end (one record serves
// both directions and was last used for output) it is written, so the typed
// line starts below the prompt, and the buffer is marked empty.
void open_input_record(unit_record& unit);

// Refills the buffer from standard input and returns its first byte; raises
// 6500, 6501 and 6407. next_input_char calls it when the buffer is exhausted.
unsigned char refill_input_record(unit_record& unit);

// The next byte of the current input record, refilling the buffer from
// standard input when it is exhausted; raises 6500, 6501 and 6407.
inline unsigned char next_input_char(unit_record& unit) {
  if (unit.position > unit.last_index) [[unlikely]]
    return refill_input_record(unit);
  return unit.buffer[unit.position++];
}

// Steps back onto the byte last read, so that it is read again.
inline void step_back_input(unit_record& unit) {
  --unit.position;
}

// Ends the input record: on a terminal the rest of the buffer is discarded
// (a line is read and dropped when none was read yet); redirected, input is
// consumed through the next LF. Clears the owed line end.
void end_input_record(unit_record& unit);

// Standard input a pipe: the lines of the record last read that were not
// used go back to the pipe, for whoever reads it next. Called before a
// command starts and at the exit; nothing may be read after it.
void give_back_unused_input(const unit_record& unit);

}  // namespace rtio
