// Writing output records: one write per record (two with an owed line end
// in front), bytes unchanged, each write checked.
#include "rtio/record_write.h"

#include "edit/error_numbers.h"
#include "rt/error_report.h"

namespace rtio {

void check_short_write(platform::transfer_error error) {
  switch (error) {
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

}  // namespace rtio
