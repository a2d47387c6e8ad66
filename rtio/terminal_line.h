// Reading one typed line from a terminal, with line input on or off as the
// terminal's mode says at each read.
#pragma once

namespace rtio {

// One typed line read from a terminal into `buffer`, at most `size` bytes.
// `count` is the bytes read, 0 at the end of input, -1 on a read failure;
// `line_end` how many of them end the line (LF, CR LF, or CR at a raw
// terminal; 0 when none was read). A line that does not fit is `cut`: at a
// terminal the rest of it, up to and including its line end, has been read
// and dropped. The terminal's mode is asked at each read.
struct terminal_line {
  long count;
  int line_end;
  bool cut;
};
terminal_line read_terminal_line(int descriptor, unsigned char* buffer, long size);

}  // namespace rtio
