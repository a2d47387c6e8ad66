// Transport of records between the console unit and the standard descriptors.
#pragma once

#include "platform/platform.h"
#include "rtio/console_unit.h"

namespace rtio {

// One low-level transfer each; bytes pass unchanged.
platform::transfer_result read_handle_bytes(int handle, void* buffer, long count);
platform::transfer_result write_handle_bytes(int handle, const void* bytes, long count);

// Writes the first `count` bytes of the unit's buffer, applying the record's
// carriage-control character and the owed line end; raises 6421/6422 on a
// failed write.
void write_record_chunk(unit_record& unit, int count);

// Writes the line end selected by a carriage-control character (CR LF for a
// blank) to the unit's handle, or to descriptor 1 when that handle is 0.
void write_line_end(unit_record& unit, char control);

// One typed line read from a terminal into `buffer`, at most `size` bytes.
// `count` is the bytes read, 0 at the end of input, -1 on a read failure;
// `line_end` how many of them end the line (LF, CR LF, or CR at a raw
// terminal; 0 when none was read). A line that does not fit is `cut`: the rest
// of it, up to and including its line end, has been read and dropped.
struct terminal_line {
  long count;
  int line_end;
  bool cut;
};
terminal_line read_terminal_line(int handle, unsigned char* buffer, long size);

// Forgets the bytes of a pipe read ahead of the current record (start-up).
void discard_read_ahead();

// The next byte of the current input record, refilling the buffer from
// standard input when it is exhausted; raises 6500, 6501 and 6407.
unsigned char next_input_char(unit_record& unit);

}  // namespace rtio
