// Starting a child process on Win32 and waiting for it.
#pragma once

#include "platform/platform.h"

namespace platform {

// Starts `program` (a resolved file name) with `command_line`, handles
// inherited, no creation flags, this process's environment and current
// directory and default start-up information, and waits for it without a
// time limit. A program that cannot be started gives not_found, access_denied
// or other, as the system's error says.
spawn_result win32_spawn_and_wait(const char* program, const char* command_line);

}  // namespace platform
