// The POSIX family of command-interpreter rules.
#pragma once

#include "platform/platform.h"

namespace rt {

// Runs `command` through COMSPEC with "/c", else (or when its program cannot
// be started) through /bin/sh -c, and waits: the exit code, or -1.
int posix_run_command(const char* command);

// Starts a program named with a slash, as it stands, and waits; a bare name
// is not looked up in the current directory and gives not_found.
int posix_start_program(const char* file_name, const char* const arguments[],
                        platform::spawn_error& error);

}  // namespace rt
