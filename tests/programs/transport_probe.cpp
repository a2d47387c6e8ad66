// A small program that drives the console transport only, for tests at the
// process boundary. Each argument is one step:
//   w:TEXT   an output record holding TEXT
//   r        an input statement that reads one line and then writes the
//            record "<line>" (the line without its LF)
//   c:N      an input statement that takes N characters (LF shown as '$')
//            and writes them as "<...>"
//   p        the pause's line end: CR LF if standard output owes one
//   m        a single-precision overflow, then floating-point work
//   s:N      the full exit with status N
// The program returns 0 after the last step.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "rt/error_report.h"
#include "rt/fp_traps.h"
#include "rt/process_state.h"
#include "rt/shutdown.h"
#include "rt/startup.h"
#include "rtio/console_setup.h"
#include "rtio/console_unit.h"
#include "rtio/record_read.h"
#include "rtio/record_write.h"

namespace {

int step_count = 0;
char** steps = nullptr;

// An output record: its carriage-control blank and the text, written in
// 132-byte chunks when it does not fit the buffer.
void write_record(const std::string& text) {
  rt::error_globals().statement_context = rt::context_write;
  rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::output);
  unit.last_index = unit.buffer_size - 1;
  const std::string record = " " + text;
  int filled = 0;
  for (const char c : record) {
    if (filled == unit.buffer_size) {
      rtio::write_record_chunk(unit, filled);
      filled = 0;
    }
    unit.buffer[filled++] = static_cast<unsigned char>(c);
  }
  rtio::end_output_record(unit, filled);
}

rtio::unit_record& open_input() {
  rt::error_globals().statement_context = rt::context_read;
  rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::input);
  rtio::open_input_record(unit);
  return unit;
}

// The end of the input record: at a terminal the rest of the line is
// dropped; redirected, the input is consumed through the next LF.
void finish_input(rtio::unit_record& unit, bool at_line_end) {
  if (at_line_end) rtio::step_back_input(unit);  // onto the LF, which ends the record
  rtio::end_input_record(unit);
}

void read_line() {
  rtio::unit_record& unit = open_input();
  std::string line;
  for (unsigned char c; (c = rtio::next_input_char(unit)) != '\n';) line += static_cast<char>(c);
  finish_input(unit, true);
  write_record("<" + line + ">");
}

void read_chars(int count) {
  rtio::unit_record& unit = open_input();
  std::string text;
  bool at_line_end = false;
  for (int i = 0; i < count; ++i) {
    const unsigned char c = rtio::next_input_char(unit);
    at_line_end = c == '\n';
    text += at_line_end ? '$' : static_cast<char>(c);
  }
  finish_input(unit, at_line_end);
  write_record("<" + text + ">");
}

int run_steps() {
  for (int i = 0; i < step_count; ++i) {
    const std::string step = steps[i];
    const std::string value = step.size() > 2 ? step.substr(2) : std::string();
    if (step.rfind("w:", 0) == 0) {
      write_record(value);
    } else if (step == "r") {
      read_line();
    } else if (step.rfind("c:", 0) == 0) {
      read_chars(std::atoi(value.c_str()));
    } else if (step == "p") {
      rtio::write_owed_line_end(rtio::console_output_record());
    } else if (step == "m") {
      float area = 0;
      rt::store_single(1e39, area);
      rt::deliver_pending_fp_exception();
    } else if (step.rfind("s:", 0) == 0) {
      rt::exit_with_status(std::atoi(value.c_str()));
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  step_count = argc - 1;
  steps = argv + 1;
  rt::process_entry(platform::native_os(), rtio::runtime_initialise, run_steps);
}
