// Raw transfers on a descriptor through the platform: bytes pass unchanged,
// nothing is checked. Both the run-time base and the console I/O use them.
#pragma once

#include "platform/platform.h"

namespace rt {

// One low-level transfer each; a count of 0 or less moves nothing.
platform::transfer_result read_handle_bytes(int descriptor, void* buffer, long count);
platform::transfer_result write_handle_bytes(int descriptor, const void* bytes, long count);

// Whole lines, or a part of the first one, of a pipe or socket, leaving what
// follows for a later reader (see os_interface::read_lines).
platform::transfer_result read_descriptor_lines(int descriptor, void* buffer, long count);

// The last `count` bytes read_descriptor_lines returned were not used: they
// are read again, by the program or by whoever reads the descriptor next.
void unread_descriptor_input(int descriptor, long count);

// How the descriptor hands over typed input now (asked before each read).
platform::terminal_input terminal_input_of(int descriptor);

}  // namespace rt
