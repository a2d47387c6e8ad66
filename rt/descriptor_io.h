// Raw transfers on a descriptor through the platform: bytes pass unchanged,
// nothing is checked. Both the run-time base and the console I/O use them.
#pragma once

#include "platform/platform.h"

namespace rt {

// One low-level transfer each; a count of 0 or less moves nothing. Defined
// here so that a record's write reaches the platform without a call between.
inline platform::transfer_result read_handle_bytes(int descriptor, void* buffer, long count) {
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().read(descriptor, buffer, static_cast<std::size_t>(count));
}
inline platform::transfer_result write_handle_bytes(int descriptor, const void* bytes, long count) {
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().write(descriptor, bytes, static_cast<std::size_t>(count));
}

// Whole lines, or a part of the first one, of a pipe or socket, leaving what
// follows for a later reader (see os_interface::read_lines).
inline platform::transfer_result read_descriptor_lines(int descriptor, void* buffer, long count) {
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().read_lines(descriptor, buffer, static_cast<std::size_t>(count));
}

// The last `count` bytes read_descriptor_lines returned were not used: they
// are read again, by the program or by whoever reads the descriptor next.
inline void unread_descriptor_input(int descriptor, long count) {
  if (count > 0) platform::os().unread_input(descriptor, static_cast<std::size_t>(count));
}

// How the descriptor hands over typed input now (asked before each read).
inline platform::terminal_input terminal_input_of(int descriptor) {
  return platform::os().terminal_input_of(descriptor);
}

}  // namespace rt
