// A reference for reading a terminal whose line input is switched on and
// off between reads (the script's mode mask: bit k is the mode of read k,
// set for keys, clear for lines; from read 64 on the header's mode). The
// mode is looked at before every read. With line input on a read takes what
// the current step holds, up to the room left, and the line ends at an LF or
// at a short read (unless the mode has switched to keys meanwhile); with it
// off a read takes one key, the line ends at CR or LF, and Ctrl-D first on a
// line is the end of input. An LF that comes first after a CR-ended line
// belongs to that line end and is dropped. A line that fills the buffer
// without its end has the rest of it read and dropped, in the mode of each
// read. A read at end of input or a failing read ends the line with what it
// holds, or is the line's outcome when it holds nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/keyboard_reference.h"
#include "fuzz/support/scripted_os.h"

namespace fuzz_support {

// Whether read k (counted from 0 over the whole run) is made with line
// input off.
inline bool keys_at_read(std::uint64_t mask, bool otherwise_keys, std::size_t read) {
  return read < 64 ? ((mask >> read) & 1) != 0 : otherwise_keys;
}

class switching_terminal {
 public:
  switching_terminal(const std::vector<script::step>& steps, std::uint64_t mask,
                     bool otherwise_keys)
      : steps_(steps), mask_(mask), otherwise_keys_(otherwise_keys) {}

  // One line of at most `size` bytes, as keyboard::read_line gives it.
  keyboard::line read_line(std::size_t size) {
    keyboard::line l;
    bool keys = false;
    for (;;) {
      if (l.bytes.size() >= size) break;
      keys = keys_now();
      std::string got;
      const long n = part(keys ? 1 : size - l.bytes.size(), got);
      if (n <= 0) {
        l.count = l.bytes.empty() ? n : static_cast<long>(l.bytes.size());
        return l;
      }
      l.bytes += got;
      const char last = l.bytes.back();
      if (keys) {
        if (l.bytes.size() == 1 && last == '\x04') {
          l.bytes.clear();
          l.count = 0;
          return l;
        }
        if (last == '\r' || last == '\n') {
          l.line_end = 1;
          cr_ = last == '\r';
          break;
        }
      } else {
        if (last == '\n') {
          const std::size_t m = l.bytes.size();
          l.line_end = m >= 2 && l.bytes[m - 2] == '\r' ? 2 : 1;
          break;
        }
        // A short read without a line end ends the line, unless the mode
        // has become keys.
        if (l.bytes.size() < size && !keys_now()) break;
      }
    }
    if (l.bytes.size() == size && l.line_end == 0) drop_rest();
    l.count = static_cast<long>(l.bytes.size());
    return l;
  }

  bool at_end() const { return step_ >= steps_.size(); }
  std::size_t steps_taken() const { return step_; }

 private:
  bool keys_now() const { return keys_at_read(mask_, otherwise_keys_, reads_); }

  // One read of up to `room` bytes as the scripted platform answers it: the
  // count, 0 at end of input, -1 for a failing read.
  long read(std::size_t room, std::string& got) {
    ++reads_;
    if (step_ >= steps_.size()) return 0;
    const script::step& s = steps_[step_];
    if (s.event != platform::transfer_error::none) {
      ++step_;
      return s.event == platform::transfer_error::end_of_input ? 0 : -1;
    }
    const std::size_t n = std::min(room, s.bytes.size() - offset_);
    got.assign(s.bytes, offset_, n);
    offset_ += n;
    if (offset_ == s.bytes.size()) {
      ++step_;
      offset_ = 0;
    }
    return static_cast<long>(n);
  }

  // A read with the LF owed to a CR dropped (and read again when it was all).
  long part(std::size_t room, std::string& got) {
    for (;;) {
      const long n = read(room, got);
      if (n <= 0) return n;
      if (cr_) {
        cr_ = false;
        if (got[0] == '\n') {
          got.erase(0, 1);
          if (got.empty()) continue;
        }
      }
      return static_cast<long>(got.size());
    }
  }

  void drop_rest() {
    for (;;) {
      const bool keys = keys_now();
      std::string got;
      const long n = part(keys ? 1 : 132, got);
      if (n <= 0) return;
      const char last = got.back();
      if (last == '\n' || (keys && last == '\r')) {
        if (last == '\r') cr_ = true;
        return;
      }
      if (!keys && n < 132) return;
    }
  }

  const std::vector<script::step>& steps_;
  std::uint64_t mask_;
  bool otherwise_keys_;
  std::size_t step_ = 0;
  std::size_t offset_ = 0;
  std::size_t reads_ = 0;
  bool cr_ = false;
};

// What each refill of the input record gets from such a terminal (132 bytes
// at most), as raw_terminal_deliveries gives it for a terminal that stays
// in keys mode.
inline std::vector<delivery> switching_terminal_deliveries(const std::vector<script::step>& steps,
                                                           std::uint64_t mask,
                                                           bool otherwise_keys) {
  std::vector<delivery> out;
  switching_terminal t(steps, mask, otherwise_keys);
  while (!t.at_end()) {
    const keyboard::line l = t.read_line(132);
    delivery d;
    if (l.count > 0) {
      d.bytes = l.bytes;
    } else {
      d.event = l.count == 0 ? platform::transfer_error::end_of_input
                             : platform::transfer_error::read_failed;
    }
    d.steps_after = t.steps_taken();
    out.push_back(d);
  }
  return out;
}

}  // namespace fuzz_support
