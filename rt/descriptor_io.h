// Raw transfers on a descriptor through the platform: bytes pass unchanged,
// nothing is checked. Both the run-time base and the console I/O use them.
#pragma once

#include "platform/platform.h"

namespace rt {

// One low-level transfer each; a count of 0 or less moves nothing.
platform::transfer_result read_handle_bytes(int descriptor, void* buffer, long count);
platform::transfer_result write_handle_bytes(int descriptor, const void* bytes, long count);

// A read that takes no byte past the first LF (see os_interface::read_line_part).
platform::transfer_result read_descriptor_line_part(int descriptor, void* buffer, long count);

// How the descriptor hands over typed input now (asked before each read).
platform::terminal_input terminal_input_of(int descriptor);

}  // namespace rt
