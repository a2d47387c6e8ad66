// An independent reference for reading a terminal with line input off: keys
// come one read at a time, a line ends at CR or LF, an LF right after a
// CR-ended line belongs to that line end and is dropped, Ctrl-D first on a
// line is the end of input, and a line that fills the buffer without its end
// has the rest of it read and dropped. A read at end of input or a failing
// read ends the line with what it holds, or is the line's outcome when it
// holds nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fuzz/support/scripted_os.h"

namespace fuzz_support {

class keyboard {
 public:
  explicit keyboard(const std::vector<script::step>& steps) : steps_(steps) {}

  struct line {
    long count = 0;  // the bytes, 0 at end of input, -1 for a failing read
    std::string bytes;
    int line_end = 0;  // 1 when it ended with CR or LF
  };

  // One line of at most `size` bytes.
  line read_line(std::size_t size) {
    line l;
    while (l.bytes.size() < size && l.line_end == 0) {
      char c = 0;
      const platform::transfer_error e = key(c);
      if (e != platform::transfer_error::none) {
        if (l.bytes.empty())
          l.count = e == platform::transfer_error::end_of_input ? 0 : -1;
        else
          l.count = static_cast<long>(l.bytes.size());
        return l;
      }
      l.bytes += c;
      if (l.bytes.size() == 1 && c == '\x04') {
        l.bytes.clear();
        return l;
      }
      if (c == '\r' || c == '\n') {
        l.line_end = 1;
        cr_ = c == '\r';
      }
    }
    if (l.line_end == 0) {
      // The rest of the line is read and dropped.
      for (;;) {
        char c = 0;
        if (key(c) != platform::transfer_error::none) break;
        if (c == '\r' || c == '\n') {
          cr_ = c == '\r';
          break;
        }
      }
    }
    l.count = static_cast<long>(l.bytes.size());
    return l;
  }

  // Steps taken whole so far.
  std::size_t steps_taken() const { return step_; }
  bool at_end() const { return step_ >= steps_.size(); }

 private:
  // One key, or the event of the read.
  platform::transfer_error key(char& c) {
    for (;;) {
      if (step_ >= steps_.size()) return platform::transfer_error::end_of_input;
      const script::step& s = steps_[step_];
      if (s.event != platform::transfer_error::none) {
        ++step_;
        return s.event;
      }
      c = s.bytes[offset_++];
      if (offset_ == s.bytes.size()) {
        ++step_;
        offset_ = 0;
      }
      if (cr_) {
        cr_ = false;
        if (c == '\n') continue;
      }
      return platform::transfer_error::none;
    }
  }

  const std::vector<script::step>& steps_;
  std::size_t step_ = 0;
  std::size_t offset_ = 0;
  bool cr_ = false;
};

// What each refill of the input record gets from a raw terminal (132 bytes
// at most), until the script is used up: the bytes ("" for an event), the
// event, and the steps taken whole after it.
struct delivery {
  std::string bytes;
  platform::transfer_error event = platform::transfer_error::none;
  std::size_t steps_after = 0;
};

inline std::vector<delivery> raw_terminal_deliveries(const std::vector<script::step>& steps) {
  std::vector<delivery> out;
  keyboard k(steps);
  while (!k.at_end()) {
    const keyboard::line l = k.read_line(132);
    delivery d;
    if (l.count > 0) {
      d.bytes = l.bytes;
    } else {
      d.event = l.count == 0 ? platform::transfer_error::end_of_input
                             : platform::transfer_error::read_failed;
    }
    d.steps_after = k.steps_taken();
    out.push_back(d);
  }
  return out;
}

}  // namespace fuzz_support
