// Transport of records between the console unit and the standard descriptors,
// and the record protocol every statement, the pause and the exit follow.
#pragma once

#include "rtio/unit_record.h"

namespace rtio {

// The record protocol. An output record goes out when it ends, without its
// line end: the CR LF is owed, and goes in front of the next record written,
// in front of a typed line when one record serves both directions, or out at
// the exit. An input record is opened by a statement, read character by
// character, and ended, which drops the rest of its line.

// Writes the first `count` bytes of the unit's buffer as part of the current
// output record: at its first chunk the owed line end goes in front and the
// carriage-control character is left out. Raises 6421/6422 on a failed write.
void write_record_chunk(unit_record& unit, int count);

// Ends the current output record with its last `count` bytes: they are
// written, and the record's line end is owed.
void end_output_record(unit_record& unit, int count);

// Writes `count` bytes to the unit's handle, or to descriptor 1 when that
// handle is 0, checked as every write of standard output is: no room raises
// 6422, a refusal or any other failure 6421; a reader that has gone (or no
// descriptor) loses the bytes silently. Unless `checked` is false: then
// nothing is raised.
void write_output_bytes(unit_record& unit, const void* bytes, long count, bool checked = true);

// Writes CR LF as write_output_bytes does. The owed state is left as it is.
void write_line_end(unit_record& unit);

// Writes the line end the unit owes, if it owes one; it stays owed.
void write_owed_line_end(unit_record& unit);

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

// Skips, within the bytes already in the buffer, what a value may be preceded
// by: blanks and tabs, and, when standard input is redirected, whole records
// ended as end_input_record ends them (an LF, or a CR and the rest of its line
// up to its LF). It stops before any other byte, before a CR whose LF is not
// in the buffer, and at the end of the buffer; it never reads. The same bytes
// are consumed, and the same records ended, as by reading them one at a time.
void skip_blank_run(unit_record& unit);

// The lanes skip_blank_run is made of, one at a time, so that each can be
// held to the byte-at-a-time rule: from `from`, never at or past `end`, each
// skips blanks and, when `redirected`, LFs; it returns where it stopped and
// whether it skipped a record end.
//   by_16: blocks of 16 bytes, up to the first block that holds another byte;
//   by_8:  words of 8 bytes, and in the first word that holds another byte
//          the bytes in front of it;
//   by_1:  byte by byte, and when redirected a CR with the rest of its line
//          through its LF.
enum class blank_run_lane { by_16, by_8, by_1 };
struct blank_run_skip {
  int position;
  bool record_ended;
};
blank_run_skip skip_blank_run_lane(blank_run_lane lane, const unsigned char* bytes, int from,
                                   int end, bool redirected);

// Ends the input record: on a terminal the rest of the buffer is discarded
// (a line is read and dropped when none was read yet); redirected, input is
// consumed through the next LF. Clears the owed line end.
void end_input_record(unit_record& unit);

// One typed line read from a terminal into `buffer`, at most `size` bytes.
// `count` is the bytes read, 0 at the end of input, -1 on a read failure;
// `line_end` how many of them end the line (LF, CR LF, or CR at a raw
// terminal; 0 when none was read). A line that does not fit is `cut`: at a
// terminal the rest of it, up to and including its line end, has been read
// and dropped. The terminal's mode is asked at each read.
struct terminal_line {
  long count;
  int line_end;
  bool cut;
};
terminal_line read_terminal_line(int descriptor, unsigned char* buffer, long size);

// Standard input a pipe: the lines of the record last read that were not
// used go back to the pipe, for whoever reads it next. Called before a
// command starts and at the exit; nothing may be read after it.
void give_back_unused_input(const unit_record& unit);

// Process-global state of the reading of standard input: what it remembers
// between lines. Set afresh at start-up (reset_console_io_state).
struct input_transport_state {
  // A CR ended the last line read with line input off. Sent as CR LF (by a
  // keyboard or a script), the LF belongs to that line end and is dropped
  // when it comes first at the next read.
  bool line_ended_by_cr = false;
  // The bytes of the last record read from a pipe that came from it (not an
  // LF added at its end); 0 once the unused ones have gone back.
  long pipe_record_bytes = 0;
};
input_transport_state& input_transport_globals();

}  // namespace rtio
