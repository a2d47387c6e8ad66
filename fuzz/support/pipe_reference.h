// An independent reference for reading standard input from a pipe: each
// refill takes one line, through its LF and at most 132 bytes, in as many
// reads as the writer's pieces need; a read at end of input or a failing
// read ends the line with what it holds, or is the refill's outcome when it
// holds nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fuzz/support/keyboard_reference.h"
#include "fuzz/support/scripted_os.h"

namespace fuzz_support {

inline std::vector<delivery> pipe_deliveries(const std::vector<script::step>& steps) {
  std::vector<delivery> out;
  std::size_t step = 0;
  std::size_t offset = 0;
  while (step < steps.size()) {
    delivery d;
    platform::transfer_error stop = platform::transfer_error::none;
    while (d.bytes.size() < 132) {
      if (step >= steps.size()) {
        stop = platform::transfer_error::end_of_input;
        break;
      }
      if (steps[step].event != platform::transfer_error::none) {
        stop = steps[step++].event;
        break;
      }
      const std::string& b = steps[step].bytes;
      const std::size_t lf = b.find('\n', offset);
      std::size_t n = (lf == std::string::npos ? b.size() : lf + 1) - offset;
      if (n > 132 - d.bytes.size()) n = 132 - d.bytes.size();
      d.bytes += b.substr(offset, n);
      offset += n;
      if (offset == b.size()) {
        ++step;
        offset = 0;
      }
      if (d.bytes.back() == '\n') break;
    }
    if (d.bytes.empty()) d.event = stop;
    d.steps_after = step;
    out.push_back(d);
  }
  return out;
}

}  // namespace fuzz_support
