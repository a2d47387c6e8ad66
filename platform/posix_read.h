// The POSIX read loop (posix_platform.cpp), over system calls that tests can
// script.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "platform/platform.h"
#include "platform/posix_wait.h"

namespace platform {

// The calls the loop makes: the read itself, whether a terminal has line
// input off, and the wait for a descriptor.
struct posix_read_calls {
  ssize_t (*read)(int descriptor, void* buffer, std::size_t count);
  bool (*line_input_off)(int descriptor);
  wait_result (*wait)(int descriptor, bool for_writing);
};

// One read of `descriptor`, retried when a signal interrupted it and waited
// for when the descriptor does not block. A read of no byte is the end of
// input, but at a terminal with line input off (VMIN 0 returns no byte while
// no key has come) a key is waited for once: when the read after the wait
// still finds none, the terminal has hung up (or another reader took the
// key), and that is the end of input too.
transfer_result posix_read_retrying(int descriptor, void* buffer, std::size_t count,
                                    const posix_read_calls& calls);

// The same over the system's own calls: the platform's `read`.
transfer_result posix_read(int descriptor, void* buffer, std::size_t count);

}  // namespace platform
