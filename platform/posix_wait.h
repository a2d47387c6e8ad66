// Waiting for a descriptor that does not block, on POSIX (posix_wait.cpp).
#pragma once

namespace platform {

// Whether an error number says that a descriptor that does not block has
// nothing to hand over, or no room, now.
bool would_block(int error_number);

enum class wait_result { ready, hung_up, failed };

// Waits until the descriptor can be read (`for_writing` false) or written,
// without using the CPU: poll, or select where poll refuses the call (poll
// counts its descriptors against the open-file limit, which may be 0).
// hung_up: the other end has gone and nothing is left to read.
wait_result wait_until_ready(int descriptor, bool for_writing);

// After a call on `descriptor` failed with errno set: whether to make it
// again. Yes when a signal interrupted it, or when the descriptor does not
// block and the wait for it did not fail.
bool retry_after_failure(int descriptor, bool for_writing);

}  // namespace platform
