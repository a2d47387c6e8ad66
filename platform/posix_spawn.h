// Starting a child process on POSIX and waiting for it.
#pragma once

#include "platform/platform.h"

namespace platform {

// Starts `program` (a path) with the argument vector `argv` (null-terminated),
// inheriting the standard descriptors and the environment, and waits for it.
// While waiting, SIGINT and SIGQUIT are ignored and SIGCHLD is blocked and at
// its default (an ignored SIGCHLD would leave no status to wait for); the
// wait is retried on EINTR. A program that cannot be executed gives
// not_found (ENOENT, ENOTDIR), access_denied (EACCES, EPERM) or other; once
// it has started the result is never a failure (exit code -1 when its status
// could not be taken). The child starts with the parent's signal mask, SIGINT
// and SIGQUIT as the parent had them, and SIGPIPE and SIGCHLD at default.
// Starting the child opens no descriptor, so it works under any open-file
// limit.
spawn_result posix_spawn_and_wait(const char* program, const char* const argv[]);

}  // namespace platform
