// The POSIX write loop (posix_platform.cpp), over a write call that tests
// can script.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "platform/platform.h"

namespace platform {

// One write system call: ::write, or a scripted stand-in.
using posix_write_call = ssize_t (*)(int descriptor, const void* bytes, std::size_t count);

// Writes all `count` bytes to `descriptor`: a short write is continued with the
// rest, an interrupted one retried, and a descriptor that does not block is
// waited for (poll, or select) when it has no room. A write that moves nothing without
// an error is no room; any other failure is sorted by write_error_kind.
transfer_result posix_write_all(int descriptor, const void* bytes, std::size_t count,
                                posix_write_call call);

// The same write loop after its first call returned `first`.
transfer_result posix_write_continue(int descriptor, const void* bytes, std::size_t count,
                                     ssize_t first, posix_write_call call);

}  // namespace platform
