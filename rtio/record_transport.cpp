// Transport of records between the console unit and the standard
// descriptors: one write per record (two with an owed line end in front),
// one line per refill from a terminal or a pipe, one read per refill from a
// file, bytes unchanged.
#include "rtio/record_transport.h"

#include <cstring>

#include "edit/error_numbers.h"
#include "rt/descriptor_io.h"
#include "rt/error_report.h"
#include "rt/process_state.h"

namespace rtio {

namespace {

using rt::read_handle_bytes;
using rt::write_handle_bytes;

constexpr unsigned char ctrl_d = 4;
constexpr unsigned char ctrl_z = 26;
// At a terminal at most 130 characters fit before the line end, as 130
// characters and CR LF fill the 132-byte buffer.
constexpr int longest_terminal_line = console_buffer_size - 2;

// Bytes of a pipe read past the end of the line last handed over. At most
// one buffer's worth is read ahead.
struct read_ahead {
  unsigned char bytes[console_buffer_size];
  long count = 0;
};

read_ahead& pipe_read_ahead() {
  static read_ahead ahead;
  return ahead;
}

// A pipe hands over whatever its writer has written so far, which may be part
// of a line or several lines. Each refill takes one line: the bytes up to and
// including the first LF, at most a buffer's worth, or what is left at the
// end of the input; bytes read past that LF wait for the next refill. The
// records, and so the values, then depend on the bytes alone, not on how the
// writer split its writes. The count, 0 at the end of input or -1 on a read
// failure; a later end or failure stops with what is held.
long read_pipe_line(unit_record& unit) {
  read_ahead& ahead = pipe_read_ahead();
  const long size = unit.buffer_size;
  const auto line_end = [&] {
    return static_cast<const unsigned char*>(
        std::memchr(ahead.bytes, '\n', static_cast<std::size_t>(ahead.count)));
  };
  platform::transfer_result got{0, platform::transfer_error::none};
  while (ahead.count < size && line_end() == nullptr) {
    got = read_handle_bytes(unit.handle, ahead.bytes + ahead.count, size - ahead.count);
    if (got.error != platform::transfer_error::none || got.count <= 0) break;
    ahead.count += got.count;
  }
  if (ahead.count == 0) return got.error == platform::transfer_error::end_of_input ? 0 : -1;
  const unsigned char* lf = line_end();
  const long n = lf != nullptr ? static_cast<long>(lf - ahead.bytes) + 1 : ahead.count;
  std::memcpy(unit.buffer, ahead.bytes, static_cast<std::size_t>(n));
  ahead.count -= n;
  std::memmove(ahead.bytes, ahead.bytes + n, static_cast<std::size_t>(ahead.count));
  return n;
}

// Reads one chunk of standard input into the buffer; the count, 0 at the end
// of input or -1 on a read failure.
long read_chunk(unit_record& unit) {
  if (rt::process_globals().kinds[0] == platform::descriptor_kind::pipe) {
    return read_pipe_line(unit);
  }
  if (rt::is_character_device(0)) {
    return read_terminal_line(unit.handle, unit.buffer, unit.buffer_size).count;
  }
  const platform::transfer_result got =
      read_handle_bytes(unit.handle, unit.buffer, unit.buffer_size);
  if (got.error == platform::transfer_error::end_of_input) return 0;
  if (got.error != platform::transfer_error::none || got.count < 0) return -1;
  return got.count;
}

bool ends_terminal_line(unsigned char c, bool raw) {
  return c == '\n' || (raw && c == '\r');
}

// Reads and drops the rest of a terminal line that did not fit, up to and
// including its line end, so that it is not left for whoever reads the
// terminal next (the calling shell would run it).
void drop_rest_of_terminal_line(int handle, bool raw) {
  unsigned char rest[console_buffer_size];
  for (;;) {
    const platform::transfer_result got = read_handle_bytes(handle, rest, raw ? 1 : sizeof rest);
    if (got.error != platform::transfer_error::none || got.count <= 0) return;
    if (ends_terminal_line(rest[got.count - 1], raw)) return;
  }
}

// The refill rules at a terminal, which delivers one typed line per refill
// ending in LF (or CR LF, or CR at a raw terminal): a line longer than 130
// characters is refused, and a Ctrl-Z directly before the line end is the end
// of input.
void check_terminal_line(unit_record& unit, long n) {
  const unsigned char* b = unit.buffer;
  if (n == unit.buffer_size && b[n - 1] != '\n')
    rt::raise_in_statement(edit::terminal_buffer_overflow);
  long line_end = unit.last_index;  // the LF, read or appended
  if (line_end >= 1 && b[line_end - 1] == '\r') --line_end;
  if (line_end > longest_terminal_line) rt::raise_in_statement(edit::terminal_buffer_overflow);
  if (line_end >= 1 && b[line_end - 1] == ctrl_z) {
    unit.last_index = -1;  // the line's values are not used
    rt::raise_in_statement(edit::end_of_file_encountered);
  }
}

// The refill rules for a file or a pipe, byte for byte: a full chunk is
// normal, and a Ctrl-Z three bytes before its end (before CR LF) ends input.
void check_redirected_chunk(unit_record& unit, long n) {
  if (n >= 3 && unit.buffer[n - 3] == ctrl_z) {
    unit.last_index = -1;
    rt::raise_in_statement(edit::end_of_file_encountered);
  }
}

unsigned char refill(unit_record& unit) {
  const long n = read_chunk(unit);
  unit.position = 0;
  unit.last_index = static_cast<int>(n) - 1;
  if (n == 0) rt::raise_in_statement(edit::end_of_file_encountered);
  if (n < 0) {
    unit.last_index = -1;
    rt::raise_in_statement(edit::not_open_for_reading);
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

terminal_line read_terminal_line(int handle, unsigned char* buffer, long size) {
  const bool raw = rt::process_globals().kinds[handle] == platform::descriptor_kind::raw_terminal;
  terminal_line line{0, 0, false};
  if (!raw) {
    // Line input on: one read delivers the typed line.
    const platform::transfer_result got = read_handle_bytes(handle, buffer, size);
    if (got.error != platform::transfer_error::none || got.count <= 0) {
      line.count = got.error == platform::transfer_error::end_of_input ? 0 : -1;
      return line;
    }
    line.count = got.count;
    if (buffer[line.count - 1] == '\n') {
      line.line_end = line.count >= 2 && buffer[line.count - 2] == '\r' ? 2 : 1;
    }
  } else {
    // Keys as typed: one byte per read, so that nothing typed after the line
    // end is taken. Ctrl-D at the start of a line ends the input, as it does
    // with line input on.
    while (line.count < size && line.line_end == 0) {
      const platform::transfer_result got = read_handle_bytes(handle, buffer + line.count, 1);
      if (got.error != platform::transfer_error::none || got.count <= 0) {
        if (line.count == 0)
          line.count = got.error == platform::transfer_error::end_of_input ? 0 : -1;
        return line;
      }
      const unsigned char c = buffer[line.count++];
      if (line.count == 1 && c == ctrl_d) {
        line.count = 0;
        return line;
      }
      if (ends_terminal_line(c, true)) line.line_end = 1;
    }
  }
  if (line.count == size && line.line_end == 0) {
    line.cut = true;
    drop_rest_of_terminal_line(handle, raw);
  }
  return line;
}

void discard_read_ahead() {
  pipe_read_ahead().count = 0;
}

void write_line_end(unit_record& unit) {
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
    write_owed_line_end(unit);
    bytes += 1;
    asked -= 1;
    unit.set(record_begun);
  }
  const platform::transfer_result moved = write_handle_bytes(unit.handle, bytes, asked);
  unit.position = 0;
  if (moved.count >= asked) return;
  switch (moved.error) {
    case platform::transfer_error::no_space:
      rt::raise_in_statement(edit::no_space_left);
    case platform::transfer_error::read_only:
    case platform::transfer_error::write_failed:
      // Any other failure (an I/O error) is reported as a refused write.
      rt::raise_in_statement(edit::file_read_only);
    default:
      return;  // the reader of a pipe has gone, or no descriptor: the output is lost
  }
}

void end_output_record(unit_record& unit, int count) {
  write_record_chunk(unit, count);
  unit.set(line_end_owed);
  unit.clear(record_begun);
}

void write_owed_line_end(unit_record& unit) {
  if (unit.has(line_end_owed)) write_line_end(unit);
}

void open_input_record(unit_record& unit) {
  if (unit.has(line_end_owed)) {
    // The flag stays set until the input record ends.
    write_line_end(unit);
    unit.last_index = -1;
    unit.position = 0;
  }
  unit.clear(record_begun);
}

unsigned char next_input_char(unit_record& unit) {
  if (unit.position > unit.last_index) return refill(unit);
  return unit.buffer[unit.position++];
}

void step_back_input(unit_record& unit) {
  --unit.position;
}

void end_input_record(unit_record& unit) {
  if (rt::is_character_device(0)) {
    // A terminal hands over one typed line per read: drop what is left of
    // it. When nothing was read yet, a line is read and dropped too.
    if (unit.position == 0 && unit.last_index == -1) next_input_char(unit);
    unit.position = 0;
    unit.last_index = -1;
  } else {
    // A file or pipe: skip through the next LF; the following lines stay.
    while (next_input_char(unit) != '\n') {
    }
  }
  unit.clear(line_end_owed);
}

}  // namespace rtio
