// Writing output records to the standard descriptors, and the record
// protocol every statement, the pause and the exit follow.
#pragma once

#include "platform/platform.h"
#include "rt/descriptor_io.h"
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

// What a write of standard output that moved fewer bytes than asked does:
// no room raises 6422, a refusal or any other failure 6421; a reader that
// has gone (or no descriptor) loses the bytes silently.
void check_short_write(platform::transfer_error error);

// Writes `count` bytes to the unit's handle, or to descriptor 1 when that
// handle is 0, checked as every write of standard output is
// (check_short_write). Unless `checked` is false: then nothing is raised.
// Defined here: every record's write goes through it.
inline void write_output_bytes(unit_record& unit, const void* bytes, long count,
                               bool checked = true) {
  const int descriptor = unit.handle == 0 ? 1 : unit.handle;
  const platform::transfer_result moved = rt::write_handle_bytes(descriptor, bytes, count);
  if (moved.count < count && checked) check_short_write(moved.error);
}

// Writes CR LF as write_output_bytes does. The owed state is left as it is.
inline void write_line_end(unit_record& unit) {
  // Every record of this program begins with a blank, whose line end is
  // CR LF; no other control character is given a meaning of its own.
  write_output_bytes(unit, "\r\n", 2);
}

// Writes the line end the unit owes, if it owes one; it stays owed.
inline void write_owed_line_end(unit_record& unit) {
  if (unit.has(line_end_owed)) write_line_end(unit);
}

}  // namespace rtio
