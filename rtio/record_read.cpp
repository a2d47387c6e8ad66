// Reading input records: one line per refill from a terminal, whole lines
// from a pipe, one read per refill from a file, bytes unchanged, and the
// refill rules of each.
#include "rtio/record_read.h"

#include <cstring>

#include "edit/error_numbers.h"
#include "edit/input_syntax.h"
#include "rt/descriptor_io.h"
#include "rt/error_report.h"
#include "rt/process_state.h"
#include "rtio/input_transport_state.h"
#include "rtio/record_write.h"
#include "rtio/terminal_line.h"

namespace rtio {

namespace {

using edit::carriage_return;
using edit::ctrl_z;
using edit::line_feed;
using rt::read_handle_bytes;

// At a terminal at most 130 characters fit before the line end, as 130
// characters and CR LF fill the 132-byte buffer.
constexpr int longest_terminal_line = console_buffer_size - 2;

bool reads_pipe() {
  return rt::process_globals().kinds[0] == platform::descriptor_kind::pipe;
}

// Whether the line ending at b[last] (its LF, or the last byte of a line
// that goes on), which began at b[first], ends input by the rule of a
// redirected chunk: its third byte from the end is Ctrl-Z.
bool control_z_ends(const unsigned char* b, long first, long last) {
  return last - first + 1 >= 3 && b[last - 2] == ctrl_z;
}

// The byte count of a record of n bytes cut so that a line that ends the
// input by that rule stands alone: through it when it comes first, else up
// to it.
long cut_at_control_z_line(const unsigned char* b, long n) {
  if (std::memchr(b, ctrl_z, static_cast<std::size_t>(n)) == nullptr) return n;
  long first = 0;
  for (long i = 0; i < n; ++i) {
    if (b[i] != line_feed) continue;
    if (control_z_ends(b, first, i)) return first == 0 ? i + 1 : first;
    first = i + 1;
  }
  return n;
}

// A pipe hands over whatever its writer has written so far, which may be part
// of a line or several lines. Each refill takes whole lines, as many as the
// buffer holds of what has come, or a buffer's worth of one longer line, or
// what is left at the end of the input; it never takes a part of a line after
// a whole one. So a line starts a record or follows whole lines, every rule
// of a record is applied to each line as if it were a record of its own
// (check_pipe_record), and the values depend on the bytes alone, not on how
// the writer split its writes. The lines a record holds beyond those used are
// given back before a command starts and at the exit
// (give_back_unused_input), so that whoever reads the pipe next gets exactly
// the lines after the last one used. The count, 0 at the end of input or -1
// on a read failure; a later end or failure stops with what is held.
long read_pipe_record(unit_record& unit) {
  const long size = unit.buffer_size;
  long n = 0;
  platform::transfer_result got{0, platform::transfer_error::none};
  while (n < size) {
    got = rt::read_descriptor_lines(unit.handle, unit.buffer + n, size - n);
    if (got.error != platform::transfer_error::none || got.count <= 0) break;
    n += got.count;
    if (unit.buffer[n - 1] == line_feed) break;
  }
  if (n == 0) return got.error == platform::transfer_error::end_of_input ? 0 : -1;
  // A line ended by Ctrl-Z and its line end ends the input when it is read,
  // after the lines in front of it are used: it gets a record of its own, and
  // what follows the cut goes back.
  const long kept = cut_at_control_z_line(unit.buffer, n);
  rt::unread_descriptor_input(unit.handle, n - kept);
  input_transport_globals().pipe_record_bytes = kept;
  return kept;
}

// Reads one chunk of standard input into the buffer; the count, 0 at the end
// of input or -1 on a read failure. `terminal`: standard input is a
// character device.
long read_chunk(unit_record& unit, bool terminal) {
  if (reads_pipe()) return read_pipe_record(unit);
  if (terminal) {
    return read_terminal_line(unit.handle, unit.buffer, unit.buffer_size).count;
  }
  const platform::transfer_result got =
      read_handle_bytes(unit.handle, unit.buffer, unit.buffer_size);
  if (got.error == platform::transfer_error::end_of_input) return 0;
  if (got.error != platform::transfer_error::none || got.count < 0) return -1;
  return got.count;
}

// The refill rules at a terminal, which delivers one typed line per refill
// ending in LF (or CR LF, or CR at a raw terminal): a line longer than 130
// characters is refused, and a Ctrl-Z directly before the line end is the end
// of input.
void check_terminal_line(unit_record& unit, long n) {
  const unsigned char* b = unit.buffer;
  if (n == unit.buffer_size && b[n - 1] != line_feed)
    rt::raise_in_statement(error_number::terminal_buffer_overflow);
  long line_end = unit.last_index;  // the LF, read or appended
  if (line_end >= 1 && b[line_end - 1] == carriage_return) --line_end;
  if (line_end > longest_terminal_line)
    rt::raise_in_statement(error_number::terminal_buffer_overflow);
  if (line_end >= 1 && b[line_end - 1] == ctrl_z) {
    unit.last_index = -1;  // the line's values are not used
    rt::raise_in_statement(error_number::end_of_file_encountered);
  }
}

// The refill rule for a file or a pipe, byte for byte: a full chunk is
// normal, and a Ctrl-Z three bytes before the end of a line (before CR LF)
// ends input. From a file the chunk counts as the line; from a pipe the
// record's first line does (a line that ends the input is alone in its
// record, read_pipe_record, and a record without a line end is one line).
void check_redirected_chunk(unit_record& unit, long n) {
  const unsigned char* b = unit.buffer;
  long last = n - 1;
  if (reads_pipe()) {
    const void* lf = std::memchr(b, line_feed, static_cast<std::size_t>(n));
    if (lf != nullptr) last = static_cast<long>(static_cast<const unsigned char*>(lf) - b);
  }
  if (control_z_ends(b, 0, last)) {
    unit.last_index = -1;
    rt::raise_in_statement(error_number::end_of_file_encountered);
  }
}

}  // namespace

unsigned char refill_input_record(unit_record& unit) {
  const bool terminal = rt::is_character_device(0);
  const long n = read_chunk(unit, terminal);
  unit.position = 0;
  unit.last_index = static_cast<int>(n) - 1;
  if (n == 0) rt::raise_in_statement(error_number::end_of_file_encountered);
  if (n < 0) {
    unit.last_index = -1;
    rt::raise_in_statement(error_number::not_open_for_reading);
  }
  // Every record read ends with LF.
  if (n < unit.buffer_size && unit.buffer[n - 1] != line_feed) {
    unit.buffer[n] = line_feed;
    unit.last_index = static_cast<int>(n);
  }
  if (terminal) {
    check_terminal_line(unit, n);
  } else {
    check_redirected_chunk(unit, n);
  }
  unit.position = 1;
  return unit.buffer[0];
}

void give_back_unused_input(const unit_record& unit) {
  long& handed = input_transport_globals().pipe_record_bytes;
  if (handed <= 0 || !reads_pipe()) return;
  // A line is used once a byte of it has been read (the first line of a
  // record always: the refill read it); the lines after it are not.
  const long from = unit.position > 0 ? unit.position - 1 : 0;
  long used = handed;
  if (from < handed) {
    const void* lf =
        std::memchr(unit.buffer + from, line_feed, static_cast<std::size_t>(handed - from));
    if (lf != nullptr)
      used = static_cast<long>(static_cast<const unsigned char*>(lf) - unit.buffer) + 1;
  }
  rt::unread_descriptor_input(0, handed - used);
  handed = 0;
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

void end_input_record(unit_record& unit) {
  if (rt::is_character_device(0)) {
    // A terminal hands over one typed line per read: drop what is left of
    // it. When nothing was read yet, a line is read and dropped too.
    if (unit.position == 0 && unit.last_index == -1) next_input_char(unit);
    unit.position = 0;
    unit.last_index = -1;
  } else {
    // A file or pipe: skip through the next LF; the following lines stay.
    // The buffer is searched for it, and refilled only when it holds none, as
    // reading byte by byte would refill it.
    for (;;) {
      const int left = unit.last_index + 1 - unit.position;
      if (left > 0) {
        const unsigned char* from = unit.buffer + unit.position;
        const void* lf = std::memchr(from, line_feed, static_cast<std::size_t>(left));
        if (lf != nullptr) {
          unit.position += static_cast<int>(static_cast<const unsigned char*>(lf) - from) + 1;
          break;
        }
        unit.position = unit.last_index + 1;
      }
      if (next_input_char(unit) == line_feed) break;
    }
  }
  unit.clear(line_end_owed);
}

}  // namespace rtio
