// Reading one typed line from a terminal: with line input on, one read of
// what the terminal hands over per part; with it off, a key at a time, the
// program ending the line at CR or LF; the rest of a line that does not fit
// read and dropped.
#include "rtio/terminal_line.h"

#include <cstring>

#include "edit/input_syntax.h"
#include "platform/platform.h"
#include "rt/descriptor_io.h"
#include "rtio/input_transport_state.h"
#include "rtio/unit_record.h"

namespace rtio {

namespace {

using edit::carriage_return;
using edit::ctrl_d;
using edit::line_feed;
using rt::read_handle_bytes;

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

}  // namespace rtio
