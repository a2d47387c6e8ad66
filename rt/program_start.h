// Starting a program file that a command family has found, in the form its
// system takes: an argument vector (POSIX) or one command line built from the
// arguments (Windows). The families (posix_command_family.h,
// windows_command_family.h) call it; it calls only the platform.
#pragma once

#include "platform/platform.h"

namespace rt {

// Both start the resolved file with `arguments` (null-terminated) and wait:
// the exit code, or -1 with `error` set. An argument block of 32767 bytes or
// more is refused before any process is created.

// The arguments handed over as an argument vector.
int start_with_arguments(const char* file, const char* const arguments[],
                         platform::spawn_error& error);

// The arguments joined with single blanks into one command line.
int start_with_command_line(const char* file, const char* const arguments[],
                            platform::spawn_error& error);

}  // namespace rt
