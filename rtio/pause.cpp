// The closing pause: the owed line end, the message, the reply, and the
// command a reply of two or more characters runs.
#include "rtio/pause.h"

#include <cstring>

#include "edit/error_numbers.h"
#include "edit/input_syntax.h"
#include "rt/command_run.h"
#include "rt/error_report.h"
#include "rt/process_state.h"
#include "rtio/console_unit.h"
#include "rtio/record_read.h"
#include "rtio/record_write.h"
#include "rtio/terminal_line.h"

namespace rtio {

namespace {

constexpr int reply_size = 128;
// The message and its CR LF are one write from a copy on the stack. The
// program's message is 43 characters; a longer one than the copy holds is
// refused with 6700, the report of a copy that cannot be had.
constexpr int message_room = 128;
constexpr int longest_terminal_reply = reply_size - 2;
constexpr char default_message[] =
    "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";

// Terminal: one typed line of up to 128 bytes, its line end taken off. At
// most 126 characters are kept, as a console's two line-end bytes would fill
// the rest of the buffer; the rest of a line that did not fit has been read
// and dropped, so it is not left for the calling shell.
int read_terminal_reply(char (&reply)[reply_size]) {
  const rtio::terminal_line line =
      rtio::read_terminal_line(0, reinterpret_cast<unsigned char*>(reply), reply_size);
  if (line.count <= 0) return 0;
  const int n = static_cast<int>(line.count) - line.line_end;
  return n < longest_terminal_reply ? n : longest_terminal_reply;
}

// Redirected: characters through the first console record up to CR or LF;
// after a CR one more character (the LF of the pair) is taken unexamined. The
// first 127 characters are kept, leaving room for the terminating zero; the
// rest of the line is read and discarded.
int read_redirected_reply(char (&reply)[reply_size]) {
  rtio::unit_record& unit = rtio::first_console_record();
  int n = 0;
  for (;;) {
    const unsigned char c = rtio::next_input_char(unit);
    if (c == edit::carriage_return) {
      rtio::next_input_char(unit);
      break;
    }
    if (c == edit::line_feed) break;
    if (n < reply_size - 1) reply[n++] = static_cast<char>(c);
  }
  return n;
}

}  // namespace

void pause_statement(int length, const char* message) {
  // The owed line end is written but stays owed: exit writes one more. Both
  // it and the message are checked as records are (6421, 6422).
  rtio::unit_record& output = rtio::console_output_record();
  rtio::write_owed_line_end(output);

  if (message != nullptr) {
    const int text_length = length < 0 ? 0 : length;
    if (text_length > message_room)
      rt::raise_runtime_error(error_number::heap_space_exceeded, rt::context_none);
    const std::size_t size = static_cast<std::size_t>(text_length);
    char copy[message_room + 2];
    std::memcpy(copy, message, size);
    copy[size] = '\r';
    copy[size + 1] = '\n';
    rtio::write_output_bytes(output, copy, static_cast<long>(size + 2));
  } else {
    rtio::write_output_bytes(output, default_message,
                             static_cast<long>(sizeof default_message - 1));
  }

  char reply[reply_size];
  int n = rt::is_character_device(0) ? read_terminal_reply(reply) : read_redirected_reply(reply);
  while (n > 0 && edit::is_blank(static_cast<unsigned char>(reply[n - 1]))) --n;
  reply[n] = '\0';

  // One character, like an empty reply, is not run. The result is ignored.
  // The command reads standard input from the line after the reply.
  if (n >= 2) {
    rtio::give_back_unused_input(rtio::first_console_record());
    rt::run_command(reply);
  }
}

}  // namespace rtio
