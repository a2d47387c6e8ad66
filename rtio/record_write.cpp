// Writing output records: one write per record (two with an owed line end
// in front), bytes unchanged, each write checked.
#include "rtio/record_write.h"

#include "edit/error_numbers.h"
#include "rt/descriptor_io.h"
#include "rt/error_report.h"

namespace rtio {

using rt::write_handle_bytes;

void write_output_bytes(unit_record& unit, const void* bytes, long count, bool checked) {
  const int descriptor = unit.handle == 0 ? 1 : unit.handle;
  const platform::transfer_result moved = write_handle_bytes(descriptor, bytes, count);
  if (moved.count >= count || !checked) return;
  switch (moved.error) {
    case platform::transfer_error::no_space:
      rt::raise_in_statement(error_number::no_space_left);
    case platform::transfer_error::read_only:
    case platform::transfer_error::write_failed:
      // Any other failure (an I/O error) is reported as a refused write.
      rt::raise_in_statement(error_number::file_read_only);
    default:
      return;  // the reader of a pipe has gone, or no descriptor: the output is lost
  }
}

void write_line_end(unit_record& unit) {
  // Every record of this program begins with a blank, whose line end is
  // CR LF; no other control character is given a meaning of its own.
  write_output_bytes(unit, "\r\n", 2);
}

void write_record_chunk(unit_record& unit, int count) {
  const unsigned char* bytes = unit.buffer;
  long asked = count;
  if (!unit.has(record_begun) && count > 0) {
    // The carriage-control character: the owed line end goes in front, and
    // the character itself is never written.
    write_owed_line_end(unit);
    bytes += 1;
    asked -= 1;
    unit.set(record_begun);
  }
  unit.position = 0;
  write_output_bytes(unit, bytes, asked);
}

void end_output_record(unit_record& unit, int count) {
  write_record_chunk(unit, count);
  unit.set(line_end_owed);
  unit.clear(record_begun);
}

void write_owed_line_end(unit_record& unit) {
  if (unit.has(line_end_owed)) write_line_end(unit);
}

}  // namespace rtio
