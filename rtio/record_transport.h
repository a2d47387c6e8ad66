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

// The next byte of the current input record, refilling the buffer from
// standard input when it is exhausted; raises 6500, 6501 and 6407.
unsigned char next_input_char(unit_record& unit);

}  // namespace rtio
