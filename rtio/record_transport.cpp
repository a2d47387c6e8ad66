// Transport of records between the console unit and the standard
// descriptors: one write per record (two with an owed line end in front),
// one read per refill, bytes unchanged.
#include "rtio/record_transport.h"

#include <cstring>

#include "rt/error_report.h"
#include "rt/process_state.h"

namespace rtio {

namespace {

constexpr int error_terminal_overflow = 6407;
constexpr int error_read_only = 6421;
constexpr int error_no_space = 6422;
constexpr int error_read_failed = 6500;
constexpr int error_end_of_file = 6501;

constexpr unsigned char ctrl_z = 26;
// At a terminal at most 130 characters fit before the line end, as 130
// characters and CR LF fill the 132-byte buffer.
constexpr int longest_terminal_line = console_buffer_size - 2;

[[noreturn]] void raise(int number) {
  rt::raise_runtime_error(number, rt::error_globals().statement_context);
}

[[noreturn]] void raise_end_of_file(unit_record& unit) {
  unit.set(end_of_file);
  raise(error_end_of_file);
}

// Reads one chunk of standard input into the buffer; the count, 0 at the end
// of input or -1 on a read failure.
long read_chunk(unit_record& unit) {
  const long size = unit.buffer_size;
  platform::transfer_result got = read_handle_bytes(unit.handle, unit.buffer, size);
  if (got.error == platform::transfer_error::end_of_input) return 0;
  if (got.error != platform::transfer_error::none || got.count < 0) return -1;
  long n = got.count;
  if (rt::process_globals().kinds[0] != platform::descriptor_kind::pipe) return n;

  // A pipe hands over whatever its writer has written so far, which may be
  // part of a line. Reading on until the line is complete keeps a record end
  // from falling inside a value, so the values read do not depend on how the
  // writer timed its writes. A later end or failure stops with what is held.
  while (n < size && unit.buffer[n - 1] != '\n') {
    got = read_handle_bytes(unit.handle, unit.buffer + n, size - n);
    if (got.error != platform::transfer_error::none || got.count <= 0) break;
    n += got.count;
  }
  return n;
}

// The refill rules at a terminal, which delivers one typed line per read
// ending in LF (or CR LF): a line longer than 130 characters is refused, and
// a Ctrl-Z directly before the line end is the end of input.
void check_terminal_line(unit_record& unit, long n) {
  const unsigned char* b = unit.buffer;
  if (n == unit.buffer_size && b[n - 1] != '\n') raise(error_terminal_overflow);
  long line_end = unit.last_index;  // the LF, read or appended
  if (line_end >= 1 && b[line_end - 1] == '\r') --line_end;
  if (line_end > longest_terminal_line) raise(error_terminal_overflow);
  if (line_end >= 1 && b[line_end - 1] == ctrl_z) {
    unit.last_index = -1;  // the line's values are not used
    raise_end_of_file(unit);
  }
}

// The refill rules for a file or a pipe, byte for byte: a full chunk is
// normal, and a Ctrl-Z three bytes before its end (before CR LF) ends input.
void check_redirected_chunk(unit_record& unit, long n) {
  if (n >= 3 && unit.buffer[n - 3] == ctrl_z) {
    unit.last_index = -1;
    raise_end_of_file(unit);
  }
}

unsigned char refill(unit_record& unit) {
  const long n = read_chunk(unit);
  unit.position = 0;
  unit.last_index = static_cast<int>(n) - 1;
  if (n == 0) raise_end_of_file(unit);
  if (n < 0) {
    unit.last_index = -1;
    raise(error_read_failed);
  }
  // Every record read ends with LF.
  if (n < unit.buffer_size && unit.buffer[n - 1] != '\n') {
    unit.buffer[n] = '\n';
    unit.last_index = static_cast<int>(n);
  }
  if (rt::is_character_device(0)) {
    check_terminal_line(unit, n);
  } else {
    check_redirected_chunk(unit, n);
  }
  unit.position = 1;
  return unit.buffer[0];
}

}  // namespace

platform::transfer_result read_handle_bytes(int handle, void* buffer, long count) {
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().read(handle, buffer, static_cast<std::size_t>(count));
}

platform::transfer_result write_handle_bytes(int handle, const void* bytes, long count) {
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().write(handle, bytes, static_cast<std::size_t>(count));
}

void write_line_end(unit_record& unit, char /*control*/) {
  // Every record of this program begins with a blank, whose line end is
  // CR LF; no other control character is given a meaning of its own.
  const int handle = unit.handle == 0 ? 1 : unit.handle;
  write_handle_bytes(handle, "\r\n", 2);  // unchecked
}

void write_record_chunk(unit_record& unit, int count) {
  const unsigned char* bytes = unit.buffer;
  long asked = count;
  if (!unit.has(record_begun) && count > 0) {
    // The carriage-control character: the owed line end goes in front, and
    // the character itself is never written.
    if (unit.has(line_end_owed)) write_line_end(unit, static_cast<char>(bytes[0]));
    bytes += 1;
    asked -= 1;
    unit.set(record_begun);
  }
  const platform::transfer_result moved = write_handle_bytes(unit.handle, bytes, asked);
  unit.position = 0;
  unit.clear(output_pending);
  if (moved.count >= asked) return;
  switch (moved.error) {
    case platform::transfer_error::no_space:
      raise(error_no_space);
    case platform::transfer_error::read_only:
      raise(error_read_only);
    default:
      return;  // e.g. the reader of a pipe has gone: the output is lost
  }
}

unsigned char next_input_char(unit_record& unit) {
  if (unit.position > unit.last_index) return refill(unit);
  return unit.buffer[unit.position++];
}

}  // namespace rtio
