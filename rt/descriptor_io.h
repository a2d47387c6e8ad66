// Raw transfers on a descriptor through the platform: bytes pass unchanged,
// nothing is checked. Both the run-time base and the console I/O use them.
#pragma once

#include "platform/platform.h"

namespace rt {

// One low-level transfer each; a count of 0 or less moves nothing.
platform::transfer_result read_handle_bytes(int handle, void* buffer, long count);
platform::transfer_result write_handle_bytes(int handle, const void* bytes, long count);

}  // namespace rt
