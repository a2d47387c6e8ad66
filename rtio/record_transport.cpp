// Transport of records between the console unit and the standard
// descriptors: one write per record (two with an owed line end in front),
// one line per refill from a terminal or a pipe, one read per refill from a
// file, bytes unchanged.
#include "rtio/record_transport.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "edit/error_numbers.h"
#include "edit/input_syntax.h"
#include "rt/descriptor_io.h"
#include "rt/error_report.h"
#include "rt/process_state.h"

namespace rtio {

namespace {

using edit::carriage_return;
using edit::ctrl_d;
using edit::ctrl_z;
using edit::line_feed;
using rt::read_handle_bytes;
using rt::write_handle_bytes;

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

// Byte-parallel tests on eight bytes held in one word, the first byte in the
// low bits.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t low_bits = 0x7f7f7f7f7f7f7f7fu;
constexpr std::uint64_t high_bits = ~low_bits;

constexpr std::uint64_t all_bytes(unsigned char c) {
  return 0x0101010101010101u * c;
}

// The high bit of each byte that is not zero, and no other bit.
constexpr std::uint64_t nonzero_bytes(std::uint64_t x) {
  return (((x & low_bits) + low_bits) | x) & high_bits;
}

// The lanes of skip_blank_run, widest first. Each skips, from `p` and never
// at or past `end`, the bytes of a blank run: blanks (edit::is_blank) and,
// when `redirected`, LFs; each returns where it stopped. The two fast lanes
// add to `lfs_seen` a high bit for each LF they skip (at a terminal the bits
// mean nothing); the byte lane sets `record_ended` when it skips a record.

// Sixteen bytes at a time, as one vector of the compiler's (one SSE2
// register on x86), while all of them are in the run; it stops at the first
// block that is not, for the word lane to find which byte ends the run.
[[gnu::always_inline]] inline int skip_blanks_by_16(const unsigned char* b, int p, int end,
                                                    bool redirected, std::uint64_t& lfs_seen) {
#if defined(__GNUC__)
  // Lanes are all ones where the test holds.
  using bytes16 = unsigned char __attribute__((vector_size(16)));
  // At a terminal an LF is not skipped: the LF lanes then test for a blank
  // again, and what they find is not taken for a record end.
  const unsigned char line_end_byte = redirected ? line_feed : edit::blank;
  while (end - p >= 16) {
    bytes16 x;
    std::memcpy(&x, b + p, sizeof x);
    const auto lfs = x == line_end_byte;
    const auto skippable = (x == edit::blank) | (x == edit::tab) | lfs;
    std::uint64_t all[2];
    std::uint64_t lf_lanes[2];
    std::memcpy(all, &skippable, sizeof all);
    std::memcpy(lf_lanes, &lfs, sizeof lf_lanes);
    if ((all[0] & all[1]) != ~std::uint64_t{0}) break;
    lfs_seen |= (lf_lanes[0] | lf_lanes[1]) & high_bits;
    p += 16;
  }
#endif
  return p;
}

// Eight bytes at a time in one word while all of them are in the run; in the
// first word that holds another byte, the bytes in front of it are skipped.
[[gnu::always_inline]] inline int skip_blanks_by_8(const unsigned char* b, int p, int end,
                                                   bool redirected, std::uint64_t& lfs_seen) {
  // At a terminal every byte counts as not an LF, so an LF ends the run.
  const std::uint64_t not_lf_mask = redirected ? 0 : high_bits;
  while (end - p >= 8) {
    std::uint64_t x;
    std::memcpy(&x, b + p, sizeof x);
    const std::uint64_t not_lf = nonzero_bytes(x ^ all_bytes(line_feed));
    const std::uint64_t other = nonzero_bytes(x ^ all_bytes(edit::blank)) &
                                nonzero_bytes(x ^ all_bytes(edit::tab)) & (not_lf | not_lf_mask);
    if (other != 0) {
      // The bytes in front of the first other one (the low ones) are skipped.
      const int skipped = std::countr_zero(other) / 8;
      lfs_seen |= ~not_lf & high_bits & ((std::uint64_t{1} << (skipped * 8)) - 1);
      return p + skipped;
    }
    lfs_seen |= ~not_lf & high_bits;
    p += 8;
  }
  return p;
}

// A byte at a time, and, when redirected, a CR with the rest of its line
// through its LF, as end_input_record ends a record (not when the LF is not
// in the buffer).
[[gnu::always_inline]] inline int skip_blanks_by_1(const unsigned char* b, int p, int end,
                                                   bool redirected, bool& record_ended) {
  while (p < end) {
    const unsigned char c = b[p];
    if (edit::is_blank(c)) {
      ++p;
      continue;
    }
    if (!redirected) break;
    if (c == line_feed) {
      ++p;
      record_ended = true;
      continue;
    }
    if (c != carriage_return) break;
    const void* lf = std::memchr(b + p, line_feed, static_cast<std::size_t>(end - p));
    if (lf == nullptr) break;
    p = static_cast<int>(static_cast<const unsigned char*>(lf) - b) + 1;
    record_ended = true;
  }
  return p;
}

bool ends_terminal_line(unsigned char c, bool keys) {
  return c == line_feed || (keys && c == carriage_return);
}

// One read of a terminal (or another character device) into `bytes`: a key
// at a time with line input off, else up to `room` bytes. The LF owed to an
// earlier CR is dropped. The count, 0 at the end of input, -1 on a failure.
long read_terminal_part(int descriptor, unsigned char* bytes, long room, bool keys) {
  for (;;) {
    const platform::transfer_result got = read_handle_bytes(descriptor, bytes, keys ? 1 : room);
    if (got.error != platform::transfer_error::none || got.count <= 0)
      return got.error == platform::transfer_error::end_of_input ? 0 : -1;
    long n = got.count;
    bool& line_ended_by_cr = input_transport_globals().line_ended_by_cr;
    if (line_ended_by_cr) {
      line_ended_by_cr = false;
      if (bytes[0] == line_feed) {
        std::memmove(bytes, bytes + 1, static_cast<std::size_t>(n - 1));
        if (--n == 0) continue;
      }
    }
    return n;
  }
}

// Reads and drops the rest of a terminal line that did not fit, up to and
// including its line end, so that it is not left for whoever reads the
// terminal next (the calling shell would run it). With line input on, a
// read that returns less than asked and no LF has ended the line (the end
// key typed instead of Enter); with it off, keys are read one at a time, so
// that nothing typed after the line end is taken.
void drop_rest_of_terminal_line(int descriptor) {
  unsigned char rest[console_buffer_size];
  for (;;) {
    const bool keys = rt::terminal_input_of(descriptor) == platform::terminal_input::keys;
    const long n = read_terminal_part(descriptor, rest, sizeof rest, keys);
    if (n <= 0) return;
    const unsigned char last = rest[n - 1];
    if (ends_terminal_line(last, keys)) {
      if (last == carriage_return) input_transport_globals().line_ended_by_cr = true;
      return;
    }
    if (!keys && n < static_cast<long>(sizeof rest)) return;
  }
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

// Adds the `n` bytes of one read of a terminal line to it; false at the end
// of input or on a failure, which leave the count 0 or -1 when nothing was
// read before and stop with what is held otherwise.
bool add_terminal_read(terminal_line& line, long n) {
  if (n <= 0) {
    if (line.count == 0) line.count = n;
    return false;
  }
  line.count += n;
  return true;
}

// The line-input half of read_terminal_line: one read of what the terminal
// hands over, up to the room left. Returns whether the line goes on.
bool read_typed_line_part(int descriptor, unsigned char* buffer, long size, terminal_line& line) {
  const long room = size - line.count;
  if (!add_terminal_read(line, read_terminal_part(descriptor, buffer + line.count, room, false)))
    return false;
  if (buffer[line.count - 1] == line_feed) {
    line.line_end = line.count >= 2 && buffer[line.count - 2] == carriage_return ? 2 : 1;
    return false;
  }
  // Less than asked and no line end: the end key ended the line (or a
  // character device handed over what it had). Only a switch to keys
  // during the read lets the line go on.
  return line.count == size || rt::terminal_input_of(descriptor) == platform::terminal_input::keys;
}

// The raw-terminal half of read_terminal_line: one key. Returns whether the
// line goes on.
bool read_terminal_key(int descriptor, unsigned char* buffer, terminal_line& line) {
  if (!add_terminal_read(line, read_terminal_part(descriptor, buffer + line.count, 1, true)))
    return false;
  const unsigned char last = buffer[line.count - 1];
  // Ctrl-D at the start of a line ends the input, as it does with line
  // input on; anywhere else it is a character of the line.
  if (line.count == 1 && last == ctrl_d) {
    line.count = 0;
    return false;
  }
  if (!ends_terminal_line(last, true)) return true;
  line.line_end = 1;
  input_transport_globals().line_ended_by_cr = last == carriage_return;
  return false;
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

terminal_line read_terminal_line(int descriptor, unsigned char* buffer, long size) {
  terminal_line line{0, 0, false};
  platform::terminal_input mode = platform::terminal_input::none;
  bool goes_on = true;
  while (goes_on && line.count < size) {
    // The mode is asked at each read: a caller may switch it at any time.
    mode = rt::terminal_input_of(descriptor);
    goes_on = mode == platform::terminal_input::keys
                  ? read_terminal_key(descriptor, buffer, line)
                  : read_typed_line_part(descriptor, buffer, size, line);
  }
  // The rest of a line that did not fit is dropped only at a real terminal;
  // another character device (/dev/zero) may never send a line end.
  if (line.count == size && line.line_end == 0 && mode != platform::terminal_input::none) {
    line.cut = true;
    drop_rest_of_terminal_line(descriptor);
  }
  return line;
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

input_transport_state& input_transport_globals() {
  static input_transport_state state;
  return state;
}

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

void open_input_record(unit_record& unit) {
  if (unit.has(line_end_owed)) {
    // The flag stays set until the input record ends.
    write_line_end(unit);
    unit.last_index = -1;
    unit.position = 0;
  }
  unit.clear(record_begun);
}

void skip_blank_run(unit_record& unit) {
  const bool redirected = !rt::is_character_device(0);
  const unsigned char* const b = unit.buffer;
  const int end = unit.last_index + 1;
  std::uint64_t lfs_seen = 0;
  int p = skip_blanks_by_16(b, unit.position, end, redirected, lfs_seen);
  p = skip_blanks_by_8(b, p, end, redirected, lfs_seen);
  bool record_ended = redirected && lfs_seen != 0;
  unit.position = skip_blanks_by_1(b, p, end, redirected, record_ended);
  if (record_ended) unit.clear(line_end_owed);
}

blank_run_skip skip_blank_run_lane(blank_run_lane lane, const unsigned char* bytes, int from,
                                   int end, bool redirected) {
  std::uint64_t lfs_seen = 0;
  bool record_ended = false;
  int p = from;
  switch (lane) {
    case blank_run_lane::by_16:
      p = skip_blanks_by_16(bytes, from, end, redirected, lfs_seen);
      break;
    case blank_run_lane::by_8:
      p = skip_blanks_by_8(bytes, from, end, redirected, lfs_seen);
      break;
    case blank_run_lane::by_1:
      p = skip_blanks_by_1(bytes, from, end, redirected, record_ended);
      break;
  }
  return {p, record_ended || (redirected && lfs_seen != 0)};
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
