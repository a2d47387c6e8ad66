// What the reading of standard input remembers between lines: process-global
// state, set afresh at start-up (reset_console_io_state).
#pragma once

namespace rtio {

struct input_transport_state {
  // A CR ended the last line read with line input off. Sent as CR LF (by a
  // keyboard or a script), the LF belongs to that line end and is dropped
  // when it comes first at the next read.
  bool line_ended_by_cr = false;
  // The bytes of the last record read from a pipe that came from it (not an
  // LF added at its end); 0 once the unused ones have gone back.
  long pipe_record_bytes = 0;
};
input_transport_state& input_transport_globals();

}  // namespace rtio
